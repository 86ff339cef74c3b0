#!/usr/bin/env python3
"""Writes examples/notes.xyw: a short report with a running header, a
running footer, a date field and three footnotes, one of them in its own
note format.

Commands are written here between "«" and "»", which stand for the
delimiter bytes 0xAE and 0xAF; text is code page 437, paragraphs end with
CR LF, and the document ends with the end-of-file byte 0x1A.

Run from anywhere: python3 examples/make_notes_example.py
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from xywdoc import document  # noqa: E402

HERE = Path(__file__).resolve().parent


NOTES = document(
    # Header on every page, footer on odd pages; each is the rest of its
    # command after the argument text, and is read as a sub-document.
    "«RHA1;Quarterly Report - «MDBO»Draft«MDNM»»"
    "«RFO1;Page footer, dated «DAd-MMM-yy»»",
    # Note format 3 is indented and in 8 points.
    "«FM3SZ8PT,IP0.5IN,0IN»Quarterly Report",
    "",
    "Sales rose in every region«FN1Figures are unaudited.» except the north,"
    " where the new depot opened late«FN3The depot opened in «MDIT»May«MDNM»,"
    " two months behind the plan.».",
    "Costs held steady«FN1See the appendix for the «MDBO»full«MDNM» table.».",
    "",
    "Written «DAMMM d, yyyy».",
)


def main() -> None:
    (HERE / "notes.xyw").write_bytes(NOTES)


if __name__ == "__main__":
    main()
