#!/usr/bin/env bash
# Makes the package of a build with cpack, unpacks it into a throw-away folder
# as an install would lay it out, and runs host tests against the module there.
# usage: scripts/check-package.sh deb BUILD_DIR [SAME_AS]
#                                 (the .deb of a Linux build; of a cross build,
#                                 with the tests under its emulator, and with
#                                 the contents of SAME_AS's .deb)
#        scripts/check-package.sh zip BUILD_DIR   (the zip of a Windows build;
#                                                  the tests run under Wine)
set -euo pipefail
kind=$1 build=$(cd "$2" && pwd) same_as=${3:+$(cd "$3" && pwd)}
cd "$(dirname "$0")/.."
source=$PWD
root=$(mktemp -d /tmp/daruriv-package.XXXXXX)
trap 'rm -rf "$root"' EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}
# A check whose output is shown only when it fails: a green run stays brief.
# A failure ends with what failed and how: the status, the tests that
# failed, or that the program said nothing at all.
quietly() { # what, command...
  local what=$1 log=$root.log status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log"
    local how="exit status $status" failed
    [ "$status" -le 128 ] || how="killed by signal $(kill -l $((status - 128)))"
    [ -s "$log" ] || how="$how, and no output"
    failed=$(sed -nE 's/^\[  FAILED  \] ([^ ,]+\.[^ ,]+).*/\1/p' "$log" | sort -u | tr '\n' ' ')
    [ -z "$failed" ] || how="$how; tests failed: ${failed% }"
    rm -f "$log"
    fail "$what ($how) in: $*"
  fi
  rm -f "$log"
  echo "  $what: passed"
}
# cpack, saying what it said when it makes nothing.
make_package() { # generator [, build folder]
  local log=$root.log dir=${2:-$build}
  if ! (cd "$dir" && cpack -G "$1") >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    fail "cpack -G $1 made no package in $dir"
  fi
  rm -f "$log"
}
has() { [ -e "$root/$1" ] || fail "the package has no $1"; }
# The exports (and on Windows the imports) that a host's loader sees.
check_module() { # module, windows ON|OFF [, exports]
  cmake -DMODULE="$1" -DNM="${NM:-nm}" -DOBJDUMP="${OBJDUMP:-objdump}" -DWINDOWS="$2" \
    -DEXPORTS="${3:-VSTPluginMain;main}" -P "$source/tests/scripts/check_module.cmake"
}

# A setting of the build, as its cache holds it.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

# dpkg installs and removes it in a root of its own: nothing is left, not
# even the "rc" state that a maintainer script or a conffile would keep.
removes_cleanly() { # deb
  local system=$root/system admin=$root/dpkg
  mkdir -p "$system" "$admin/updates" "$admin/info" && : >"$admin/status"
  local dpkg=(dpkg --instdir="$system" --admindir="$admin" --log=/dev/null --force-depends)
  local arch
  arch=$(dpkg-deb -f "$1" Architecture)
  [ "$arch" = "$(dpkg --print-architecture)" ] || "${dpkg[@]}" --add-architecture "$arch"
  "${dpkg[@]}" -i "$1" && "${dpkg[@]}" -r daruriv || return 1
  local state
  state=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' daruriv 2>/dev/null) &&
    { echo "left behind in state '$state'"; return 1; }
  local files
  files=$(find "$system" -type f)
  [ -z "$files" ] || { echo "left behind: $files"; return 1; }
}

# The same files as the package of another build (for another processor): the
# same paths, modes and owners, and the same bytes in all but the binaries.
listing() { dpkg-deb -c "$1" | awk '{ $3 = $4 = $5 = ""; print }'; }
same_contents() { # deb, other deb
  diff <(listing "$2") <(listing "$1") || return 1
  local ours=$root/ours theirs=$root/theirs file
  dpkg -x "$1" "$ours" && dpkg -x "$2" "$theirs"
  while IFS= read -r file; do
    cmp -s -n 4 "$ours/$file" <(printf '\177ELF') ||
      cmp "$ours/$file" "$theirs/$file" || return 1
  done < <(cd "$ours" && find . -type f)
  rm -rf "$ours" "$theirs"
}

