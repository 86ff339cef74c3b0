#!/usr/bin/env python3
"""The small documents of the LibreOffice check, one per property, and what
each must show once converted: in the ODT that `xyw odt` writes, read with
python3-odf, and in the DOCX that LibreOffice makes of it, read with
python3-docx.

As in tests/fixtures/make_fixtures.py, "«" and "»" stand for the command
delimiters 0xAE and 0xAF, text is code page 437 and paragraphs end with
CR LF.

Run as a script it writes the documents: python3 tests/office/cases.py DIR
"""
import re
import subprocess
import sys
import tempfile
import zipfile
from html import unescape
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "scripts"))
from xywdoc import document  # noqa: E402


# ---- reading an ODT with python3-odf

def odt_load(path):
    from odf.opendocument import load
    return load(str(path))


def odt_text(element):
    from odf import teletype
    return teletype.extractText(element)


def odt_elements(doc, kind, containing=None):
    found = doc.getElementsByType(kind)
    if containing is None:
        return found
    return [e for e in found if containing in odt_text(e)]


def inches(value):
    """A measure of ODF or a number of EMUs/twips in inches."""
    m = re.fullmatch(r"(-?[0-9.]+)(in|pt|cm|mm)?", str(value))
    number = float(m.group(1))
    unit = m.group(2)
    return {"in": number, "pt": number / 72, "cm": number / 2.54, "mm": number / 25.4}[unit]


def span_props(doc, text):
    from odf import text as T
    for span in odt_elements(doc, T.Span, text):
        return attrs_of_style(doc, span, "text-properties")
    raise AssertionError(f"no span holds {text!r}")


def para_props(doc, text):
    from odf import text as T
    for p in odt_elements(doc, T.P, text):
        return attrs_of_style(doc, p, "paragraph-properties")
    raise AssertionError(f"no paragraph holds {text!r}")


def attrs_of_style(doc, element, tag):
    name = element.getAttribute("stylename")
    style = doc.getStyleByName(name)
    assert style is not None, f"style {name} missing"
    for child in style.childNodes:
        if child.tagName == "style:" + tag:
            return {k[1]: v for k, v in child.attributes.items()}
    return {}


def page_layout(doc, text):
    """The page-layout-properties of the master page the paragraph holding
    `text` (or an earlier one) starts."""
    from odf import style, text as T
    master = None
    for p in doc.getElementsByType(T.P):
        name = p.getAttribute("stylename")
        s = doc.getStyleByName(name) if name else None
        if s is not None and s.getAttribute("masterpagename"):
            master = s.getAttribute("masterpagename")
        if text in odt_text(p):
            break
    for m in doc.getElementsByType(style.MasterPage):
        if m.getAttribute("name") == master:
            layout = m.getAttribute("pagelayoutname")
            for pl in doc.getElementsByType(style.PageLayout):
                if pl.getAttribute("name") == layout:
                    for child in pl.childNodes:
                        if child.tagName == "style:page-layout-properties":
                            return {k[1]: v for k, v in child.attributes.items()}, m
    raise AssertionError("no master page")


def close(a, b, tolerance=0.011):
    return abs(a - b) <= tolerance


# ---- reading LibreOffice's DOCX with python3-docx

def docx_load(path):
    import docx
    return docx.Document(str(path))


def docx_run(doc, text):
    for p in doc.paragraphs:
        for r in p.runs:
            if text in r.text:
                return r
    for t in doc.tables:
        for row in t.rows:
            for cell in row.cells:
                for p in cell.paragraphs:
                    for r in p.runs:
                        if text in r.text:
                            return r
    raise AssertionError(f"no run holds {text!r}")


def docx_paragraph(doc, text):
    for p in doc.paragraphs:
        if text in p.text:
            return p
    raise AssertionError(f"no paragraph holds {text!r}")


def docx_part(path, name):
    with zipfile.ZipFile(path) as z:
        return z.read(name).decode("utf-8") if name in z.namelist() else ""


