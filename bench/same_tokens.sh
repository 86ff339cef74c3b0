#!/usr/bin/env bash
# Whether two builds of the reader give the same tokens: every shipped
# document (examples/, tests/fixtures/, fuzz/corpus/) and every benchmark
# shape at 256 KB, dumped by each build's xyw (`xyw dump --json --offsets`:
# every token of the main text, the notes among it, and of each header and
# footer, with every field and where it lies) and compared. For a change
# meant to make the reader faster and nothing else. Exit status 1 when any
# document reads differently (the first lines of the difference shown).
#   same_tokens.sh OLD_XYW NEW_XYW [READER_PROFILE]
#   (READER_PROFILE, which writes the shapes: default build/bench/bench/reader_profile)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
old=${1:?usage: same_tokens.sh OLD_XYW NEW_XYW [READER_PROFILE]}
new=${2:?usage: same_tokens.sh OLD_XYW NEW_XYW [READER_PROFILE]}
profile=${3:-$root/build/bench/bench/reader_profile}
for tool in "$old" "$new"; do
  if [[ ! -x $tool ]]; then
    echo "same_tokens.sh: no xyw at $tool" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
documents=("$root"/examples/*.xyw "$root"/tests/fixtures/*.xyw "$root"/fuzz/corpus/*)
if [[ -x $profile ]]; then
  for shape in prose typical dense translated accents plain tabbed mixed notes; do
    "$profile" "$shape" 262144 --write "$work/$shape.xyw"
    documents+=("$work/$shape.xyw")
  done
else
  echo "no reader_profile at $profile: the shapes are left out"
fi

differ=0
for doc in "${documents[@]}"; do
  # A document that fails fails alike in both: its message and status are
  # compared with its tokens.
  set +e
  "$old" dump --json --offsets "$doc" >"$work/old" 2>&1
  echo "status $?" >>"$work/old"
  "$new" dump --json --offsets "$doc" >"$work/new" 2>&1
  echo "status $?" >>"$work/new"
  set -e
  if ! cmp -s "$work/old" "$work/new"; then
    echo "differs: $doc"
    diff "$work/old" "$work/new" | head -n 8
    differ=1
  fi
done
echo "${#documents[@]} documents: $([[ $differ == 0 ]] && echo "the same tokens" || echo "some differ")"
exit "$differ"
