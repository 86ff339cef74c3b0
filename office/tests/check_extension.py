#!/usr/bin/env python3
"""LibreOffice with the extension installed, as a user meets it:

- `unopkg add` installs xywreader.oxt into a private profile;
- `soffice --convert-to odt, docx, pdf and txt` opens every example,
  fixture, corpus document and case of tests/office/cases.py by itself,
  named .xyw, .XYW and without an extension, and some named .txt and
  .doc: each converts; the text LibreOffice sees equals the main text of
  `xyw text` (as tests/office/check.py compares it for `xyw odt`); a
  damaged document opens as far as it can be read and ends with the bold
  paragraph that marks the cut;
- each case's properties read back from LibreOffice's ODT (python3-odf)
  and DOCX (python3-docx), found by detection and, with its date fixed,
  through the filter named with --infilter and its options;
- graphics beside a document are embedded;
- a plain text file named .xyw opens as text, an empty one too, an ODT
  named .xyw as the ODT it is, and a binary one gives LibreOffice's usual
  error; wrong filter options fail
  the load with one line that says why; `soffice --cat` prints a document;
- page 1 of two documents is rendered to PNG (pdftoppm) for people.

LibreOffice refuses `unopkg add` by root without --shared, so as root the
office runs as the unprivileged user 65534, in a work folder it owns (one
of its own in /tmp when a folder above --work is closed to others).

Documents in which the content check finds no XyWrite commands (plain
text, as some corpus documents are) are no match for the detection: they
open in LibreOffice's text filter, and are held to that.

Usage: check_extension.py --oxt PATH --xyw PATH --work DIR [--pictures DIR]
Prints one line per failed check and ends with "extension: N passed, M failed".
"""
import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "office"))
import cases  # noqa: E402
from check import Results, main_text, same_text  # noqa: E402  (tests/office/check.py)

DATE = "2024-03-05"
MARK = "=== xyw: the document could not be read past this point: "
# The names each document is given: (folder, suffix).
NAMINGS = [("xyw", ".xyw"), ("upper", ".XYW"), ("bare", "")]
# Documents also given names that another type claims first.
OTHER_NAMES = [("letter", ".txt"), ("formatting", ".TXT"), ("notes", ".doc")]
# Cases whose checks need the date fixed (--infilter with date=).
FIXED_DATE_CASES = {"fields"}
PICTURES = ["formatting", "fixtures-graphics"]
NOBODY = 65534


def png(width, height, rgb):
    """A small PNG of one colour."""
    raw = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class Office:
    """soffice and unopkg with a private profile, as a user runs them."""

    def __init__(self, work):
        self.work = work
        self.profile = work / "profile"
        self.home = work / "home"
        self.home.mkdir()
        self.as_user = []
        if os.geteuid() == 0:
            self.as_user = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]

    def hand_over(self):
        """The work folder belongs to the user the office runs as."""
        if self.as_user:
            for path in [self.work, *self.work.rglob("*")]:
                os.chown(path, NOBODY, NOBODY, follow_symlinks=False)

    def run(self, args, timeout=600):
        env = {"HOME": str(self.home), "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
               "LANG": "C.UTF-8"}
        return subprocess.run(self.as_user + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()]
                              + args, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=timeout)

    def env(self):
        return f"-env:UserInstallation={self.profile.as_uri()}"

    def unopkg(self, *args):
        return self.run(["unopkg", *args, self.env()])

    def soffice(self, *args):
        return self.run(["soffice", self.env(), "--headless", "--norestore", "--nolockcheck", *args])

    def convert(self, target, files, outdir, infilter=None):
        outdir.mkdir(parents=True, exist_ok=True)
        self.hand_over()
        extra = [f"--infilter={infilter}"] if infilter else []
        return self.soffice(*extra, "--convert-to", target, "--outdir", str(outdir),
                            *[str(f) for f in files])


def run(args, **kw):
    return subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True, **kw)


def lo_text(path):
    return path.read_text(encoding="utf-8", errors="replace").lstrip("\ufeff")