EMU_PER_INCH = 914400
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def docx_ppr(paragraph, tag):
    """An element of a paragraph's properties (w:ind, w:jc), or None.
    LibreOffice writes the names of the 2010 schema (w:start, w:end), which
    python3-docx 0.8 does not read, so these are read from the XML."""
    ppr = paragraph._p.pPr
    return None if ppr is None else ppr.find(W + tag)


def docx_indent(paragraph):
    """(left, right, first line) in inches."""
    ind = docx_ppr(paragraph, "ind")
    get = (lambda *names: next((int(ind.get(W + n)) for n in names if ind.get(W + n) is not None), 0)) if ind is not None else (lambda *names: 0)
    first = get("firstLine") - get("hanging")
    return get("start", "left") / 1440, get("end", "right") / 1440, first / 1440


def docx_alignment(paragraph):
    jc = docx_ppr(paragraph, "jc")
    value = jc.get(W + "val") if jc is not None else "left"
    return {"start": "left", "end": "right", "both": "justify", "distribute": "justify"}.get(value, value)


def emu_inches(value):
    return value / EMU_PER_INCH


# ---- the cases: (document, check of the ODT, check of the DOCX)

CASES = {}


def case(name, *paragraphs):
    def register(checks):
        CASES[name] = (document(*paragraphs), checks)
        return checks
    return register


@case("bold", "Plain «MDBO»bold words«MDNM» plain")
class Bold:
    def odt(doc, path):
        assert span_props(doc, "bold words").get("font-weight") == "bold"
        assert span_props(doc, "Plain").get("font-weight") != "bold"

    def docx(doc, path):
        assert docx_run(doc, "bold words").bold is True
        assert not docx_run(doc, "Plain").bold


@case("italic", "Plain «MDIT»slanted words«MDNM» plain")
class Italic:
    def odt(doc, path):
        assert span_props(doc, "slanted words").get("font-style") == "italic"

    def docx(doc, path):
        assert docx_run(doc, "slanted words").italic is True


@case("underline", "Plain «MDUL»underlined words«MDNM» plain")
class Underline:
    def odt(doc, path):
        props = span_props(doc, "underlined words")
        assert props.get("text-underline-style") == "solid", props
        assert props.get("text-underline-type", "single") == "single", props

    def docx(doc, path):
        from docx.enum.text import WD_UNDERLINE
        assert docx_run(doc, "underlined words").underline in (True, WD_UNDERLINE.SINGLE)


@case("double underline", "Plain «MDDN»doubled words«MDNM» plain")
class DoubleUnderline:
    def odt(doc, path):
        assert span_props(doc, "doubled words").get("text-underline-type") == "double"

    def docx(doc, path):
        from docx.enum.text import WD_UNDERLINE
        assert docx_run(doc, "doubled words").underline == WD_UNDERLINE.DOUBLE


@case("font and size", "«UFTimes New Roman»«SZ14PT»Big serif«UFCourier New»«SZ10PT» small")
class FontAndSize:
    def odt(doc, path):
        props = span_props(doc, "Big serif")
        assert props.get("font-name") == "Times New Roman", props
        assert props.get("font-size") in ("14pt", "14.0000pt"), props
        assert span_props(doc, "small").get("font-name") == "Courier New"

    def docx(doc, path):
        run = docx_run(doc, "Big serif")
        assert run.font.name == "Times New Roman", run.font.name
        assert run.font.size.pt == 14
        assert docx_run(doc, "small").font.size.pt == 10


@case("colours", "«FG255,0,0»Red words«FG0,0,0» «BG255,255,0»lit words«BG255,255,255»")
class Colours:
    def odt(doc, path):
        assert span_props(doc, "Red words").get("color") == "#ff0000"
        assert span_props(doc, "lit words").get("background-color") == "#ffff00"

    def docx(doc, path):
        assert str(docx_run(doc, "Red words").font.color.rgb) == "FF0000"
        xml = docx_part(path, "word/document.xml")
        assert re.search(r'w:(shd [^>]*w:fill="FFFF00"|highlight w:val="yellow")', xml), xml