check_deb() {
  # A cross build's binaries: read with its own nm, run under its emulator.
  local run=()
  read -r -a run <<<"$(cached CMAKE_CROSSCOMPILING_EMULATOR)"
  NM=${NM:-$(cached CMAKE_NM)}
  rm -f "$build"/daruriv_*.deb
  make_package DEB
  local deb
  deb=$(ls "$build"/daruriv_*.deb)
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  # Everything it depends on can be had: apt would install this package alone.
  local plan
  plan=$(apt-get install --simulate "$deb" 2>&1) || fail "apt cannot install it: $plan"
  [ "$(grep -c '^Inst ' <<<"$plan")" -eq 1 ] ||
    fail "it needs packages a build machine lacks: $(grep '^Inst ' <<<"$plan")"
  if command -v lintian >/dev/null; then
    quietly "lintian, errors and warnings" lintian --fail-on error,warning "$deb"
  fi
  [ "$(id -u)" -ne 0 ] || quietly "install and remove with dpkg" removes_cleanly "$deb"
  if [ -n "$same_as" ]; then
    [ -n "$(ls "$same_as"/daruriv_*.deb 2>/dev/null)" ] || make_package DEB "$same_as"
    local other
    other=$(ls "$same_as"/daruriv_*.deb)
    quietly "the contents of $(basename "$other")" same_contents "$deb" "$other"
  fi
  dpkg -x "$deb" "$root"
  for file in usr/lib/vst/Daruriv.so usr/lib/clap/Daruriv.clap usr/bin/daruriv-render \
    usr/bin/daruriv-editor-png usr/share/doc/daruriv/copyright usr/share/doc/daruriv/changelog.gz \
    usr/share/man/man1/daruriv-render.1.gz usr/share/man/man1/daruriv-editor-png.1.gz; do
    has "$file"
  done
  local module=$root/usr/lib/vst/Daruriv.so clap=$root/usr/lib/clap/Daruriv.clap
  quietly "exports of the module" check_module "$module" OFF
  quietly "exports of the CLAP plug-in" check_module "$clap" OFF clap_entry
  quietly "host tests of the installed module" "${run[@]}" "$build/tests/effect_host_test" "$module"
  quietly "processing of the installed module" "${run[@]}" "$build/tests/processing_host_test" \
    "$module"
  quietly "host tests of the installed CLAP plug-in" "${run[@]}" "$build/tests/clap_host_test" \
    "$clap" "$module"
  quietly "processing of the installed CLAP plug-in" \
    "${run[@]}" "$build/tests/clap_processing_host_test" "$clap" "$module"
  if [ -d "$build/lv2-bundles/Daruriv.lv2" ]; then
    local bundle=$root/usr/lib/lv2/Daruriv.lv2
    for file in manifest.ttl daruriv_dsp.so daruriv_ui.so; do has "usr/lib/lv2/Daruriv.lv2/$file"; done
    [ ! -x "$build/tests/lv2_host_test" ] ||
      quietly "the installed LV2 bundle" "${run[@]}" "$build/tests/lv2_host_test" "$module" "$bundle"
    # The window from the installed bundle, on a display of its own.
    [ ! -x "$build/tests/lv2_ui_host_test" ] || ! command -v xvfb-run >/dev/null ||
      quietly "the installed LV2 window" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}" "$build/tests/lv2_ui_host_test" "$bundle"
  fi
  # The installed renderer finds the installed module (../lib/vst) by itself.
  installed_renderer() {
    local renderer=("${run[@]}" "$root/usr/bin/daruriv-render")
    "${renderer[@]}" --demo "$root/demo.wav" &&
      "${renderer[@]}" --program Warble "$root/demo.wav" "$root/warble.wav" &&
      "${renderer[@]}" --list | grep -q "Warble"
  }
  quietly "the installed renderer" installed_renderer
}

check_zip() {
  rm -f "$build"/Daruriv-*-win64.zip
  make_package ZIP
  local zip
  zip=$(ls "$build"/Daruriv-*-win64.zip)
  echo "$(basename "$zip"): $(cmake -E tar tf "$zip" | tr '\n' ' ')"
  (cd "$root" && cmake -E tar xf "$zip")
  for file in Daruriv.dll Daruriv.clap README.md LICENSE; do has "$file"; done
  local objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
  OBJDUMP=$objdump quietly "exports and imports of the DLL" check_module "$root/Daruriv.dll" ON
  OBJDUMP=$objdump quietly "exports and imports of the CLAP plug-in" \
    check_module "$root/Daruriv.clap" ON clap_entry
  quietly "host tests of the unpacked DLL" wine "$build/tests/effect_host_test.exe" \
    "$root/Daruriv.dll"
  quietly "processing of the unpacked DLL" wine "$build/tests/processing_host_test.exe" \
    "$root/Daruriv.dll"
  quietly "host tests of the unpacked CLAP plug-in" wine "$build/tests/clap_host_test.exe" \
    "$root/Daruriv.clap" "$root/Daruriv.dll"
  quietly "processing of the unpacked CLAP plug-in" \
    wine "$build/tests/clap_processing_host_test.exe" "$root/Daruriv.clap" "$root/Daruriv.dll"
}

case $kind in
  deb) check_deb ;;
  zip) check_zip ;;
  *) fail "unknown package kind $kind" ;;
esac
echo "The $kind package unpacks into place, and its module loads and passes the host tests."
