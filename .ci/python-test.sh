#!/usr/bin/env bash
# Builds the Python module as a user does, from pyproject.toml with pip,
# offline and with Debian's setuptools (no build isolation), into a fresh
# virtual environment, and runs its pytest suite against the installed
# package, comparing with the xyw given.
# Usage: python-test.sh XYW WORKDIR   (PYTHON: the interpreter, /usr/bin/python3)
set -euo pipefail

xyw=$(realpath "${1:?usage: $0 XYW WORKDIR}")
work=${2:?usage: $0 XYW WORKDIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
python=${PYTHON:-/usr/bin/python3}
rm -rf "$work" "$root/build/python"
mkdir -p "$work"
work=$(realpath "$work")

# Debian's setuptools, wheel and pytest come from the system's packages.
# Warnings are errors here, as in the project's other CI builds.
"$python" -m venv --system-site-packages "$work/venv"
CMAKE_ARGS=${CMAKE_ARGS:--DXYW_WERROR=ON} "$work/venv/bin/python" -m pip install --quiet --no-build-isolation --no-index --no-cache-dir \
  "$root"

# The tests run from outside the tree, on the installed package.
cd "$work"
"$work/venv/bin/python" - <<'PY'
import sys, xywreader
assert xywreader.__file__.startswith(sys.prefix), xywreader.__file__
PY
PYTHONDONTWRITEBYTECODE=1 XYW_TOOL=$xyw \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider -r s "$root/python/tests"