@case("page size and margins", "«PW14IN»«PL8.5IN»«TP0.5IN»«BT0.75IN»«OF1.25IN,0.5IN»Landscape page")
class PageSizeAndMargins:
    def odt(doc, path):
        props, _ = page_layout(doc, "Landscape page")
        expected = {"page-width": 14, "page-height": 8.5, "margin-left": 1.25,
                    "margin-right": 0.5, "margin-top": 0.5, "margin-bottom": 0.75}
        for key, value in expected.items():
            assert close(inches(props[key]), value), (key, props)

    def docx(doc, path):
        s = doc.sections[0]
        for got, value in [(s.page_width, 14), (s.page_height, 8.5), (s.left_margin, 1.25),
                           (s.right_margin, 0.5), (s.top_margin, 0.5), (s.bottom_margin, 0.75)]:
            assert close(emu_inches(got), value), (emu_inches(got), value)


@case("indents", "«IP-0.5IN,1IN,0.5IN»Hanging indent, a long paragraph that runs over the line "
      "so that its second line shows where the left indent is.")
class Indents:
    def odt(doc, path):
        props = para_props(doc, "Hanging indent")
        assert close(inches(props["margin-left"]), 1), props
        assert close(inches(props["margin-right"]), 0.5), props
        assert close(inches(props["text-indent"]), -0.5), props

    def docx(doc, path):
        left, right, first = docx_indent(docx_paragraph(doc, "Hanging indent"))
        assert close(left, 1) and close(right, 0.5) and close(first, -0.5), (left, right, first)


@case("alignment", "«FC»Centred line", "«FR»Right line", "«JU»Justified line", "«FL»Left line")
class Alignment:
    def odt(doc, path):
        for text, value in [("Centred", "center"), ("Right", "end"), ("Justified", "justify"),
                            ("Left", "left")]:
            assert para_props(doc, text + " line").get("text-align") == value, text

    def docx(doc, path):
        for text, value in [("Centred", "center"), ("Right", "right"), ("Justified", "justify"),
                            ("Left", "left")]:
            assert docx_alignment(docx_paragraph(doc, text + " line")) == value, text


@case("spacing", "«LL12PT,2LI»Spaced paragraph", "«LL0,1.5LI»Airy paragraph")
class Spacing:
    def odt(doc, path):
        props = para_props(doc, "Spaced")
        assert close(inches(props["margin-bottom"]), 12 / 72), props
        assert props["line-height"] in ("200%", "200.0000%"), props
        assert para_props(doc, "Airy")["line-height"] in ("150%", "150.0000%")

    def docx(doc, path):
        f = docx_paragraph(doc, "Spaced").paragraph_format
        assert f.space_after.pt == 12
        assert f.line_spacing == 2.0
        assert docx_paragraph(doc, "Airy").paragraph_format.line_spacing == 1.5


@case("tab stops", "«TS1IN,3INR,4.5INC,6IND»Item\tPrice\tNote\t1.25",
      "«IP0,1IN»«TS2IN»Indented\ttab")
class TabStops:
    def odt(doc, path):
        from odf import style, text as T
        p = odt_elements(doc, T.P, "Item")[0]
        s = doc.getStyleByName(p.getAttribute("stylename"))
        stops = [{k[1]: v for k, v in t.attributes.items()} for t in s.getElementsByType(style.TabStop)]
        got = [(inches(t["position"]), t.get("type", "left")) for t in stops]
        assert [(round(a, 2), b) for a, b in got] == [(1, "left"), (3, "right"), (4.5, "center"),
                                                       (6, "char")], got
        # Positions count from the paragraph's left indent.
        p = odt_elements(doc, T.P, "Indented")[0]
        s = doc.getStyleByName(p.getAttribute("stylename"))
        stop = s.getElementsByType(style.TabStop)[0]
        assert close(inches(stop.getAttribute("position")), 1)

    def docx(doc, path):
        from docx.enum.text import WD_TAB_ALIGNMENT as A
        # LibreOffice clears Word's default stop at 0.5in first.
        def stops(text):
            return [(round(emu_inches(t.position), 2), t.alignment)
                    for t in docx_paragraph(doc, text).paragraph_format.tab_stops
                    if t.alignment != A.CLEAR]
        got = stops("Item")
        assert got == [(1, A.LEFT), (3, A.RIGHT), (4.5, A.CENTER), (6, A.DECIMAL)], got
        # Measured from the page's margin, as the document does.
        assert stops("Indented") == [(2, A.LEFT)], stops("Indented")


