#!/usr/bin/env bash
# The library's folders are its floors, and they call one way, downward:
# reader -> scanner -> commands -> tokens -> core -> platform. A file
# includes headers of its own folder and of the folders after it, never of
# one before it. core is the ground every folder stands on (the records,
# the failure record, the host's services, the input window and the
# format's bytes); platform the services of the system under it.
# Prints each include that runs upward and fails when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

layers=(reader scanner commands tokens core platform)
rank() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo -1
}

status=0
# Every folder of the library is one of the floors.
for dir in src/*/; do
  name=$(basename "$dir")
  if (($(rank "$name") < 0)); then
    echo "src/$name is none of the floors: add it to the layers of this script"
    status=1
  fi
done
for folder in "${layers[@]}"; do
  own=$(rank "$folder")
  for file in src/"$folder"/*.cpp src/"$folder"/*.h; do
    [[ -e $file ]] || continue
    while IFS= read -r line; do
      header=${line#*\"}
      header=${header%%\"*}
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
