#!/bin/sh
# The sections of xyw's manual page that `xyw --help` does not give, for
# help2man --include: COMMANDS, every subcommand with all its options as
# its own --help lists them, and EXIT STATUS.
#   manpage.sh XYW OUTPUT
set -eu

xyw=$1
out=$2

# The subcommands, as `xyw --help` lists them.
commands=$("$xyw" --help | awk '
  /^Subcommands:/ { list = 1; next }
  list && /^[^ ]/ { list = 0 }
  list && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "manpage.sh: $xyw --help lists no subcommands" >&2; exit 1; }

# One subcommand's help in roff: its description, usage, arguments and
# options, its own and those every conversion shares (CLI11's layout: an
# entry at column 3, its text after two spaces or on the lines below, at
# column 31); the help option and the footer
# (exit status, examples), said once for all, are left out, but for the
# rule by which probe tells files apart.
roff() {
  awk '
    function text(s) {
      gsub(/\\/, "\\e", s)
      gsub(/-/, "\\-", s)
      sub(/^[.'\'']/, "\\\\\\&&", s)
      return s
    }
    function flush() {
      if (name != "" && name !~ /^-h,--help/) {
        n = name
        gsub(/-/, "\\-", n)
        printf ".TP\n\\fB%s\\fR\n%s\n", n, text(desc)
      }
      name = ""; desc = ""
    }
    NR == 1 { print ".PP"; print text($0); next }
    /^Usage: / { print ".PP"; print "\\fB" text(substr($0, 8)) "\\fR"; next }
    /^[A-Z][A-Za-z ,]*:$/ {
      flush(); keep = ($0 == "Positionals:" || $0 ~ /^Options( of .*)?:$/)
      # probe states its rule in its footer: a paragraph and its points.
      rule = ($0 == "How a file is told:")
      if (rule) { print ".PP"; print text($0) }
      next
    }
    rule && /^  - / { print ".IP \\(bu 2"; print text(substr($0, 5)); next }
    rule && /^    / { s = $0; sub(/^ +/, "", s); print text(s); next }
    rule && /^[^ ]/ { print ".PP"; print text($0); next }
    !keep { next }
    /^  [^ ]/ {
      flush()
      line = substr($0, 3)
      at = index(line, "  ")
      if (at > 0) {
        name = substr(line, 1, at - 1)
        desc = line; sub(/^[^ ]+( [^ ]+)*  +/, "", desc)
      } else {
        name = line
      }
      next
    }
    /^      / { s = $0; sub(/^ +/, "", s); desc = desc (desc == "" ? "" : " ") s; next }
    END { flush() }'
}

{
  echo "[COMMANDS]"
  for command in $commands; do
    echo ".SS \"xyw $command\""
    "$xyw" "$command" --help | roff
  done
  # The exit status, as the conversion commands give it.
  echo "[EXIT STATUS]"
  "$xyw" text --help | awk '
    /^Exit status:/ { list = 1; next }
    list && /^[^ ]/ { list = 0 }
    list && /^  [0-9]/ { code = $1; sub(/^ +[0-9]+ +/, ""); printf ".TP\n%s\n%s\n", code, $0 }'
} >"$out.part"
mv "$out.part" "$out"