@case("table", "«SN1,3,5»cell one«BC»cell two«BC»cell three«BC»cell four«SN0»", "After the table")
class Table:
    def odt(doc, path):
        from odf import table
        t = doc.getElementsByType(table.Table)[0]
        widths = []
        for col in t.getElementsByType(table.TableColumn):
            s = doc.getStyleByName(col.getAttribute("stylename"))
            widths.append(inches(s.childNodes[0].getAttribute("columnwidth")))
        assert [round(w, 2) for w in widths] == [2, 2, 2.5], widths
        rows = t.getElementsByType(table.TableRow)
        cells = [[odt_text(c) for c in r.getElementsByType(table.TableCell)] for r in rows]
        assert cells == [["cell one", "cell two", "cell three"], ["cell four", "", ""]], cells

    def docx(doc, path):
        t = doc.tables[0]
        assert [round(emu_inches(c.width), 2) for c in t.columns] == [2, 2, 2.5]
        assert [c.text for c in t.rows[0].cells] == ["cell one", "cell two", "cell three"]


@case("headers and footers", "«RHA1;Header on every page»«RFO1;Odd page footer»"
      "«RFE1;Even page footer»Body of page one«PG»", "Body of page two")
class HeadersAndFooters:
    def odt(doc, path):
        _, master = page_layout(doc, "Body of page one")
        parts = {c.tagName: odt_text(c) for c in master.childNodes}
        assert parts.get("style:header") == "Header on every page", parts
        assert parts.get("style:footer") == "Odd page footer", parts
        assert parts.get("style:footer-left") == "Even page footer", parts

    def docx(doc, path):
        s = doc.sections[0]
        assert "Header on every page" in "".join(p.text for p in s.header.paragraphs)
        assert "Odd page footer" in "".join(p.text for p in s.footer.paragraphs)
        assert "Even page footer" in "".join(p.text for p in s.even_page_footer.paragraphs)
        assert doc.settings.odd_and_even_pages_header_footer


@case("footnotes", "Text with a note«FN1The note's own text.» and another«FN1Second note.».")
class Footnotes:
    def odt(doc, path):
        from odf import text as T
        notes = doc.getElementsByType(T.Note)
        assert [n.getAttribute("noteclass") for n in notes] == ["footnote", "footnote"]
        bodies = [odt_text(n.getElementsByType(T.NoteBody)[0]) for n in notes]
        assert bodies == ["The note's own text.", "Second note."], bodies
        # Each note stands at its mark, inside the paragraph.
        p = odt_elements(doc, T.P, "Text with a note")[0]
        assert len(p.getElementsByType(T.Note)) == 2

    def docx(doc, path):
        notes = docx_part(path, "word/footnotes.xml")
        assert "The note" in notes and "Second note." in notes, notes
        assert docx_part(path, "word/document.xml").count("<w:footnoteReference") == 2


@case("page breaks", "Page one text«PG»", "Page two text«PG»", "Page three text")
class PageBreaks:
    def odt(doc, path):
        for text in ("Page two", "Page three"):
            assert para_props(doc, text).get("break-before") == "page", text
        assert para_props(doc, "Page one").get("break-before") != "page"

    def docx(doc, path):
        for text in ("Page two", "Page three"):
            p = docx_paragraph(doc, text)
            before = p.paragraph_format.page_break_before
            prev = p._p.getprevious()
            assert before or (prev is not None and 'w:type="page"' in prev.xml), text


@case("columns", "«CT0,3IN,3IN»Left column«CO2»Right column«EC»", "After the columns")
class Columns:
    def odt(doc, path):
        from odf import text as T
        sections = doc.getElementsByType(T.Section)
        assert len(sections) == 1
        from odf import style
        s = doc.getStyleByName(sections[0].getAttribute("stylename"))
        cols = s.getElementsByType(style.Columns)[0]
        assert cols.getAttribute("columncount") == "2"
        assert para_props(doc, "Right column").get("break-before") == "column"

    def docx(doc, path):
        xml = docx_part(path, "word/document.xml")
        assert re.search(r'<w:cols [^>]*w:num="2"', xml), xml


