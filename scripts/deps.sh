#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when any is
# missing. Idempotent: does nothing on a machine that has them all.
set -euo pipefail

# The librevenge interface and xyw odt/epub need the -dev packages of the
# second line; xyw docx and pdf need LibreOffice (libreoffice-writer-nogui)
# at run time, which the tests use when it is there.
packages=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libfmt-dev
  librevenge-dev libodfgen-dev libepubgen-dev libzip-dev)
if [ "$#" -gt 0 ]; then
  packages+=("$@")
fi

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
