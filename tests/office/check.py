#!/usr/bin/env python3
"""What LibreOffice makes of xyw's documents, for every example, fixture
and test document and for the cases of cases.py:

- LibreOffice opens each ODT that `xyw odt` writes and converts it to text,
  DOCX and PDF without error (one soffice run per target format, over all
  the files at once);
- the text LibreOffice sees equals the main text of `xyw text`, whitespace
  aside (page numbers, which LibreOffice's text export leaves out or shows
  as 0, and graphics' names are let through);
- each property case reads back right from the ODT (python3-odf) and from
  LibreOffice's DOCX (python3-docx), and the cases about pages show the
  right text on each page of the PDF of the ODT and of the DOCX
  (pdftotext);
- each EPUB that `xyw epub` writes: its content files parse as XHTML, its
  package lists them, its text equals `xyw text`'s, its notes link both
  ways;
- each case's PDF from the ODT and from LibreOffice's DOCX, where it has a
  check of them (words placed on the page, page sizes), and its EPUB;
- every EPUB passes EPUBCheck (Debian's epubcheck) without an error or a
  warning;
- the documents that `xyw docx` and `xyw pdf` write themselves, for what
  the tool decides about them (dates);
- every document the reader cannot read to its end, written with --salvage
  as ODT, EPUB, DOCX and PDF: exit 3, and the cut a paragraph of its own
  after what was read, as `xyw text --salvage` words it;
- page 1 of a few examples is rendered to PNG (pdftoppm) for people to see.

Usage: check.py --xyw PATH --work DIR [--pictures DIR]
Prints one line per failed check and ends with "office: N passed, M failed".
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from xml.etree import ElementTree

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))
import cases  # noqa: E402

DATE = "2024-03-05"
XHTML = "{http://www.w3.org/1999/xhtml}"
EPUB_NS = "{http://www.idpf.org/2007/ops}"
OPF = "{http://www.idpf.org/2007/opf}"
PICTURES = ["letter", "formatting", "notes", "fixtures-layout", "case-spaces",
            "fixtures-stationery", "fixtures-news"]
EPUBCHECK = Path("/usr/share/java/epubcheck.jar")


class Results:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, fn, *args):
        try:
            fn(*args)
            self.passed += 1
        except Exception as e:  # every failure is reported, then the next check runs
            self.failed += 1
            detail = str(e).splitlines()[0][:300] if str(e) else type(e).__name__
            print(f"FAIL {name}: {detail}")


def run(args, **kw):
    return subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True, **kw)


def soffice(target, files, outdir, profile):
    """One LibreOffice run converting every file; returns the seconds it took."""
    started = time.monotonic()
    outdir.mkdir(parents=True, exist_ok=True)
    r = run(["soffice", f"-env:UserInstallation={profile.as_uri()}", "--headless",
             "--norestore", "--nolockcheck", "--convert-to", target, "--outdir", str(outdir)]
            + [str(f) for f in files], timeout=900)
    if r.returncode != 0:
        print(f"soffice --convert-to {target}: exit {r.returncode}\n{r.stderr}")
    return time.monotonic() - started


# ---- the text a reader sees

def main_text(xyw_text):
    """The body of `xyw text`'s output: no header or footer block, no note section."""
    text = xyw_text
    if "--- body ---\n" in text:
        text = text.split("--- body ---\n", 1)[1]
    text = re.split(r"(?m)^--- (?:header|footer) \d+ \(", text)[0]
    m = re.search(r"(?m)^-{20}\n(?=\d+\.)", text)
    if m:
        text = text[: m.start()]
    return text


def text_pattern(body):
    """A pattern of the main text, whitespace out: a page number field
    ("#" in plain text) may show as anything short or nothing, a graphic
    ("[graphic NAME]") as its name or nothing, a note mark "[n]" as n."""
    parts = re.split(r"(\[\d+\]|#|\[graphic [^\]\n]*\])", body)
    out = []
    for i, part in enumerate(parts):
        if i % 2 == 0:
            out.append(re.escape(re.sub(r"\s+", "", part)))
        elif part == "#":
            out.append(r"[0-9A-Za-z#]*")
        elif part.startswith("[graphic "):
            out.append("(?:" + re.escape(re.sub(r"\s+", "", part[9:-1])) + ")?")
        else:
            out.append("(?:" + re.escape(part) + "|" + part[1:-1] + ")")
    return "".join(out)