@case("fields", "«SPi»Page «PN», date «DAm/d/yy».")
class Fields:
    def odt(doc, path):
        from odf import text as T
        pn = doc.getElementsByType(T.PageNumber)[0]
        assert pn.getAttribute("numformat") == "i"
        date = doc.getElementsByType(T.Date)[0]
        assert date.getAttribute("datevalue").startswith("2024-03-05")
        assert date.getAttribute("fixed") == "true"

    def docx(doc, path):
        xml = docx_part(path, "word/document.xml")
        assert re.search(r"PAGE\b", xml), xml
        assert "3/5/24" in docx_paragraph(doc, "Page").text


# ---- what each page of LibreOffice's PDF shows

def pdf_pages(pdf):
    """The text of each page of a PDF (pdftotext), whitespace run together."""
    import subprocess
    out = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True,
                         text=True, check=True).stdout
    return [re.sub(r"\s+", " ", page).strip() for page in out.split("\f")[:-1]]


def on_pages(pages, text):
    """The numbers (from 1) of the pages that show `text`."""
    return [i + 1 for i, page in enumerate(pages) if text in page]


def on_both_pdfs(cls):
    """A case whose `pages(shown)` looks at the text of each page: run on the
    PDF of the ODT and on the PDF of LibreOffice's DOCX."""
    cls.pdf = cls.docx_pdf = lambda path, check=cls.pages: check(pdf_pages(path))
    return cls


def docx_rows(doc):
    return [[c.text for c in row.cells] for row in doc.tables[0].rows]


def odt_rows(doc):
    from odf import table
    t = doc.getElementsByType(table.Table)[0]
    return [[odt_text(c) for c in r.getElementsByType(table.TableCell)]
            for r in t.getElementsByType(table.TableRow)]


@case("tabbed table", "«SN1,3,5»Item\tStock\tPrice", "Apples\t1200\t1.25",
      "Pears\t35\t12.50", "«SN0»After the table")
class TabbedTable:
    expected = [["Item", "Stock", "Price"], ["Apples", "1200", "1.25"], ["Pears", "35", "12.50"]]

    def odt(doc, path):
        rows = odt_rows(doc)
        assert rows == TabbedTable.expected, rows

    def docx(doc, path):
        rows = docx_rows(doc)
        assert rows == TabbedTable.expected, rows
        # The table fits the 6.5 in of text: 2 + 2 + 2.5 in.
        widths = [round(emu_inches(c.width), 2) for c in doc.tables[0].columns]
        assert widths == [2, 2, 2.5], widths


@case("table on a narrower line", "«LM0.5IN»«GU0.25IN»«SN1,3,5»One\tTwo\tThree", "«SN0»After")
class NarrowTable:
    def odt(doc, path):
        from odf import table
        t = doc.getElementsByType(table.Table)[0]
        widths = []
        for col in t.getElementsByType(table.TableColumn):
            s = doc.getStyleByName(col.getAttribute("stylename"))
            widths.append(inches(s.childNodes[0].getAttribute("columnwidth")))
        # The last column ends at the text's edge, 6 in from its start.
        assert [round(w, 2) for w in widths] == [2, 2, 2], widths

    def docx(doc, path):
        widths = [round(emu_inches(c.width), 2) for c in doc.tables[0].columns]
        assert sum(widths) <= 6.01, widths


@case("tab stop past the line", "«LM0.5IN»«TS1IN,6.5IND»1001\tBond paper\t4.85",
      "1002\tCarbon paper\t12.50")
