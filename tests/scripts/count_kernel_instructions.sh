#!/usr/bin/env bash
# The instructions a frame of the kernel that process picks takes, against the
# loop of record, counted under user-mode qemu: one instruction a translation
# block (-singlestep), each block logged as it runs (-d nochain,exec), and only
# those in the counting program's own code (-dfilter: not the loader, not the
# C library). A frame's count is the difference between a run of FRAMES frames
# and one of none, over FRAMES. Fails unless the picked kernel counts fewer
# than the loop of record on every set of paths.
# usage: count_kernel_instructions.sh QEMU OBJDUMP KERNEL_COUNT PICKED [FRAMES]
set -euo pipefail
qemu=$1 objdump=$2 program=$3 picked=$4 frames=${5:-8192}

# The program is linked at a fixed address: its .text, as start+size.
text=$("$objdump" -h "$program" | awk '$2 == ".text" { print "0x" $4 "+0x" $3 }')
[ -n "$text" ] || { echo "no .text in $program"; exit 1; }

count() { # kernel, paths, frames
  "$qemu" -singlestep -d nochain,exec -dfilter "$text" -D /dev/stdout "$program" "$@" |
    grep -c '^Trace'
}

status=0
for paths in both tremolo panner; do
  none=$(count record "$paths" 0)
  line="$paths:"
  declare -A per_frame=()
  for kernel in record "$picked"; do
    n=$(count "$kernel" "$paths" "$frames")
    per_frame[$kernel]=$(awk -v a="$n" -v b="$none" -v f="$frames" 'BEGIN { printf "%.2f", (a - b) / f }')
    line+=" $kernel ${per_frame[$kernel]}"
  done
  echo "$line instructions a frame"
  awk -v k="${per_frame[$picked]}" -v r="${per_frame[record]}" 'BEGIN { exit !(k < r) }' ||
    { echo "  $picked counts no fewer than the loop of record"; status=1; }
done
exit $status
