#!/usr/bin/env bash
# xyw docx over many small documents, side by side in one run with
#   - one LibreOffice process per file (xyw docx run once for each file,
#     as the tool converted before it batched its LibreOffice runs), and
#   - xyw odt of the same files, then one soffice --convert-to docx of all
#     the ODT files (a fresh profile, as xyw's runs have).
# The goals: at least 10 times faster than one process per file, and
# within 1.5 times the odt-then-soffice pair. Prints the times and ratios
# and whether each goal is met (exit status 1 when one is not).
#   office_batch.sh [path/to/xyw] [FILES]   (default: build/default/cli/xyw, 100)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
xyw=$(realpath "${1:-$root/build/default/cli/xyw}")
files=${2:-100}
if [[ ! -x $xyw ]] || ! "$xyw" docx --help >/dev/null 2>&1; then
  echo "no xyw with a docx subcommand at $xyw; build the tool first (skipped)"
  exit 0
fi
if ! command -v soffice >/dev/null; then
  echo "LibreOffice's soffice is not installed (skipped)"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
# Small documents of a page or so: a title, paragraphs, a note, the
# shipped examples among them.
for ((i = 0; i < files; i++)); do
  case $((i % 10)) in
    0) cp "$root/examples/letter.xyw" "$work/in/doc$i.xyw" ;;
    1) cp "$root/examples/notes.xyw" "$work/in/doc$i.xyw" ;;
    2) cp "$root/examples/formatting.xyw" "$work/in/doc$i.xyw" ;;
    *)
      {
        printf '\xaeFC\xaf\xaeMDBO\xafDocument %d\xaeMDNM\xaf\r\n' "$i"
        for ((p = 0; p < 8; p++)); do
          printf 'Paragraph %d of document %d, with words enough to wrap a line or two ' "$p" "$i"
          printf 'on the page, and a \xaeMDIT\xafword\xaeMDNM\xaf in italics.\r\n'
        done
        printf 'The end\xaeFN1A note.\xaf.\r\n\x1a'
      } >"$work/in/doc$i.xyw"
      ;;
  esac
done
echo "$files documents, $(du -sh "$work/in" | cut -f1); $(soffice --version | head -n1)"

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

mkdir "$work/each"
start=$(now)
for f in "$work"/in/*.xyw; do
  name=${f##*/}
  "$xyw" docx -q "$f" -o "$work/each/${name%.xyw}.docx"
done
each=$(seconds "$start" "$(now)")

start=$(now)
"$xyw" docx -q -o "$work/batch" "$work/in"
batch=$(seconds "$start" "$(now)")

start=$(now)
"$xyw" docx -q -j 4 -o "$work/batch4" "$work/in"
batch4=$(seconds "$start" "$(now)")

start=$(now)
"$xyw" odt -q -o "$work/odt" "$work/in"
soffice "-env:UserInstallation=file://$work/profile" --headless --invisible --norestore \
  --nolockcheck --nodefault --nologo --convert-to "docx:MS Word 2007 XML" \
  --outdir "$work/pair" "$work"/odt/*.odt >/dev/null 2>&1
pair=$(seconds "$start" "$(now)")

for dir in each batch batch4 pair; do
  count=$(find "$work/$dir" -name '*.docx' | wc -l)
  ((count == files)) || { echo "error: $dir has $count of $files DOCX files" >&2; exit 1; }
done

printf '%-44s %8s s\n' "one process per file (xyw docx FILE, each)" "$each" \
  "xyw docx -o DIR (-j 1)" "$batch" "xyw docx -j 4 -o DIR" "$batch4" \
  "xyw odt, then one soffice run" "$pair"
faster=$(ratio "$each" "$batch")
slower=$(ratio "$batch" "$pair")
# goal VALUE LIMIT min|max: whether VALUE is at least (min) or at most (max) LIMIT.
goal() { awk -v x="$1" -v limit="$2" -v d="$3" 'BEGIN { exit !(d == "min" ? x >= limit : x <= limit) }'; }
status=0
if goal "$faster" 10 min; then first=met; else first="NOT met"; status=1; fi
if goal "$slower" 1.5 max; then second=met; else second="NOT met"; status=1; fi
echo "one process per file / xyw docx -o DIR: ${faster}x (goal: at least 10x): $first"
echo "xyw docx -o DIR / odt then soffice: ${slower}x (goal: at most 1.5x): $second"
exit "$status"
