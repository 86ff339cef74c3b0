#!/usr/bin/env bash
# The project's folders are its floors, and they include one way, downward.
#
# The library's folders: reader -> scanner -> commands -> tokens -> core ->
# platform. A file includes headers of its own folder and of the folders
# after it, never of one before it. core is the ground every folder stands
# on (the records, the failure record, the host's services, the input
# window and the format's bytes); platform the services of the system
# under it.
#
# Around it, the folders outside src/, each floor on the ones below it:
#   python cli office   the Python module, the tool, the LibreOffice extension
#   render              the renderers and conversions
#   revenge             the librevenge interface
#   host                the host kit, on include/ alone
# A file includes headers of its own folder and of the floors below its
# own, never of its floor's other folders nor of one above; headers are
# included by their bare names, so no two of these folders may hold a
# header of one name.
#
# Prints each include that runs upward and fails when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

status=0

# ---- src/

layers=(reader scanner commands tokens core platform)
rank() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo -1
}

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

# ---- the folders outside src/

declare -A floor=([python/src]=3 [cli]=3 [office]=3 [render]=2 [revenge]=1 [host]=0)
declare -A holder # header name -> the folder that holds it
for folder in "${!floor[@]}"; do
  for header in "$folder"/*.h; do
    [[ -e $header ]] || continue
    name=$(basename "$header")
    if [[ -n ${holder[$name]:-} ]]; then
      echo "$name is a header of both ${holder[$name]} and $folder"
      status=1
    fi
    holder[$name]=$folder
  done
done
for folder in "${!floor[@]}"; do
  for file in "$folder"/*.cpp "$folder"/*.h; do
    [[ -e $file ]] || continue
    while IFS= read -r line; do
      header=${line#*\"}
      header=${header%%\"*}
      [[ $header == xywreader/* ]] && continue # include/: the library's own
      target=${holder[$header]:-}
      if [[ -z $target ]]; then
        echo "$file includes $header, which none of the floors holds"
        status=1
      elif [[ $target != "$folder" ]] && ((floor[$target] >= floor[$folder])); then
        echo "$file includes $header, which runs upward or across ($folder -> $target)"
        status=1
      fi
    done < <(grep -E '^#include "' "$file" || true)
  done
done

((status == 0)) && echo "includes run one way: ${layers[*]}; python, cli, office -> render -> revenge -> host"
exit $status
