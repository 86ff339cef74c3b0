#!/usr/bin/env python3
"""Writes the small example documents of this directory.

Commands are written here between "«" and "»", which stand for the
delimiter bytes 0xAE and 0xAF; text is code page 437, paragraphs end with
CR LF, and every document ends with the end-of-file byte 0x1A.

Run from anywhere: python3 examples/make_examples.py
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from xywdoc import document  # noqa: E402

HERE = Path(__file__).resolve().parent


EXAMPLES = {
    # Plain paragraphs, bold on and off, a tab, a centred title, the left
    # margin and a first-line indent.
    "letter.xyw": document(
        "«LM1IN»«FC»«MDBO»A Letter of Thanks«MDNM»",
        "",
        "«FL»«IP0.5IN,0IN»Dear Sir,",
        "Thank you for your «MDBO»prompt«MDNM» reply to my letter of the"
        " ninth.\tIt was most welcome.",
        "I remain, as ever, your obedient servant.",
        "",
        "\t\tA. Writer",
    ),
    # Fonts, sizes, colours and tab stops.
    "formatting.xyw": document(
        "«UFTimes New Roman»«SZ14PT»Formatting sampler",
        "«UFCourier New»«SZ10PT»«TS1IN,3INR,4.5INC,6IND»Item\tPrice\tNote\tTotal",
        "Bread\t1.20\tfresh\t2.40",
        "«FG255,0,0»Red text«FG0,0,0» and black, «BG255,255,0»on yellow«BG255,255,255».",
        "«MDIT»Italic«MDNM», «MDUL»underlined«MDNM» and a caf\u00e9 au lait.",
    ),
}


def main() -> None:
    for name, data in EXAMPLES.items():
        (HERE / name).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
