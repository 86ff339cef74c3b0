#!/usr/bin/env python3
"""Writes the documents of office_bench.sh: a paper (a running header and a
footer with the page number, a centred title, an abstract, numbered
sections with bold headings, paragraphs with italic and bold words, tabbed
columns, an indented quotation and footnotes), and that paper repeated.

    paper.py one FILE           the paper once (about 6 KB)
    paper.py repeated FILE N    the paper's body repeated to N bytes or more
    paper.py many DIR COUNT     COUNT small documents (papers of one or two
                                sections) in DIR

As in examples/, "«" and "»" stand for the command delimiters 0xAE and 0xAF,
text is code page 437 and paragraphs end with CR LF.
"""
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scripts"))
from xywdoc import encode  # noqa: E402

WORDS = (
    "the reader turns every byte of a document into tokens which the host then writes as it "
    "likes margins and styles travel inside the text measured in inches or points where a "
    "command changes what follows and a note records what the author wanted to add later"
).split()


def sentence(rng, words):
    out = [rng.choice(WORDS).capitalize()]
    for i in range(words - 1):
        word = rng.choice(WORDS)
        roll = rng.random()
        if roll < 0.04:
            word = f"«MDIT»{word}«MDNM»"
        elif roll < 0.06:
            word = f"«MDBO»{word}«MDNM»"
        elif roll < 0.07:
            word = word + "\u00e9"  # an accented letter now and then
        out.append(word)
    return " ".join(out) + "."


def paragraph(rng, note_number):
    sentences = [sentence(rng, rng.randint(8, 22)) for _ in range(rng.randint(3, 7))]
    if rng.random() < 0.5:
        at = rng.randrange(len(sentences))
        sentences[at] = (sentences[at][:-1] + "«FN1" + sentence(rng, rng.randint(6, 16))
                         + "».")
        return " ".join(sentences), 1
    return " ".join(sentences), 0


def section(rng, number, note_number):
    paras = [f"«FL»«IP0IN,0IN»«MDBO»{number}. {rng.choice(WORDS).capitalize()} {rng.choice(WORDS)}«MDNM»", ""]
    notes = 0
    for _ in range(rng.randint(3, 6)):
        text, n = paragraph(rng, note_number + notes)
        notes += n
        paras += [f"«IP0.5IN,0IN»{text}", ""]
    if rng.random() < 0.5:
        paras.append("«TS1.5IN,3INR,4.5IND»«MDBO»Item\tCount\tShare\tNote«MDNM»")
        for i in range(rng.randint(3, 6)):
            paras.append(f"{rng.choice(WORDS)}\t{rng.randint(1, 999)}\t{rng.randint(1, 99)}.{i}"
                         f"\t{rng.choice(WORDS)}")
        paras.append("«TS»")
        paras.append("")
    if rng.random() < 0.3:
        paras += [f"«LM1.5IN»«SZ10PT»{sentence(rng, 30)}«SZ12PT»«LM1IN»", ""]
    return paras, notes


def head():
    return [
        "«UFTimes New Roman»«SZ12PT»«LS1.5»"
        "«RHA1;A Paper Repeated - «MDIT»draft«MDNM»»«RFA1;Page «PN»»",
        "«FC»«SZ16PT»«MDBO»On Reading Documents«MDNM»«SZ12PT»",
        "«FC»«MDIT»A. Writer«MDNM»",
        "",
    ]


def body(rng, sections):
    paras = ["«FL»«IP0.5IN,0IN»«MDBO»Abstract.«MDNM» " + sentence(rng, 40), ""]
    note = 1
    for number in range(1, sections + 1):
        more, notes = section(rng, number, note)
        paras += more
        note += notes
    return paras


def encoded(paras):
    return b"".join(encode(p) + b"\r\n" for p in paras)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    kind, target = sys.argv[1], Path(sys.argv[2])
    rng = random.Random(1)
    if kind == "one":
        target.write_bytes(encoded(head() + body(rng, 6)) + b"\x1a")
    elif kind == "repeated":
        size = int(sys.argv[3])
        part = encoded(body(rng, 6))
        data = bytearray(encoded(head()))
        while len(data) < size:
            data += part
        target.write_bytes(bytes(data) + b"\x1a")
    elif kind == "many":
        target.mkdir(parents=True, exist_ok=True)
        for i in range(int(sys.argv[3])):
            paras = head() + body(rng, rng.randint(1, 2))
            (target / f"doc{i:04}.xyw").write_bytes(encoded(paras) + b"\x1a")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
