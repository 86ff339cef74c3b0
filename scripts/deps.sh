#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is
# missing: one apt-get update and one apt-get install for all of them.
# Idempotent: does nothing on a machine that has them all.
#
#   bash scripts/deps.sh [GROUP|PACKAGE]...
#
# With no argument, the default build's group. The groups:
#   build      the library, xyw and its manual page, the tests, the benchmarks
#   i386       the 32-bit x86 Linux build (-m32)
#   clang      the clang build and the fuzzers
#   windows    the MinGW-w64 cross build of the DLL and Wine for its tests
#   packaging  the consumer tests (pkg-config) and the Debian package (CPack)
#   browser    the HTML check in headless Chromium (a node with its own npm
#              will do)
#   office     LibreOffice's writer (xyw docx and pdf) and what the office
#              check reads the results back with
#   extension  the LibreOffice extension (LibreOffice's SDK) and what its
#              check runs and reads the results back with
#   python     the Python module (pybind11, with pip and Debian's setuptools)
#              and its pytest suite
#   bench      the benchmark scripts of bench/ (hyperfine times commands,
#              valgrind counts instructions); not part of ci
#   ci         every group above: what .ci/run needs
# Any other argument is taken as a package name.
set -euo pipefail

# The librevenge interface and xyw odt/epub need the document libraries of
# the second line; they are part of the default build. xyw names
# LibreOffice's sockets with libmd's digest.
build=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev libcli11-dev
  nlohmann-json3-dev help2man pkgconf libmd-dev librevenge-dev libodfgen-dev libepubgen-dev
  libzip-dev)
i386=(g++-multilib)
clang=(clang libclang-rt-14-dev)
windows=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386)
packaging=(pkgconf dpkg-dev file)
# The Python module builds with pip from pyproject.toml, offline: Debian's
# setuptools and wheel stand in for the build isolation; the tests run in a
# virtual environment.
python=(python3-dev pybind11-dev python3-pip python3-venv python3-setuptools python3-wheel
  python3-pytest)
# xyw docx and pdf run LibreOffice; its check reads the results back, has
# EPUBCheck judge the books, and measures words on PDF pages set in DejaVu
# Sans Mono (what LibreOffice takes for Courier New, line characters too).
office=(libreoffice-writer-nogui python3-odf python3-docx poppler-utils epubcheck fonts-dejavu-core)
# The extension builds against LibreOffice's SDK; its check opens
# documents in LibreOffice and reads them back as the office check does.
extension=(libreoffice-dev libreoffice-dev-common libreoffice-writer-nogui python3-odf
  python3-docx poppler-utils)
bench=(hyperfine valgrind)

((${#} > 0)) || set -- build
wanted=()
for arg in "$@"; do
  case $arg in
    build) wanted+=("${build[@]}") ;;
    i386) wanted+=("${i386[@]}") ;;
    clang) wanted+=("${clang[@]}") ;;
    windows) wanted+=("${windows[@]}") ;;
    packaging) wanted+=("${packaging[@]}") ;;
    office) wanted+=("${office[@]}") ;;
    extension) wanted+=("${extension[@]}") ;;
    python) wanted+=("${python[@]}") ;;
    bench) wanted+=("${bench[@]}") ;;
    browser) ;; # checked by what it runs, below
    ci)
      wanted+=("${build[@]}" "${i386[@]}" "${clang[@]}" "${windows[@]}" "${packaging[@]}"
        "${office[@]}" "${extension[@]}" "${python[@]}")
      ;;
    *) wanted+=("$arg") ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
for arg in "$@"; do
  if [[ $arg == browser || $arg == ci ]]; then
    [[ -x /usr/bin/chromium ]] || missing+=(chromium)
    command -v node >/dev/null || missing+=(nodejs)
    command -v npm >/dev/null || missing+=(npm)
    break
  fi
done

if ((${#missing[@]} == 0)); then
  echo "packages: all present"
  exit 0
fi
echo "packages: installing ${missing[*]}"

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
# wine32 comes from the i386 architecture.
if [[ " ${missing[*]} " == *:i386\ * ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q </dev/null
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
  "${missing[@]}" </dev/null
