#!/usr/bin/env bash
# Checks xywreader.dll's export and import tables: exactly the seven entry
# points under their plain names (no stdcall decoration, nothing else), and
# imports from system DLLs only (the runtime is linked in statically).
# Usage: check-dll-exports.sh path/to/xywreader.dll
set -euo pipefail

dll=${1:?usage: $0 xywreader.dll}
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

expected=(xywAllocateContext xywCloseStream xywFillBuffer xywFreeContext xywGetReaderInterface
  xywInitDoc xywOpenStream)
# DLLs every Windows system has; nothing of MinGW's own (libstdc++, libgcc,
# libwinpthread) may be needed beside xywreader.dll.
allowed_imports='^(kernel32|user32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\.dll$'

table=$("$objdump" -p "$dll")
status=0

# The names of the export table: the lines after "[Ordinal/Name Pointer] Table".
mapfile -t exports < <(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                            on && /^[[:space:]]*$/ { on = 0 }
                            on { print $NF }' <<<"$table" | sort)
mapfile -t imports < <(awk '/DLL Name:/ { print tolower($NF) }' <<<"$table" | sort -u)

echo "exports: ${exports[*]:-(none)}"
echo "imports: ${imports[*]:-(none)}"

for name in "${expected[@]}"; do
  if ! printf '%s\n' "${exports[@]}" | grep -qx "$name"; then
    echo "error: missing export $name" >&2
    status=1
  fi
done
for name in "${exports[@]}"; do
  if [[ $name == *@* || $name == _* ]]; then
    echo "error: decorated export $name" >&2
    status=1
  elif ! printf '%s\n' "${expected[@]}" | grep -qx "$name"; then
    echo "error: unexpected export $name" >&2
    status=1
  fi
done
for dll_name in "${imports[@]}"; do
  if ! [[ $dll_name =~ $allowed_imports ]]; then
    echo "error: imports from $dll_name, which is not a system DLL" >&2
    status=1
  fi
done
if ! grep -q 'Magic[[:space:]]*010b' <<<"$table"; then
  echo "error: not a 32-bit (PE32) image" >&2
  status=1
fi

if ((status == 0)); then
  echo "export and import tables are as required"
fi
exit "$status"
