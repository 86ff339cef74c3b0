#!/usr/bin/env bash
# Instructions of one reading of each shape, counted by callgrind over the
# fill calls only (xywFillBuffer and what it calls, the host's stream reads
# among them): repeatable whatever else the machine is doing.
#   instructions.sh [build dir] [size] [shape...]
#   (defaults: build/bench, 1048576, every shape)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/bench}
size=${2:-1048576}
shift $(($# > 2 ? 2 : $#))
shapes=("$@")
[[ ${#shapes[@]} -gt 0 ]] || shapes=(prose typical dense translated accents plain tabbed mixed notes)
profile=$build/bench/reader_profile
if [[ ! -x $profile ]]; then
  echo "no reader_profile at $profile; build it first (see bench/README.md)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-11s %12s %15s %10s\n' shape bytes instructions per_byte
for shape in "${shapes[@]}"; do
  bytes=$(valgrind --tool=callgrind --toggle-collect=xywFillBuffer \
    --callgrind-out-file="$work/$shape.out" "$profile" "$shape" "$size" 1 2>"$work/log" |
    awk '{print $2}')
  total=$(grep -m1 '^summary:' "$work/$shape.out" | awk '{print $2}')
  awk -v s="$shape" -v n="$bytes" -v t="$total" 'BEGIN { printf "%-11s %12d %15.0f %10.3f\n", s, n, t, t / n }'
  if [[ -n ${KEEP:-} ]]; then cp "$work/$shape.out" "$KEEP/$shape.callgrind"; fi
done