def same_text(expected_body, seen, what):
    seen = re.sub(r"\s+", "", seen.lstrip("\ufeff"))
    if not re.fullmatch(text_pattern(expected_body), seen):
        want = re.sub(r"\s+", "", expected_body)
        k = next((i for i, (a, b) in enumerate(zip(want, seen)) if a != b), min(len(want), len(seen)))
        raise AssertionError(f"{what} differs near {k}: xyw {want[max(0, k - 30):k + 30]!r} / "
                             f"seen {seen[max(0, k - 30):k + 30]!r}")


# ---- EPUB

def check_epub(path, body):
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        assert names[0] == "mimetype", names
        assert z.getinfo("mimetype").compress_type == zipfile.ZIP_STORED
        assert z.read("mimetype") == b"application/epub+zip"
        container = ElementTree.fromstring(z.read("META-INF/container.xml"))
        rootfile = container.find(".//{urn:oasis:names:tc:opendocument:xmlns:container}rootfile")
        opf_name = rootfile.get("full-path")
        opf = ElementTree.fromstring(z.read(opf_name))
        base = opf_name.rsplit("/", 1)[0] + "/"
        manifest = {i.get("id"): i for i in opf.iter(OPF + "item")}
        listed = {base + i.get("href") for i in manifest.values()}
        content = [n for n in names if n.endswith(".xhtml")]
        for n in content:
            assert n in listed, f"{n} not in the package's manifest"
        for n in listed:
            assert n in names, f"the manifest lists {n}, which is missing"
        spine = [base + manifest[r.get("idref")].get("href") for r in opf.iter(OPF + "itemref")]
        text, ids, refs, backs = "", set(), [], []
        for n in content:
            root = ElementTree.fromstring(z.read(n))  # every content file parses as XML
            assert root.tag == XHTML + "html", f"{n}: root {root.tag}"
            for e in root.iter():
                if e.get("id"):
                    ids.add(e.get("id"))
        for n in spine:
            root = ElementTree.fromstring(z.read(n))
            body_el = root.find(XHTML + "body")
            for e in body_el.iter(XHTML + "a"):
                href = e.get("href", "")
                if e.get(EPUB_NS + "type") == "noteref":
                    refs.append(href)
                elif href.startswith("#"):
                    backs.append(href)
            text += visible_text(body_el)
        for href in refs + backs:
            assert href.startswith("#") and href[1:] in ids, f"link {href} goes nowhere"
        assert len(backs) >= len(refs), "a note does not link back to its mark"
    same_text(body, text, "EPUB text")


def visible_text(element):
    """Text of the body, notes (aside) left out."""
    out = []

    def walk(e):
        if e.tag == XHTML + "aside":
            if e.tail:
                out.append(e.tail)
            return
        if e.text:
            out.append(e.text)
        for c in e:
            walk(c)
        if e.tail:
            out.append(e.tail)

    walk(element)
    return "".join(out)


def epubcheck(books):
    """EPUBCheck's verdict on each book: {path: "" when it has no error and
    no warning, else its first message}. One Java run for all of them."""
    r = run(["java", "-cp", str(EPUBCHECK), str(HERE / "epub_check.java")] + [str(b) for b in books],
            timeout=900)
    verdicts, first = {}, {}
    for line in r.stdout.splitlines():
        book, _, said = line.rpartition(": ")
        if said == "ok" or re.fullmatch(r"\d+ errors, \d+ warnings", said):
            verdicts[book] = "" if said == "ok" else first.get(book, said)
        else:
            book, _, said = line.partition(": ")
            first.setdefault(book, said)
    missing = [str(b) for b in books if str(b) not in verdicts]
    for book in missing:
        verdicts[book] = f"no verdict (java exit {r.returncode}: {r.stderr.strip()[:200]})"
    return verdicts


# ---- what --salvage writes

CUT = "=== xyw: the document could not be read past this point: "


def collapsed(text):
    return re.sub(r"\s+", " ", text).strip()


def salvaged_text(fmt, path):
    """The paragraphs of a salvaged output, in order, as a reader of it sees them."""
    if fmt == "odt":
        from odf import text as T
        return [cases.odt_text(p) for p in cases.odt_load(path).getElementsByType(T.P)]
    if fmt == "docx":
        return [p.text for p in cases.docx_load(path).paragraphs]
    if fmt == "epub":
        with zipfile.ZipFile(path) as z:
            out = []
            for n in z.namelist():
                if n.endswith(".xhtml") and "sections/" in n:
                    root = ElementTree.fromstring(z.read(n))
                    out += ["".join(p.itertext()) for p in root.iter(XHTML + "p")]
            return out
    r = run(["pdftotext", str(path), "-"], check=True)
    return [collapsed(r.stdout)]