@on_both_pdfs
class TabPastTheLine:
    def odt(doc, path):
        from odf import style, text as T
        p = odt_elements(doc, T.P, "Bond paper")[0]
        s = doc.getStyleByName(p.getAttribute("stylename"))
        stops = [(round(inches(t.getAttribute("position")), 2), t.getAttribute("type") or "left")
                 for t in s.getElementsByType(style.TabStop)]
        # The line is 6 in long: the stop at 6.5 in ends the figures there.
        assert stops == [(1, "left"), (6, "right")], stops

    def docx(doc, path):
        from docx.enum.text import WD_TAB_ALIGNMENT as A
        stops = [(round(emu_inches(t.position), 2), t.alignment)
                 for t in docx_paragraph(doc, "Bond paper").paragraph_format.tab_stops
                 if t.alignment != A.CLEAR]
        assert stops == [(1, A.LEFT), (6, A.RIGHT)], stops

    def pages(shown):
        # No word is lost to the stop.
        text = " ".join(shown)
        for word in ("1001", "Bond paper", "4.85", "1002", "Carbon paper", "12.50"):
            assert word in text, (word, text)


@case("odd and even running", "«RFO1;Odd footer only»«RHE1;Even header only»Page one«PG»",
      "Page two«PG»", "Page three«PG»", "Page four")
@on_both_pdfs
class OddAndEvenRunning:
    def odt(doc, path):
        _, master = page_layout(doc, "Page one")
        parts = {c.tagName: odt_text(c) for c in master.childNodes}
        assert parts.get("style:footer") == "Odd footer only", parts
        assert parts.get("style:footer-left") == "", parts
        assert parts.get("style:header-left") == "Even header only", parts

    def docx(doc, path):
        s = doc.sections[0]
        assert "Odd footer only" in "".join(p.text for p in s.footer.paragraphs)
        assert "Odd footer only" not in "".join(p.text for p in s.even_page_footer.paragraphs)
        assert "Even header only" in "".join(p.text for p in s.even_page_header.paragraphs)
        assert doc.settings.odd_and_even_pages_header_footer

    def pages(shown):
        assert len(shown) == 4, shown
        assert on_pages(shown, "Odd footer only") == [1, 3], shown
        assert on_pages(shown, "Even header only") == [2, 4], shown


@case("header from page three", "«RHA1;Every page»Page one«PG»", "Page two«PG»",
      "«RHO2;Odd from three»Page three«PG»", "Page four«PG»", "Page five")
@on_both_pdfs
class HeaderFromPageThree:
    def odt(doc, path):
        _, first = page_layout(doc, "Page one")
        _, third = page_layout(doc, "Page three")
        assert "Odd from three" not in odt_text(first), odt_text(first)
        assert "Odd from three" in odt_text(third), odt_text(third)

    def docx(doc, path):
        assert len(doc.sections) >= 2, len(doc.sections)
        first = "".join(p.text for p in doc.sections[0].header.paragraphs)
        assert "Odd from three" not in first, first

    def pages(shown):
        assert len(shown) == 5, shown
        assert on_pages(shown, "Odd from three") == [3, 5], shown
        assert on_pages(shown, "Every page") == [1, 2, 4], shown


@case("header in columns", "«RHA1;All pages head»«CT0,3IN,3IN»Left one«CO2»Right one«CO1»",
      "Left again«PG»", "«RFO2;Odd foot»Second page«EC»")
@on_both_pdfs
class HeaderInColumns:
    def odt(doc, path):
        pass

    def docx(doc, path):
        pass

    def pages(shown):
        # CO1 starts a new row of columns, not a page: two pages.
        assert len(shown) == 2, shown
        assert on_pages(shown, "All pages head") == [1, 2], shown
        # The footer given on page 2 (even) is for odd pages only.
        assert on_pages(shown, "Odd foot") == [], shown
# ---- what a person sees: PDF pages, LibreOffice's text, EPUB paragraphs

def lo_text(odt_path):
    """LibreOffice's text of an ODT of the check (its conversion to text),
    one line a paragraph."""
    txt = Path(odt_path).parent.parent / "lo-txt" / (Path(odt_path).stem + ".txt")
    return txt.read_text(encoding="utf-8").lstrip("\ufeff").splitlines()


