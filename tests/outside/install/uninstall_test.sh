#!/usr/bin/env bash
# `cmake --install` into a throw-away root and the uninstall after it: nothing
# of ours is left behind, and lilv reads the LV2 folder without a word of
# error before and after, as hosts scan it.
# usage: uninstall_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*"
  exit 1
}
for tool in lv2ls lv2info; do
  command -v $tool >/dev/null || skip "$tool not found (Debian's lilv-utils)"
done
root=$(mktemp -d /tmp/daruriv-uninstall.XXXXXX)
# The Unspecified component is every install rule, with a manifest of its
# own: the folder's install_manifest.txt, of a real install, stays as it was.
manifest=$build/install_manifest_Unspecified.txt
trap 'rm -rf "$root" "$manifest"' EXIT

# DESTDIR also catches folders configured as absolute paths (~/.lv2).
DESTDIR=$root cmake --install "$build" --component Unspecified >"$root.log" 2>&1 ||
  { cat "$root.log"; rm -f "$root.log"; fail "the install failed"; }
rm -f "$root.log"
bundle=$(find "$root" -type d -name Daruriv.lv2)
[ -n "$bundle" ] || fail "the install put no Daruriv.lv2 anywhere"
lv2=$(dirname "$bundle")
# What lilv says on stderr while it scans the folder as a host does.
scan_errors() {
  LV2_PATH=$lv2 lv2ls 2>&1 >/dev/null || echo "lv2ls failed"
}
[ -z "$(scan_errors)" ] || fail "lilv complains of the install: $(scan_errors)"
LV2_PATH=$lv2 lv2ls | grep -qx urn:zodovud:daruriv || fail "lilv does not find the installed bundle"
err=$(LV2_PATH=$lv2 lv2info urn:zodovud:daruriv 2>&1 >/dev/null) ||
  fail "lv2info cannot read the installed bundle: $err"
[ -z "$err" ] || fail "lv2info complains of the installed bundle: $err"

DESTDIR=$root cmake -DMANIFEST="$manifest" -P "$source/cmake/uninstall.cmake" >/dev/null ||
  fail "the uninstall failed"
left=$(find "$root" -type f -o -type l)
[ -z "$left" ] || fail "left behind: $left"
left=$(find "$root" -mindepth 1 -iname '*daruriv*')
[ -z "$left" ] || fail "folders left behind: $left"
[ -z "$(scan_errors)" ] || fail "lilv complains after the uninstall: $(scan_errors)"
# Asked for the plug-in that has gone, lilv says only that it is not there.
err=$(LV2_PATH=$lv2 lv2info urn:zodovud:daruriv 2>&1 >/dev/null) || true
[ "$err" = "Plugin not found." ] || fail "lv2info after the uninstall: $err"
echo "The install comes off cleanly: $(wc -l <"$manifest") files, and the bundle and documentation folders."
