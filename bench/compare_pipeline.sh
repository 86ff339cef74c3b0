#!/usr/bin/env bash
# `xyw text` beside the pipeline one would otherwise reach for: strip the
# embedded commands (0xAE ... 0xAF) with perl, then convert from code page
# 437 with iconv. Timed with hyperfine over generated documents of a few
# megabytes (plain prose and a typical document with a command every 100
# to 200 bytes). The pipeline keeps note texts and header texts inline and
# knows no paragraph or character formatting; it is the floor of the work.
#   compare_pipeline.sh [path/to/xyw]   (default: build/bench/cli/xyw)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
xyw=${1:-$root/build/bench/cli/xyw}
if [[ ! -x $xyw ]] || ! "$xyw" text --help >/dev/null 2>&1; then
  echo "no xyw with a text subcommand at $xyw; build the tool first (skipped)"
  exit 0
fi
for tool in hyperfine perl iconv python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (skipped)"
    exit 0
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import random, sys
random.seed(1)
words = ("the reader turns every byte of a document into tokens which host framework "
         "then writes as it likes margins and styles travel inside text").split()
commands = [b"\xaeMDBO\xaf", b"\xaeMDNM\xaf", b"\xaeLM1IN\xaf", b"\xaeIP0.5IN,1IN\xaf",
            b"\xaeLS1.5\xaf", b"\xaeSZ12\xaf", b"\xaeTS1IN,2IN,3INR\xaf", b"\xaeMDIT\xaf",
            b"\xaeMDNM\xaf", b"\xaeFC\xaf", b"\xaeFL\xaf"]
def make(size, with_commands):
    out = bytearray()
    next_cmd = 150
    next_para = 500
    while len(out) < size:
        out += random.choice(words).encode() + b" "
        if random.random() < 0.02:
            out += b"\x82t\x82 "  # an accented word now and then
        if with_commands and len(out) >= next_cmd:
            out += random.choice(commands)
            next_cmd = len(out) + random.randint(100, 200)
        if len(out) >= next_para:
            out += b"\r\n"
            next_para = len(out) + random.randint(300, 800)
    return bytes(out)
open(sys.argv[1] + "/prose.xyw", "wb").write(make(8 << 20, False))
open(sys.argv[1] + "/typical.xyw", "wb").write(make(8 << 20, True))
PY

for doc in prose typical; do
  file=$work/$doc.xyw
  echo "==== $doc ($(stat -c %s "$file") bytes)"
  hyperfine --warmup 2 --runs 10 --style basic \
    --command-name "xyw text" "'$xyw' text --date 2000-01-01 '$file' > /dev/null" \
    --command-name "perl | iconv" \
    "perl -0777 -pe 's/\\xAE[^\\xAF]*\\xAF//g' '$file' | iconv -f CP437 -t UTF-8 > /dev/null"
done
