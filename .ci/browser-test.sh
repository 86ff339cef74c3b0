#!/usr/bin/env bash
# Renders xyw's HTML of two examples in headless Chromium and checks what a
# reader sees (tests/browser/run.mjs). Installs Debian's chromium (through
# scripts/deps.sh) and the pinned playwright-core when missing;
# playwright-core downloads no browser.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
export DEBIAN_FRONTEND=noninteractive
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1

chromium_path=/usr/bin/chromium
bash scripts/deps.sh build browser
"$chromium_path" --version 2>/dev/null || true

(cd tests/browser && npm ci --no-audit --no-fund)

# The tool alone, in a build directory of its own.
cmake -S . -B build/browser -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXYW_BUILD_TESTS=OFF
cmake --build build/browser --target xyw

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/browser/cli/xyw html --date 2024-03-05 -o "$out" examples/letter.xyw examples/notes.xyw
CHROMIUM_PATH=$chromium_path node tests/browser/run.mjs "$out/letter.html" "$out/notes.html"