def pdf_lines(path):
    """The words of a PDF's first page by line, top to bottom: each line a
    list of (xMin, xMax, word), left to right."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", str(path), "-"],
                         capture_output=True, text=True, check=True).stdout
    lines = {}
    for m in re.finditer(r'<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" '
                         r'yMax="[0-9.]+">([^<]*)</word>', out):
        lines.setdefault(round(float(m.group(2))), []).append(
            (float(m.group(1)), float(m.group(3)), unescape(m.group(4))))
    return [sorted(words) for _, words in sorted(lines.items())]


def pdf_page_sizes(path):
    """Each page's (width, height) in inches."""
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", str(path)], capture_output=True,
                         text=True, check=True).stdout
    return [(float(w) / 72, float(h) / 72)
            for w, h in re.findall(r"(?m)^Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts", out)]


def libreoffice_pdf(path):
    """The PDF LibreOffice makes of a file it opens, beside it."""
    path = Path(path)
    out = path.parent / (path.stem + "-opened")
    with tempfile.TemporaryDirectory() as profile:
        subprocess.run(["soffice", f"-env:UserInstallation={Path(profile).as_uri()}", "--headless",
                        "--norestore", "--convert-to", "pdf", "--outdir", str(out), str(path)],
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    return out / (path.stem + ".pdf")


def on_character_grid(path, lines):
    """Each of `lines` (monospaced, no tabs) stands on the PDF's first page
    with every word at its own column: no space lost or gained, so that a
    box drawn with line characters stays a rectangle."""
    found = pdf_lines(path)
    rows = []
    for line in lines:
        words = line.split()
        row = next((r for r in found if [w for _, _, w in r] == words), None)
        assert row is not None, f"no line of the PDF reads {words}; lines: " + \
            repr([[w for _, _, w in r] for r in found])[:200]
        rows.append((line, row))
    widest = max(rows, key=lambda r: len(r[1][0][2]))[1][0]
    width = (widest[1] - widest[0]) / len(widest[2])
    left = min(row[0][0] - line.index(row[0][2]) * width for line, row in rows)
    for line, row in rows:
        column = 0
        for x0, x1, word in row:
            column = line.index(word, column)
            for got, want in ((x0, left + column * width), (x1, left + (column + len(word)) * width)):
                assert abs(got - want) < width / 4, \
                    f"{word!r} of {line!r} at {got:.1f}pt, not at column {column} ({want:.1f}pt)"
            column += len(word)


def epub_paragraphs(path):
    """The text of each paragraph of an EPUB as a reading system shows it:
    runs of spaces, tabs and line ends as one space, none at the ends, a
    no-break space as a space."""
    texts = []
    with zipfile.ZipFile(path) as z:
        for name in sorted(n for n in z.namelist() if "/sections/" in n and n.endswith(".xhtml")):
            for p in re.findall(r"<p\b[^>]*>(.*?)</p>", z.read(name).decode("utf-8"), re.S):
                text = unescape(re.sub(r"<[^>]+>", "", p))
                texts.append(re.sub(r"[ \t\r\n]+", " ", text).strip(" ").replace("\xa0", " "))
    return texts


def docx_spaces_preserved(path):
    """Every w:t whose text begins or ends with a space says to keep it
    (Word drops those spaces otherwise)."""
    from xml.etree import ElementTree
    root = ElementTree.fromstring(docx_part(path, "word/document.xml"))
    for t in root.iter(W + "t"):
        if t.text and t.text != t.text.strip(" "):
            assert t.get("{http://www.w3.org/XML/1998/namespace}space") == "preserve", t.text


# A box drawn with line characters and spaces, words with runs of spaces
# between them, leading spaces, spaces after a tab: in Courier New, one
# column a character.
BOX = ["┌──────────────────────┐",
       "│  PAPER AND BOARD     │",
       "│   --  two  --        │",
       "├─────────┬────────────┤",
       "│ 1001    │  Bond      │",
       "└─────────┴────────────┘"]
SPACED = BOX + ["   three leading spaces", "a  --  b   c"]
AFTER_TAB = "Tab\t  two spaces after a tab"


@case("spaces", "«UFCourier New»" + SPACED[0], *SPACED[1:], AFTER_TAB)
class Spaces:
    def odt(doc, path):
        assert lo_text(path) == SPACED + [AFTER_TAB], lo_text(path)

    def docx(doc, path):
        texts = [p.text for p in doc.paragraphs]
        assert texts == SPACED + [AFTER_TAB], texts
        docx_spaces_preserved(path)

    def pdf(path):
        on_character_grid(path, SPACED)

    def docx_pdf(path):
        on_character_grid(path, SPACED)

    def epub(path):
        texts = epub_paragraphs(path)
        assert texts[:len(SPACED)] == SPACED, texts
        # libepubgen shows a tab as spaces of its own.
        before, after = AFTER_TAB.split("\t")
        assert texts[len(SPACED)].startswith(before) and texts[len(SPACED)].endswith(after), texts
        # In a reading system without Courier New, a monospaced font all the same.
        with zipfile.ZipFile(path) as z:
            css = z.read("OEBPS/styles/stylesheet.css").decode("utf-8")
        families = re.findall(r"font-family: ([^;]*);", css)
        assert families and all(f == "'Courier New', monospace" for f in families), families


@case("page set-up on a line of its own", "«PW8.27IN»«PL11.69IN»«TP0.75IN»",
      "Portrait A4 page«PG»", "«PW11.69IN»«PL8.27IN»", "Landscape A4 page")
class PageSetupOnItsOwnLine:
    PAGES = [(8.27, 11.69), (11.69, 8.27)]

    def odt(doc, path):
        for text, (width, height) in zip(["Portrait A4", "Landscape A4"], PageSetupOnItsOwnLine.PAGES):
            props, _ = page_layout(doc, text)
            got = (inches(props["page-width"]), inches(props["page-height"]),
                   inches(props["margin-top"]))
            assert close(got[0], width) and close(got[1], height) and close(got[2], 0.75), (text, props)

    def docx(doc, path):
        got = [(emu_inches(s.page_width), emu_inches(s.page_height), emu_inches(s.top_margin))
               for s in doc.sections]
        assert len(got) == 2, got
        for (width, height, top), (w, h) in zip(got, PageSetupOnItsOwnLine.PAGES):
            assert close(width, w) and close(height, h) and close(top, 0.75), got

    def pdf(path):
        got = pdf_page_sizes(path)
        assert len(got) == 2 and all(close(a, b, 0.02) for page, want in zip(got, PageSetupOnItsOwnLine.PAGES)
                                     for a, b in zip(page, want)), got


# ---- documents the tool itself converts to DOCX or PDF (xyw docx, xyw
# pdf, which run LibreOffice): (document, command, options, check of the
# file written)

TOOL_CASES = {}
DATED = "Dated 3/5/24 and 5 March, 2024."


def tool_case(name, command, options, *paragraphs):
    def register(check):
        TOOL_CASES[name] = (document(*paragraphs), command, options, check)
        return check
    return register


@tool_case("a fixed date in DOCX", "docx", ["--date", "2024-03-05"],
           "Dated «DAm/d/yy» and «DAd Mmmm, yyyy».")
def fixed_date_in_docx(path):
    # Text: LibreOffice opens a locked DATE field of this picture (d MMMM,
    # yyyy) as the day of opening.
    xml = docx_part(path, "word/document.xml")
    assert "DATE" not in xml and "fldChar" not in xml, xml
    assert docx_paragraph(docx_load(path), "Dated").text == DATED
    # And so LibreOffice shows it, opening the DOCX.
    words = [w for line in pdf_lines(libreoffice_pdf(path)) for _, _, w in line]
    assert " ".join(words) == DATED, words


@tool_case("a live date in DOCX", "docx", [], "Dated «DAm/d/yy».")
def live_date_in_docx(path):
    assert re.search(r"<w:instrText[^>]*> ?DATE\b", docx_part(path, "word/document.xml"))


@tool_case("a fixed date in PDF", "pdf", ["--date", "2024-03-05"],
           "Dated «DAm/d/yy» and «DAd Mmmm, yyyy».")
def fixed_date_in_pdf(path):
    words = [w for line in pdf_lines(path) for _, _, w in line]
    assert " ".join(words) == DATED, words


def main() -> None:
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    documents = [(name, data) for name, (data, _) in CASES.items()]
    documents += [(name, data) for name, (data, *_) in TOOL_CASES.items()]
    for name, data in documents:
        (out / (name.replace(" ", "_") + ".xyw")).write_bytes(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
