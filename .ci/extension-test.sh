#!/usr/bin/env bash
# LibreOffice opens XyWrite documents itself (office/tests/check_extension.py):
# xywreader.oxt installed with unopkg into a private profile, every example,
# fixture, corpus document and office case converted by soffice to ODT,
# DOCX, PDF and text under .xyw, .XYW and bare names (and a few named .txt
# and .doc), the text compared with xyw text's and the properties read back
# with python3-odf and python3-docx; plain text, empty and binary files
# named .xyw, wrong filter options, soffice --cat. Page 1 of two documents
# as PNG in build/extension/pictures, kept as CI artefacts. About 90
# seconds on a machine that has the packages.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
export DEBIAN_FRONTEND=noninteractive
bash scripts/deps.sh build extension
soffice --version 2>/dev/null | head -n1 || true

# The tool and the extension, in a build directory of their own; the
# extension must be built here (ON: no SDK is an error, not a skip).
cmake -S . -B build/extension -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXYW_BUILD_TESTS=OFF \
  -DXYW_BUILD_OFFICE=ON -DXYW_BUILD_MANPAGE=OFF
cmake --build build/extension --target xyw xywreader_oxt

# Debian's python, which has python3-odf and python3-docx.
/usr/bin/python3 office/tests/check_extension.py --oxt build/extension/office/xywreader.oxt \
  --xyw build/extension/cli/xyw --work build/extension/work --pictures build/extension/pictures
