#!/usr/bin/env bash
# Makes the Windows release archive of a MinGW build (cpack: a .zip of the
# stripped xywreader.dll, its import library and .def file, the header and
# docs/windows.md), checks the DLL in it -- its export and import tables,
# no debug information -- and links the small host of tests/consumer with
# the archive's header and import library, runs it under Wine beside the
# archive's DLL and compares the letter it reads with what xyw prints.
# Usage: windows-release.sh BUILD_DIR XYW   (XYW: a Linux xyw for the reference)
set -euo pipefail

build=$(realpath "${1:?usage: $0 BUILD_DIR XYW}")
xyw=$(realpath "${2:?usage: $0 BUILD_DIR XYW}")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=i686-w64-mingw32

rm -rf "$build/packages" "$build/release-check"
if ! (cd "$build" && cpack >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
archives=("$build"/packages/xywreader-*-win32.zip)
archive=${archives[0]}
[[ -f $archive ]] || { echo "error: cpack made no archive" >&2; exit 1; }
mkdir -p "$build/release-check"
(cd "$build/release-check" && cmake -E tar xf "$archive")
tree=$(echo "$build"/release-check/xywreader-*-win32)
echo "$(basename "$archive"):"
(cd "$tree" && find . -type f -printf '  %P (%s bytes)\n' | sort)

fail() {
  echo "error: $*" >&2
  exit 1
}
for file in bin/xywreader.dll lib/libxywreader.dll.a lib/xywreader.def \
  include/xywreader/xywreader.h windows.md; do
  [[ -f $tree/$file ]] || fail "the archive has no $file"
done
bash "$root/.ci/check-dll-exports.sh" "$tree/bin/xywreader.dll"
if "$prefix-objdump" -h "$tree/bin/xywreader.dll" | grep -q '\.debug_'; then
  fail "the released xywreader.dll carries debug information"
fi

# A host linked with the import library (it calls the exports by name).
host=$build/release-check/host
mkdir -p "$host"
"$prefix-gcc" -std=c99 -Wall -Wextra -Werror -O2 -I"$tree/include" -o "$host/host.exe" \
  "$root/tests/consumer/host.c" "$tree/lib/libxywreader.dll.a"
cp "$tree/bin/xywreader.dll" "$host/"
"$xyw" text "$root/examples/letter.xyw" >"$host/letter.expected"
# Wine takes the document by its Unix path (its Z: drive); the host's text
# mode writes CR LF.
"$build/wine-run" "$host/host.exe" "$root/examples/letter.xyw" | tr -d '\r' >"$host/letter.out"
diff -u "$host/letter.expected" "$host/letter.out" || fail "the host under Wine reads the letter otherwise"
echo "the release archive's DLL, header and import library serve a host under Wine"
