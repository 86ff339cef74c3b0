"""tokens() and read(): the tokens the reader writes, as xyw dump shows them,
and a document taken apart into its text, notes, headers and footers."""
import re
from concurrent.futures import ThreadPoolExecutor

import pytest

import xywreader
from conftest import DAMAGED, DOCUMENTS, document, shipped


def escaped(raw: bytes) -> str:
    """Bytes as xyw dump --json writes them."""
    return "".join(
        "\\" + chr(b) if b in b'\\"' else chr(b) if 0x20 <= b < 0x7F else f"\\x{b:02X}" for b in raw
    )


def shown(value):
    """A field of ours in the form of its JSON value."""
    if isinstance(value, tuple):
        return [shown(v) for v in value]
    if isinstance(value, xywreader.TabStop):
        return {"kind": value.kind, "position": value.position}
    return value


def attribute(key: str) -> str:
    """The attribute for a key of the JSON form: firstLine -> first_line, ET -> et."""
    return key.lower() if key.isupper() else re.sub(r"(?<!^)(?=[A-Z])", "_", key).lower()


def assert_token_is_dumped(token, dumped):
    assert type(token).__name__ == dumped.pop("type")
    assert token.offset == dumped.pop("offset")
    for key, value in dumped.items():
        if isinstance(token, xywreader.Text) and key in ("text", "length"):
            ours = escaped(token.raw) if key == "text" else len(token.raw)
        elif key in ("name", "field"):
            ours = escaped(getattr(token, key).encode("cp1252"))
        else:
            ours = shown(getattr(token, attribute(key)))
        assert ours == value, f"{type(token).__name__}.{key}"


def sections_of_dump(dump):
    """(Section, tokens) of each section of xyw dump --json."""
    for s in dump["sections"]:
        yield xywreader.Section(s["section"], s.get("pages"), s.get("stream")), s["tokens"]


@pytest.mark.parametrize("path", DOCUMENTS, ids=lambda p: p.name)
def test_tokens_are_what_xyw_dump_shows(xyw, path):
    dump = xyw.json("dump", "--json", path)
    expected = [(section, t) for section, tokens in sections_of_dump(dump) for t in tokens]
    ours = list(xywreader.tokens(path))
    assert len(ours) == len(expected)
    for token, (section, dumped) in zip(ours, expected):
        assert token.section == section
        assert_token_is_dumped(token, dumped)
    # Each token takes the bytes up to the next one.
    for a, b in zip(ours, ours[1:]):
        if a.section == b.section:
            assert a.offset + a.nbytes == b.offset


def test_tokens_before_a_failure_come_then_the_error(xyw, tmp_path):
    path = tmp_path / "bad.xyw"
    path.write_bytes(DAMAGED)
    dump = xyw.json("dump", "--json", path)
    ours = []
    with pytest.raises(xywreader.ReadError) as raised:
        for token in xywreader.tokens(path):
            ours.append(token)
    expected = [t for _, tokens in sections_of_dump(dump) for t in tokens]
    assert [type(t).__name__ for t in ours] == [t["type"] for t in expected]
    assert xywreader.Text("bold", b"bold") in ours
    assert str(raised.value) == dump["error"]


def test_text_shows_what_its_font_shows():
    # Box drawing comes in MS LineDraw, which the text must be read in.
    path = shipped("layout.xyw")
    texts = [t for t in xywreader.tokens(path) if isinstance(t, xywreader.Text)]
    assert xywreader.Text("\u2500", b"\xc4") in texts  # in Windows-1252 it would be "\u00c4"
    shown = "".join(t.text for t in texts)
    assert "Box \u2500\u2500\u2502 alpha \u03b1" in shown and "caf\u00e9" in shown
    assert "Box \u2500\u2500\u2502 alpha \u03b1" in xywreader.text(path)


def test_stopping_early_closes_the_reading(tmp_path):
    path = tmp_path / "long.xyw"
    path.write_bytes(document(*["A paragraph of some length."] * 2000))
    with xywreader.tokens(path) as stream:
        first = [next(stream) for _ in range(10)]
    assert isinstance(first[0], xywreader.PageLayout)
    with pytest.raises(StopIteration):
        next(stream)
    stream = xywreader.tokens(path)
    next(stream)
    stream.close()
    assert list(stream) == []