def check_salvage(xyw, work, damaged, results, pictures):
    """Every document the reader cannot read to its end, written with
    --salvage in each format (docx and pdf through the real LibreOffice):
    exit 3, each input "salvaged" in the manifest, and in each output what
    was read followed by the cut, a paragraph of its own that names the
    cause as xyw text --salvage does."""
    for fmt in ("odt", "epub", "docx", "pdf"):
        out, manifest = work / "salvage" / fmt, work / "salvage" / (fmt + ".jsonl")
        r = run([xyw, fmt, "--salvage", "--date", DATE, "-j", str(os.cpu_count() or 2), "-o",
                 str(out), "--manifest", str(manifest)] + [str(d) for d in damaged])

        def exit_and_manifest(r=r, manifest=manifest):
            assert r.returncode == 3, f"exit {r.returncode}: {r.stderr[-300:]}"
            for line in manifest.read_text().splitlines():
                entry = json.loads(line)
                assert entry["status"] == "salvaged", entry

        results.check(f"salvage {fmt}: exit 3, all salvaged", exit_and_manifest)
        for d in damaged:
            text = run([xyw, "text", "--salvage", "--date", DATE, str(d)]).stdout
            cut = next(line for line in text.splitlines() if line.startswith(CUT))

            def has_cut(fmt=fmt, d=d, cut=cut):
                paragraphs = salvaged_text(fmt, out / (d.stem + "." + fmt))
                if fmt == "pdf":
                    assert collapsed(cut) in paragraphs[0], f"no cut in {paragraphs[0][-300:]!r}"
                else:
                    assert cut in paragraphs, f"no paragraph {cut!r} in {paragraphs[-3:]!r}"

            results.check(f"{d.stem}: salvaged {fmt} shows the cut", has_cut)
    if pictures:
        Path(pictures).mkdir(parents=True, exist_ok=True)
        pdf = work / "salvage" / "pdf" / "salvaged-letter.pdf"
        results.check("salvaged-letter: page 1 as PNG", lambda: run(
            ["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", str(pdf),
             str(Path(pictures) / "salvaged-letter")], check=True))


# ---- the run

