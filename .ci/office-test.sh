#!/usr/bin/env bash
# What LibreOffice makes of xyw's documents (tests/office/check.py): every
# example, fixture and test document written as ODT and EPUB, opened by
# LibreOffice and converted to text, DOCX and PDF (one soffice run per
# format over all of them), its text and the properties of each case read
# back with python3-odf and python3-docx, words measured on the PDF pages;
# every EPUB judged by EPUBCheck; the documents it cannot read written
# with --salvage in every format; page 1 of a few examples as PNG in
# build/office/pictures, kept as CI artefacts. About 30 seconds on a
# machine that has the packages.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
export DEBIAN_FRONTEND=noninteractive

packages=()
for p in cmake ninja-build g++ libcli11-dev nlohmann-json3-dev librevenge-dev libodfgen-dev \
  libepubgen-dev libzip-dev libreoffice-writer-nogui python3-odf python3-docx poppler-utils \
  epubcheck fonts-dejavu-core; do
  dpkg -s "$p" >/dev/null 2>&1 || packages+=("$p")
done
if ((${#packages[@]} > 0)); then
  echo "installing: ${packages[*]}"
  apt-get update -q </dev/null
  apt-get install -y -q --no-install-recommends "${packages[@]}" </dev/null
fi
soffice --version 2>/dev/null | head -n1 || true

# The tool alone, in a build directory of its own.
cmake -S . -B build/office -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXYW_BUILD_TESTS=OFF
cmake --build build/office --target xyw

# Debian's python, which has python3-odf and python3-docx.
/usr/bin/python3 tests/office/check.py --xyw build/office/cli/xyw --work build/office/work \
  --pictures build/office/pictures
