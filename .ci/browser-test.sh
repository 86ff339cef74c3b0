#!/usr/bin/env bash
# Renders xyw's HTML of the examples and of the layout fixtures in headless
# Chromium and checks what a reader sees, positions measured from the page
# (tests/browser/run.mjs). Installs Debian's chromium (through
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
# The graphics fixture finds a picture (a 4 x 2 PNG) and a PCX file beside
# its page, and misses a third.
base64 -d >"$out/PICTURE.PNG" <<'PNG'
iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAIAAADwyuo0AAAAEElEQVR4nGP4z8AARwzIHABvqgf5gNwAKAAAAABJRU5ErkJggg==
PNG
printf '\x0a\x05\x01\x08' >"$out/CHART.PCX"
# A damaged document, written as far as it can be read.
printf 'Before the damage\r\n\xaePW1XX\xafAfter\r\n\x1a' >"$out/damaged.xyw"
build/browser/cli/xyw html -q --date 2024-03-05 -o "$out" examples/letter.xyw examples/notes.xyw \
  tests/fixtures/pricelist.xyw tests/fixtures/tables.xyw tests/fixtures/running.xyw \
  tests/fixtures/graphics.xyw tests/fixtures/geometry.xyw tests/fixtures/stationery.xyw \
  tests/fixtures/news.xyw
status=0
build/browser/cli/xyw html -q --salvage -o "$out" "$out/damaged.xyw" || status=$?
if ((status != 3)); then
  echo "xyw html --salvage exited $status, not 3" >&2
  exit 1
fi
# Page 1 of the price list and of the news story, kept as CI artefacts.
CHROMIUM_PATH=$chromium_path PICTURES=$root/build/browser/pictures node tests/browser/run.mjs "$out"