def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--xyw", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--pictures")
    a = ap.parse_args()
    work = Path(a.work).resolve()
    shutil.rmtree(work, ignore_errors=True)
    src = work / "src"
    src.mkdir(parents=True)
    results = Results()

    # Every shipped document, and the cases, under names that cannot meet.
    for group, directory in [("examples", ROOT / "examples"), ("fixtures", ROOT / "tests/fixtures"),
                             ("corpus", ROOT / "fuzz/corpus")]:
        for f in sorted(directory.glob("*.xyw")):
            stem = f.stem if group == "examples" else f"{group}-{f.stem}"
            shutil.copy(f, src / (stem + ".xyw"))
    for name, (data, _) in cases.CASES.items():
        (src / ("case-" + name.replace(" ", "_") + ".xyw")).write_bytes(data)
    docs = sorted(src.glob("*.xyw"))

    started = time.monotonic()
    for fmt in ("text", "odt", "epub"):
        run([a.xyw, fmt, "--date", DATE, "-j", str(os.cpu_count() or 2), "-o", str(work / fmt)]
            + [str(d) for d in docs])
    print(f"xyw text, odt, epub for {len(docs)} documents: {time.monotonic() - started:.1f}s")

    # Documents the reader cannot read give no ODT and no EPUB, as they
    # give no text.
    readable = [d for d in docs if (work / "text" / (d.stem + ".txt")).exists()]
    def made_when_readable(path, readable_doc):
        if path.exists() != readable_doc:
            raise AssertionError(f"{path.name} {'made' if path.exists() else 'missing'}")

    for d in docs:
        for fmt, ext in (("odt", ".odt"), ("epub", ".epub")):
            results.check(f"{d.stem}: {fmt} exactly when text", made_when_readable,
                          work / fmt / (d.stem + ext), d in readable)

    odts = [work / "odt" / (d.stem + ".odt") for d in readable]
    profile = work / "profile"
    timings = {}
    for target, outdir in (("txt:Text", "lo-txt"), ("docx", "lo-docx"), ("pdf", "lo-pdf")):
        timings[target] = soffice(target, odts, work / outdir, profile)
    print("LibreOffice: " + ", ".join(f"{t} {s:.1f}s" for t, s in timings.items())
          + f" for {len(odts)} documents")

    for d in readable:
        stem = d.stem
        body = main_text((work / "text" / (stem + ".txt")).read_text(encoding="utf-8"))

        def converted(stem=stem):
            for outdir, ext in (("lo-txt", ".txt"), ("lo-docx", ".docx"), ("lo-pdf", ".pdf")):
                p = work / outdir / (stem + ext)
                assert p.exists() and p.stat().st_size > 0, f"LibreOffice made no {ext}"
            assert (work / "lo-pdf" / (stem + ".pdf")).read_bytes().startswith(b"%PDF-")

        results.check(f"{stem}: LibreOffice converts it to text, DOCX and PDF", converted)
        lo_txt = work / "lo-txt" / (stem + ".txt")
        if lo_txt.exists():
            results.check(f"{stem}: LibreOffice's text is xyw text's", same_text, body,
                          lo_txt.read_text(encoding="utf-8", errors="replace"), "LibreOffice text")
        results.check(f"{stem}: EPUB", check_epub, work / "epub" / (stem + ".epub"), body)

    books = [work / "epub" / (d.stem + ".epub") for d in readable]
    started = time.monotonic()
    verdicts = epubcheck(books)
    print(f"EPUBCheck: {time.monotonic() - started:.1f}s for {len(books)} books")
    for book in books:
        def clean(book=book):
            if verdicts[str(book)]:
                raise AssertionError(verdicts[str(book)])
        results.check(f"{book.stem}: EPUBCheck finds nothing", clean)

    def stem_of(name):
        return "case-" + name.replace(" ", "_")

    # LibreOffice's PDF of its own DOCX, for the cases that look at it.
    docx_pdf = [work / "lo-docx" / (stem_of(n) + ".docx") for n, (_, c) in cases.CASES.items()
                if hasattr(c, "docx_pdf")]
    soffice("pdf", docx_pdf, work / "lo-docx-pdf", profile)

    for name, (_, checks) in cases.CASES.items():
        stem = stem_of(name)
        odt = work / "odt" / (stem + ".odt")
        docx = work / "lo-docx" / (stem + ".docx")
        results.check(f"{name}: ODT", lambda o=odt, c=checks: c.odt(cases.odt_load(o), o))
        results.check(f"{name}: DOCX", lambda p=docx, c=checks: c.docx(cases.docx_load(p), p))
        for hook, what, path in (("pdf", "PDF of the ODT", work / "lo-pdf" / (stem + ".pdf")),
                                 ("docx_pdf", "PDF of the DOCX", work / "lo-docx-pdf" / (stem + ".pdf")),
                                 ("epub", "EPUB", work / "epub" / (stem + ".epub"))):
            if hasattr(checks, hook):
                results.check(f"{name}: {what}", getattr(checks, hook), path)

    # What xyw docx and xyw pdf write, LibreOffice run by the tool.
    tool = work / "tool"
    tool.mkdir()
    def convert(name, data, command, options):
        src = tool / (stem_of(name) + ".xyw")
        src.write_bytes(data)
        out = tool / (stem_of(name) + "." + command)
        r = run([a.xyw, command, *options, "-o", str(out), str(src)], timeout=900)
        return out, r
    with ThreadPoolExecutor() as pool:
        made = {name: pool.submit(convert, name, data, command, options)
                for name, (data, command, options, _) in cases.TOOL_CASES.items()}
    for name, (_, command, options, check) in cases.TOOL_CASES.items():
        out, r = made[name].result()
        def tool_check(out=out, r=r, check=check):
            assert r.returncode == 0, r.stderr
            check(out)
        results.check(f"{name}: xyw {command} {' '.join(options)}".rstrip(), tool_check)

    damaged = [d for d in docs if d not in readable]
    letter = src / "salvaged-letter.xyw"
    letter.write_bytes(b"Dear Sir,\r\n\r\nThank you for \xaeMDBO\xafthe letter\xaeMDNM\xaf of "
                       b"March.\r\n\xaePW1XX\xafWhat is never read.\r\n\x1a")
    check_salvage(a.xyw, work, damaged + [letter], results, a.pictures)

    if a.pictures:
        pictures = Path(a.pictures)
        pictures.mkdir(parents=True, exist_ok=True)
        for stem in PICTURES:
            pdf = work / "lo-pdf" / (stem + ".pdf")
            results.check(f"{stem}: page 1 as PNG", lambda p=pdf, s=stem: run(
                ["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", str(p),
                 str(pictures / s)], check=True))

    print(f"office: {results.passed} passed, {results.failed} failed")
    return 1 if results.failed else 0


if __name__ == "__main__":
    sys.exit(main())
