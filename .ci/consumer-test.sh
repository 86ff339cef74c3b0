#!/usr/bin/env bash
# Builds the small host of tests/consumer against an installed xywreader,
# once through its CMake package (shared and static library) and once
# through pkg-config (shared), and runs each on the shipped examples: the
# letter must read exactly as the installed xyw prints it, and the header of
# the notes example must be read as a sub-document.
# Usage: consumer-test.sh PREFIX WORKDIR   (PREFIX /usr for the packages)
set -euo pipefail

prefix=$(realpath "${1:?usage: $0 PREFIX WORKDIR}")
work=${2:?usage: $0 PREFIX WORKDIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

# Through CMake: find_package(xywreader) and its imported targets.
if ! { cmake -S "$root/tests/consumer" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" && cmake --build "$work/cmake"; } >"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log" >&2
  echo "error: the consumers do not build against $prefix through its CMake package" >&2
  exit 1
fi

# Through pkg-config, as a Makefile would; a prefix outside the loader's
# paths is found through an rpath.
pcdir=
for dir in "$prefix"/lib/pkgconfig "$prefix"/lib/*/pkgconfig "$prefix"/lib64/pkgconfig; do
  [[ -f $dir/xywreader.pc ]] && pcdir=$dir && break
done
[[ -n $pcdir ]] || { echo "error: no xywreader.pc under $prefix/lib" >&2; exit 1; }
export PKG_CONFIG_PATH=$pcdir
rpath=()
[[ $prefix == /usr ]] || rpath=("-Wl,-rpath,$(pkg-config --variable=libdir xywreader)")
# shellcheck disable=SC2046 # pkg-config's flags are separate words
cc -std=c99 -Wall -Wextra -Werror -o "$work/host_pkgconfig" "$root/tests/consumer/host.c" \
  $(pkg-config --cflags --libs xywreader) "${rpath[@]}"

"$prefix/bin/xyw" text "$root/examples/letter.xyw" >"$work/letter.expected"
for host in "$work/cmake/host_shared" "$work/cmake/host_static" "$work/host_pkgconfig"; do
  name=${host##*/}
  "$host" "$root/examples/letter.xyw" >"$work/letter.$name"
  if ! diff -u "$work/letter.expected" "$work/letter.$name"; then
    echo "error: $name reads the letter otherwise than xyw text" >&2
    exit 1
  fi
  "$host" "$root/examples/notes.xyw" >"$work/notes.$name"
  if ! grep -qx 'Quarterly Report - Draft' "$work/notes.$name"; then
    echo "error: $name did not read the header of the notes example" >&2
    exit 1
  fi
done
# The shared hosts load the installed library, not a copy of it.
installed=$(realpath "$(pkg-config --variable=libdir xywreader)/libxywreader.so.0")
for host in "$work/cmake/host_shared" "$work/host_pkgconfig"; do
  loaded=$(ldd "$host" | awk '$1 == "libxywreader.so.0" { print $3 }')
  if [[ -z $loaded || $(realpath "$loaded") != "$installed" ]]; then
    echo "error: ${host##*/} loads ${loaded:-no libxywreader.so.0}, not $installed" >&2
    exit 1
  fi
done
# What each installed shared library exports: the reader its seven entry
# points, the librevenge interface the functions of its header and nothing
# of the reader or the host kit inside it.
libdir=$(pkg-config --variable=libdir xywreader)
exported() { nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRVW]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' | sort; }
expected_reader=$(printf '%s\n' xywAllocateContext xywCloseStream xywFillBuffer xywFreeContext \
  xywGetReaderInterface xywInitDoc xywOpenStream)
if [[ $(exported "$libdir/libxywreader.so.0") != "$expected_reader" ]]; then
  echo "error: libxywreader.so.0 exports otherwise than its seven entry points:" >&2
  exported "$libdir/libxywreader.so.0" >&2
  exit 1
fi
if [[ -f $libdir/libxywrevenge.so.0 ]]; then
  others=$(exported "$libdir/libxywrevenge.so.0" | c++filt | grep -v '^xyw::revenge::[a-z]*(' || true)
  if [[ -n $others || -z $(exported "$libdir/libxywrevenge.so.0") ]]; then
    echo "error: libxywrevenge.so.0 exports more than its interface:" >&2
    echo "$others" | head -20 >&2
    exit 1
  fi
fi

# The librevenge interface, where it was installed: through CMake and
# through pkg-config, a program reads the letter into librevenge's own
# plain-text generator.
if [[ -f $pcdir/xywreader-librevenge.pc ]]; then
  [[ -x $work/cmake/revenge_host ]] || { echo "error: no revenge_host from the CMake package" >&2; exit 1; }
  # shellcheck disable=SC2046 # pkg-config's flags are separate words
  c++ -std=c++17 -Wall -Wextra -Werror -o "$work/revenge_pkgconfig" \
    "$root/tests/consumer/revenge_host.cpp" \
    $(pkg-config --cflags --libs xywreader-librevenge librevenge-generators-0.0) "${rpath[@]}"
  for host in "$work/cmake/revenge_host" "$work/revenge_pkgconfig"; do
    if ! "$host" "$root/examples/letter.xyw" | grep -q 'A Letter of Thanks'; then
      echo "error: ${host##*/} did not read the letter through librevenge" >&2
      exit 1
    fi
  done
  echo "librevenge hosts (CMake, pkg-config) read the letter against $prefix"

  # docs/librevenge.md's program, built as it stands there the two ways it
  # gives (its CMake lines, its pkg-config command line), reads the letter.
  doc=$root/docs/librevenge.md
  snippet() { awk -v fence="\`\`\`$1" '$0 == fence { on = 1; next } on && /^```/ { exit } on' "$doc"; }
  mkdir -p "$work/doc-cmake" "$work/doc-pkgconfig"
  snippet cpp >"$work/doc-cmake/app.cpp"
  cp "$work/doc-cmake/app.cpp" "$work/doc-pkgconfig/app.cpp"
  {
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(doc_snippet CXX)'
    echo 'add_executable(app app.cpp)'
    echo 'target_compile_options(app PRIVATE -Wall -Wextra -Werror)'
    snippet cmake
    echo 'find_package(PkgConfig REQUIRED)'
    echo 'pkg_check_modules(ODFGEN REQUIRED IMPORTED_TARGET libodfgen-0.1)'
    echo 'target_link_libraries(app PRIVATE PkgConfig::ODFGEN)'
  } >"$work/doc-cmake/CMakeLists.txt"
  if ! { cmake -S "$work/doc-cmake" -B "$work/doc-cmake/build" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" && cmake --build "$work/doc-cmake/build"; } \
    >"$work/doc-cmake.log" 2>&1; then
    cat "$work/doc-cmake.log" >&2
    echo "error: docs/librevenge.md's program does not build through its CMake lines" >&2
    exit 1
  fi
  command=$(snippet sh)
  [[ $command == "c++ "*"app.cpp"* ]] || { echo "error: docs/librevenge.md has no c++ command line" >&2; exit 1; }
  # shellcheck disable=SC2086 # the command line as the document writes it
  if ! (cd "$work/doc-pkgconfig" && eval "$command -Wall -Wextra -Werror ${rpath[*]}") \
    >"$work/doc-pkgconfig.log" 2>&1; then
    cat "$work/doc-pkgconfig.log" >&2
    echo "error: docs/librevenge.md's program does not build through its pkg-config line" >&2
    exit 1
  fi
  for program in "$work/doc-cmake/build/app" "$work/doc-pkgconfig/a.out"; do
    if ! (cd "$root/examples" && "$program") | grep -q 'A Letter of Thanks'; then
      echo "error: docs/librevenge.md's program ($program) did not read the letter" >&2
      exit 1
    fi
  done
  echo "docs/librevenge.md's program builds both ways and reads the letter"
fi
echo "consumer hosts (CMake shared and static, pkg-config) read the examples against $prefix"