@pytest.mark.filterwarnings("ignore::xywreader.ConversionWarning")
def test_readings_in_threads_agree_with_one_at_a_time():
    def everything(path):
        page = xywreader.html(path, date="2024-03-05")
        return list(xywreader.tokens(path)), xywreader.read(path), page

    alone = [everything(p) for p in DOCUMENTS]
    with ThreadPoolExecutor(8) as pool:
        together = list(pool.map(everything, DOCUMENTS * 4))
    assert together == alone * 4


def test_a_document_in_its_parts():
    path = shipped("notes.xyw")
    doc = xywreader.read(path)
    flat = list(xywreader.tokens(path))

    def text(tokens):
        return "".join(t.text for t in tokens if isinstance(t, xywreader.Text))

    # The main text ends where the notes begin; each note has its number,
    # its format and its text, as text() shows them.
    assert text(doc.main).endswith("Written .")
    written = doc.main.tokens.index(xywreader.Text("Written ", b"Written "))
    assert doc.main.tokens[written + 1] == xywreader.Reference("date", format=6, field="")
    assert [n.number for n in doc.notes] == [1, 2, 3]
    assert text(doc.notes[0]) == "Figures are unaudited."
    assert [type(t).__name__ for t in doc.notes[0].format] == [
        "ParaIndent", "ParaSpacing", "LineSpacing", "TabStops", "Font"
    ]
    rendered = xywreader.text(path, date="2024-03-05")
    for note in doc.notes:
        assert f"\n{note.number}. {text(note)[:20]}" in rendered
    # Headers and footers, as the main text announced them.
    assert [str(p.section) for p in doc.headers + doc.footers] == [
        "header 1 (all pages)", "footer 2 (odd pages)"
    ]
    assert text(doc.headers[0]) == "Quarterly Report - Draft"
    assert list(doc.headers[0]) == [t for t in flat if t.section == doc.headers[0].section]
    assert all(t.section == xywreader.MAIN for t in doc.main.tokens + doc.notes[1].tokens)
    assert doc.fonts[doc.main.tokens[5].index] == "Courier New"
    # Each token of a part is the one that stands at its offset in the
    # document (the empty lines of the text too).
    main = {t.offset: t for t in flat if t.section == xywreader.MAIN}
    for token in list(doc.main.tokens) + [t for n in doc.notes for t in n.format + n.tokens]:
        assert main[token.offset] == token


@pytest.mark.parametrize(
    "paragraphs, main_ends, notes",
    [
        # A rule of twenty dashes in a text without notes is text.
        (["Above", "", "-" * 20, "Below"], "Below", []),
        # After a note mark, the rule is the notes' own.
        (["Text«FN1first note»", "-" * 20, "Below"], "Below", [(1, "first note")]),
    ],
    ids=["rule-without-notes", "rule-then-notes"],
)
def test_the_notes_are_told_from_the_text(tmp_path, paragraphs, main_ends, notes):
    path = tmp_path / "doc.xyw"
    path.write_bytes(document(*paragraphs))
    doc = xywreader.read(path)
    def text(tokens):
        return "".join(t.text for t in tokens if isinstance(t, xywreader.Text))

    assert text(doc.main).endswith(main_ends)
    assert [(n.number, text(n)) for n in doc.notes] == notes


def test_a_header_announced_later_says_from_which_page(xyw):
    path = shipped("running.xyw")
    doc = xywreader.read(path)
    rendered = xywreader.text(path)
    for part in doc.headers + doc.footers:
        title = f"--- {part.section}" if part.from_page is None else (
            f"--- {part.section.kind} {part.section.stream} ({part.section.pages} pages, "
            f"from page {part.from_page}) ---"
        )
        assert title in rendered
    assert any(p.from_page is not None for p in doc.headers + doc.footers)


def test_tokens_read_well():
    # What a person sees of a token: its fields, not where it stands.
    font = xywreader.Font(4, 14, "Times New Roman", offset=99, nbytes=9)
    assert repr(font) == "Font(index=4, size=14, name='Times New Roman')"
    assert font == xywreader.Font(4, 14, "Times New Roman")
    assert repr(xywreader.Reference("header", "all", 1)) == (
        "Reference(kind='header', pages='all', stream=1)"
    )
    assert str(xywreader.Section("footer", "odd", 2)) == "footer 2 (odd pages)"
    assert xywreader.Text.CODE == 0 and xywreader.Graphic.CODE == 20