def squeeze(text):
    return re.sub(r"\s+", "", text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--oxt", required=True)
    ap.add_argument("--xyw", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--pictures")
    a = ap.parse_args()
    work = Path(a.work).resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    # The user the office runs as must reach the work folder; where a folder
    # above it is closed to others, the work goes to a folder of its own.
    passed_on = None
    if os.geteuid() == 0 and not all(p.stat().st_mode & 0o001 for p in work.parents):
        passed_on = Path(tempfile.mkdtemp(prefix="xyw-extension-"))
        passed_on.chmod(0o755)
        print(f"{work} is closed to user {NOBODY}: working in {passed_on}")
        work = passed_on
    results = Results()
    office = Office(work)
    started = time.monotonic()

    # ---- the documents, under each of their names
    src = work / "src"
    src.mkdir()
    docs = {}
    for group, directory in [("examples", ROOT / "examples"), ("fixtures", ROOT / "tests/fixtures"),
                             ("corpus", ROOT / "fuzz/corpus")]:
        for f in sorted(directory.glob("*.xyw")):
            docs[f.stem if group == "examples" else f"{group}-{f.stem}"] = f.read_bytes()
    for name, (data, _) in cases.CASES.items():
        docs["case-" + name.replace(" ", "_")] = data
    for folder, suffix in NAMINGS:
        (src / folder).mkdir()
        for stem, data in docs.items():
            (src / folder / (stem + suffix)).write_bytes(data)
    # The graphic the graphics fixture names, beside it in every folder.
    for folder, _ in NAMINGS:
        (src / folder / "picture.png").write_bytes(png(40, 20, (200, 30, 30)))
    (src / "other").mkdir()
    for stem, suffix in OTHER_NAMES:
        (src / "other" / (stem + suffix)).write_bytes(docs[stem])
    (src / "text").mkdir()
    plain = "Just some plain text, as a text editor writes it.\nA second line.\n"
    (src / "text" / "plain.xyw").write_text(plain)
    (src / "text" / "empty.xyw").write_bytes(b"")
    (src / "broken").mkdir()
    (src / "broken" / "binary.xyw").write_bytes(bytes(range(256)) * 64)
    shutil.copy(a.oxt, work / "xywreader.oxt")

    # ---- what the tool says the documents hold
    xyw_docs = [src / "xyw" / (stem + ".xyw") for stem in docs]
    # Live date fields show the day LibreOffice opens the document: the text
    # is made for today, and again for the day the conversions end on when a
    # midnight falls between (bodies()).
    first_day = datetime.date.today()
    for out, extra in (("text", ["--date", first_day.isoformat()]), ("text-dated", ["--date", DATE]),
                       ("salvaged", ["--salvage"])):
        run([a.xyw, "text", *extra, "-j", str(os.cpu_count() or 2), "-o", str(work / out)]
            + [str(d) for d in xyw_docs])
    readable = {stem for stem in docs if (work / "text" / (stem + ".txt")).exists()}

    def bodies(stem):
        """xyw text's main text of a document, for each day LibreOffice may have shown."""
        found = [main_text((work / "text" / (stem + ".txt")).read_text(encoding="utf-8"))]
        today = datetime.date.today()
        if today != first_day:
            later = work / ("text-" + today.isoformat())
            if not later.exists():
                run([a.xyw, "text", "--date", today.isoformat(), "-j", str(os.cpu_count() or 2),
                     "-o", str(later)] + [str(d) for d in xyw_docs])
            found.append(main_text((later / (stem + ".txt")).read_text(encoding="utf-8")))
        return found
    # What the extension takes: documents that the content check finds
    # XyWrite in with good confidence; the rest is LibreOffice's text.
    probe = run([a.xyw, "probe", *[str(d) for d in xyw_docs]]).stdout
    as_text = {Path(line.split(": ", 1)[0]).stem for line in probe.splitlines()
               if re.search(r": [a-z ]+, (weak|no) confidence", line)}
    damaged = set(docs) - readable - as_text

    # ---- installed as a user installs it
    office.hand_over()
    r = office.unopkg("add", "-s", str(work / "xywreader.oxt"))

    def installed():
        assert r.returncode == 0, f"unopkg add: exit {r.returncode}: {r.stderr.strip()}"
        listed = office.unopkg("list").stdout
        assert "Identifier: org.xywreader.office" in listed, listed
        assert "is registered: yes" in listed, listed

    results.check("unopkg add installs xywreader.oxt", installed)

    # ---- every document opened by LibreOffice itself, under every name
    targets = [("odt", "odt"), ("docx", "docx"), ("pdf", "pdf"), ("txt", "txt:Text (encoded):UTF8")]
    timings = {}
    for folder, suffix in NAMINGS:
        files = sorted((src / folder).glob("*" + suffix)) if suffix else \
            sorted(f for f in (src / folder).iterdir() if f.suffix == "")
        for ext, target in targets:
            t = time.monotonic()
            conv = office.convert(target, files, work / f"lo-{folder}" / ext)
            timings[f"{folder} {ext}"] = time.monotonic() - t
            if conv.returncode != 0:
                print(f"soffice --convert-to {target} ({folder}): exit {conv.returncode}\n{conv.stderr}")

    for folder, suffix in NAMINGS:
        out = work / f"lo-{folder}"
        for stem in docs:
            shown = f"{stem}{suffix or ' (no extension)'}"

            def converted(stem=stem, out=out):
                for ext in ("odt", "docx", "pdf", "txt"):
                    p = out / ext / (stem + "." + ext)
                    assert p.exists() and p.stat().st_size > 0, f"LibreOffice made no .{ext}"
                assert (out / "pdf" / (stem + ".pdf")).read_bytes().startswith(b"%PDF-")
                with zipfile.ZipFile(out / "odt" / (stem + ".odt")) as z:
                    assert z.read("mimetype") == b"application/vnd.oasis.opendocument.text"

            results.check(f"{shown}: LibreOffice converts it to ODT, DOCX, PDF and text", converted)
            txt = out / "txt" / (stem + ".txt")
            if not txt.exists():
                continue
            if stem in as_text:
                results.check(f"{shown}: opens as plain text (no XyWrite commands to go by)",
                              plain_text, docs[stem], lo_text(txt))
            elif stem in readable:
                results.check(f"{shown}: LibreOffice's text is xyw text's", same_as_one,
                              bodies(stem), lo_text(txt), "LibreOffice text")
            else:
                results.check(f"{shown}: opens as far as it can be read", cut_at_end, lo_text(txt),
                              (work / "salvaged" / (stem + ".txt")))

    # The paragraph at the cut is bold, in the ODT LibreOffice writes.
    for stem in sorted(damaged):
        results.check(f"{stem}: the cut is marked in bold", cut_in_bold,
                      work / "lo-xyw" / "odt" / (stem + ".odt"))

    # ---- other names: another type's extension, no type's
    conv = office.convert("txt:Text (encoded):UTF8", sorted((src / "other").iterdir()),
                          work / "lo-other")
    for stem, suffix in OTHER_NAMES:
        txt = work / "lo-other" / (stem + ".txt")
        results.check(f"{stem}{suffix}: recognised by its content", lambda t=txt, b=bodies(stem):
                      same_as_one(b, lo_text(t) if t.exists() else "(no text made)",
                                  "LibreOffice text"))

    # ---- the properties of each case, by detection and by the filter's name
    case_files = sorted((src / "xyw").glob("case-*.xyw"))
    for ext, target in targets[:2] + targets[3:]:
        office.convert(target, case_files, work / "lo-dated" / ext, infilter=f"XyWrite:date={DATE}")
    # The PDF of LibreOffice's DOCX, for the cases that look at it.
    docx_pdf = [work / "lo-xyw" / "docx" / ("case-" + n.replace(" ", "_") + ".docx")
                for n, (_, c) in cases.CASES.items() if hasattr(c, "docx_pdf")]
    office.convert("pdf", docx_pdf, work / "lo-xyw" / "docx-pdf")
    for name, (_, checks) in cases.CASES.items():
        stem = "case-" + name.replace(" ", "_")
        for how, out in (("detected", work / "lo-xyw"), ("--infilter", work / "lo-dated")):
            if how == "detected" and name in FIXED_DATE_CASES:
                continue
            odt, docx = out / "odt" / (stem + ".odt"), out / "docx" / (stem + ".docx")
            read = work / f"read-{how.strip('-')}"

            def odt_check(o=odt, c=checks, out=out, read=read):
                # Beside the ODT, LibreOffice's text of it, where the checks look.
                (read / "odt").mkdir(parents=True, exist_ok=True)
                (read / "lo-txt").mkdir(exist_ok=True)
                txt = out / "txt" / (o.stem + ".txt")
                if txt.exists():
                    shutil.copy(txt, read / "lo-txt" / txt.name)
                copy = as_written_by_xyw(o, read / "odt" / o.name)
                c.odt(cases.odt_load(copy), copy)

            results.check(f"{name} ({how}): ODT", odt_check)
            results.check(f"{name} ({how}): DOCX",
                          lambda p=docx, c=checks: c.docx(cases.docx_load(p), p))
            if how != "detected":
                continue
            for hook, what, path in (("pdf", "PDF", out / "pdf" / (stem + ".pdf")),
                                     ("docx_pdf", "PDF of the DOCX",
                                      out / "docx-pdf" / (stem + ".pdf"))):
                if hasattr(checks, hook):
                    results.check(f"{name} ({how}): {what}", getattr(checks, hook), path)
    results.check("fields (detected): a live date field", live_date,
                  work / "lo-xyw" / "odt" / "case-fields.odt")

    # ---- graphics beside the document
    results.check("fixtures-graphics: the graphic beside it is embedded", embedded_graphic,
                  work / "lo-xyw" / "odt" / "fixtures-graphics.odt")

    # ---- what is not a XyWrite document
    conv = office.convert("txt:Text (encoded):UTF8", sorted((src / "text").iterdir()),
                          work / "lo-text")

    def as_text():
        got = lo_text(work / "lo-text" / "plain.txt")
        assert squeeze(got) == squeeze(plain), got
        assert (work / "lo-text" / "empty.txt").exists(), "the empty file gave nothing"

    results.check("plain text named .xyw opens as text", as_text)

    conv = office.convert("odt", [src / "broken" / "binary.xyw"], work / "lo-broken")

    def refused():
        assert conv.returncode >= 0, f"soffice died of signal {-conv.returncode}"
        assert "Error: source file could not be loaded" in conv.stderr, conv.stderr
        assert not (work / "lo-broken" / "binary.odt").exists(), "a binary file was converted"

    results.check("a binary file named .xyw gives LibreOffice's error", refused)

    # Another word processor's document named .xyw is that document.
    (src / "misnamed").mkdir()
    shutil.copy(work / "lo-xyw" / "odt" / "letter.odt", src / "misnamed" / "letter.xyw")
    office.convert("txt:Text (encoded):UTF8", [src / "misnamed" / "letter.xyw"], work / "lo-misnamed")
    results.check("an ODT named .xyw opens as the ODT it is", lambda: same_as_one(
        bodies("letter"), lo_text(work / "lo-misnamed" / "letter.txt"), "LibreOffice text"))

    conv = office.convert("odt", [src / "xyw" / "letter.xyw"], work / "lo-options",
                          infilter="XyWrite:colour=red")

    def wrong_options():
        assert "xywreader: " in conv.stderr and "unknown option \"colour=red\"" in conv.stderr, \
            conv.stderr
        assert "Error: source file could not be loaded" in conv.stderr, conv.stderr
        assert not (work / "lo-options" / "letter.odt").exists()

    results.check("wrong filter options fail the load and say why", wrong_options)

    cat = office.soffice("--cat", str(src / "xyw" / "letter.xyw"))
    results.check("soffice --cat prints the letter", same_as_one, bodies("letter"), cat.stdout,
                  "soffice --cat")

    if a.pictures:
        pictures = Path(a.pictures)
        pictures.mkdir(parents=True, exist_ok=True)
        for stem in PICTURES:
            pdf = work / "lo-xyw" / "pdf" / (stem + ".pdf")
            results.check(f"{stem}: page 1 as PNG", lambda p=pdf, s=stem: run(
                ["pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", str(p),
                 str(pictures / ("extension-" + s))], check=True))

    print(f"{len(docs)} documents under {len(NAMINGS)} names; LibreOffice: "
          + ", ".join(f"{k} {v:.1f}s" for k, v in timings.items())
          + f"; {time.monotonic() - started:.0f}s in all")
    if passed_on is not None:
        shutil.rmtree(passed_on, ignore_errors=True)
    print(f"extension: {results.passed} passed, {results.failed} failed")
    return 1 if results.failed else 0


def plain_text(data, seen):
    """What LibreOffice's text filter shows of the file: every letter and
    digit of it, in order (the other bytes are code page 437, which the
    filter does not read as such)."""
    want = re.sub(r"[^A-Za-z0-9]", "", data.decode("latin-1"))
    got = re.sub(r"[^A-Za-z0-9]", "", seen)
    assert want == got, f"file {want[:60]!r} / seen {got[:60]!r}"


def cut_at_end(seen, salvaged_path):
    """The text ends with the paragraph at the cut; what comes before it is
    what `xyw text --salvage` read, or the first part of it."""
    lines = [line for line in seen.splitlines() if line.strip()]
    assert lines and lines[-1].startswith(MARK) and lines[-1].endswith(" ==="), lines[-1:]
    before = squeeze("\n".join(lines[:-1]))
    assert salvaged_path.exists(), "xyw text --salvage wrote nothing"
    salvaged = salvaged_path.read_text(encoding="utf-8")
    salvaged = squeeze(main_text(salvaged.split(MARK, 1)[0]))
    assert salvaged.startswith(before), f"LibreOffice {before[:80]!r} / xyw {salvaged[:80]!r}"


def cut_in_bold(odt):
    """One paragraph marks the cut, in bold (its span's, or the whole
    paragraph's, as LibreOffice writes it)."""
    from odf import text as T
    doc = cases.odt_load(odt)
    marks = [p for p in doc.getElementsByType(T.P) if MARK.strip() in cases.odt_text(p)]
    assert len(marks) == 1, f"{len(marks)} paragraphs mark the cut"
    spans = [sp for sp in marks[0].getElementsByType(T.Span) if MARK.strip() in cases.odt_text(sp)]
    holder = spans[0] if spans else marks[0]
    weight = cases.attrs_of_style(doc, holder, "text-properties").get("font-weight")
    assert weight == "bold", weight


def as_written_by_xyw(odt, out):
    """A copy of LibreOffice's ODT in the terms the ODT checks read: a left
    alignment as "left" (LibreOffice writes "start"), columns that share a
    style each written out (LibreOffice writes one with a repeat count)."""
    def column(m):
        attributes = re.sub(r'\s*table:number-columns-repeated="\d+"', "", m.group(1))
        return f"<table:table-column{attributes}/>" * int(m.group(2))

    with zipfile.ZipFile(odt) as z, zipfile.ZipFile(out, "w") as copy:
        for item in z.infolist():
            data = z.read(item)
            if item.filename in ("content.xml", "styles.xml"):
                xml = data.decode("utf-8").replace('fo:text-align="start"', 'fo:text-align="left"')
                xml = re.sub(r'<table:table-column((?:(?!/>)[^>])*?table:number-columns-repeated='
                             r'"(\d+)"[^>]*?)/>', column, xml)
                data = xml.encode("utf-8")
            copy.writestr(item, data)
    return out


def same_as_one(bodies, text, label):
    """same_text against the first body; the others (the next day's) may stand in."""
    try:
        same_text(bodies[0], text, label)
    except AssertionError:
        for body in bodies[1:]:
            try:
                return same_text(body, text, label)
            except AssertionError:
                pass
        raise


def live_date(odt):
    from odf import text as T
    date = cases.odt_load(odt).getElementsByType(T.Date)[0]
    assert date.getAttribute("fixed") != "true", "the date is fixed"


def embedded_graphic(odt):
    with zipfile.ZipFile(odt) as z:
        pictures = [n for n in z.namelist() if n.startswith("Pictures/")]
        content = z.read("content.xml").decode("utf-8")
    assert len(pictures) == 1, pictures
    assert f'xlink:href="{pictures[0]}"' in content, "no image refers to the picture"
    # The graphics that are not there show their names.
    assert "MISSING.PNG" in content and "CHART.PCX" in content


if __name__ == "__main__":
    sys.exit(main())
