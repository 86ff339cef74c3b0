#!/usr/bin/env bash
# The library's folders call one way: reader -> scanner -> commands ->
# tokens. A file includes headers of its own folder and of the folders after
# it, never of one before it. Shared by every folder: the records and the
# host's services (reader/context.h, reader/failure.h, reader/host.h), the
# platform layer, and the scanner's input window (scanner/window.h), which
# the command reader and the handlers that look past their item consume.
# Prints each include that runs upward and fails when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

layers=(reader scanner commands tokens)
shared='^(reader/(context|failure|host)\.h|scanner/window\.h|platform/.*|xywreader/xywreader\.h)$'
rank() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo -1
}

status=0
for folder in "${layers[@]}"; do
  own=$(rank "$folder")
  for file in src/"$folder"/*.cpp src/"$folder"/*.h; do
    [[ -e $file ]] || continue
    while IFS= read -r line; do
      header=${line#*\"}
      header=${header%%\"*}
      [[ $header =~ $shared ]] && continue
      target=$(rank "${header%%/*}")
      if ((target >= 0 && target < own)); then
        echo "$file includes $header, which runs upward ($folder -> ${header%%/*})"
        status=1
      fi
    done < <(grep -E '^#include "' "$file" || true)
  done
done
((status == 0)) && echo "includes run one way: ${layers[*]}"
exit $status
