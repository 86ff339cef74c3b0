"""text() and html() give what xyw text and xyw html write, byte for byte,
and fail, warn and salvage as the tool does."""
import datetime
import os
import threading
import warnings

import pytest

import xywreader
from conftest import DAMAGED, DOCUMENTS, document, error_line, shipped

# Options of the module and the tool's arguments that mean the same.
OPTIONS = [
    pytest.param({"date": "2024-03-05"}, ["--date", "2024-03-05"], id="date"),
    pytest.param({"date": datetime.date(2024, 3, 5)}, ["--date", "2024-03-05"], id="date-object"),
    pytest.param({"date": "mtime"}, ["--date=mtime"], id="mtime"),
    pytest.param({}, [], id="today"),
]


@pytest.mark.parametrize("path", DOCUMENTS, ids=lambda p: p.name)
@pytest.mark.parametrize("options, args", OPTIONS)
@pytest.mark.parametrize("form", ["text", "html"])
def test_output_is_the_tools(xyw, path, options, args, form):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", xywreader.ConversionWarning)
        ours = getattr(xywreader, form)(path, **options)
    status, theirs, _ = xyw(form, *args, path)
    assert status == 0
    assert ours.encode("utf-8") == theirs


@pytest.mark.parametrize("path", DOCUMENTS, ids=lambda p: p.name)
def test_placeholders_are_the_tools(xyw, path):
    ours = xywreader.text(path, placeholders=True)
    assert ours.encode() == xyw("text", "--placeholders", path)[1]


def test_graphics_are_shown_from_the_pages_folder(xyw, tmp_path):
    # A picture beside the page is shown; the missing one is a box.
    source = shipped("graphics.xyw")
    (tmp_path / "PICTURE.PNG").write_bytes(b"\x89PNG\r\n\x1a\n")
    assert xyw("html", "--date", "2024-03-05", source, "-o", tmp_path / "graphics.html")[0] == 0
    page = xywreader.html(source, date="2024-03-05", directory=tmp_path)
    assert page == (tmp_path / "graphics.html").read_text("utf-8")
    assert page != xywreader.html(source, date="2024-03-05")
    assert page.count('src="PICTURE.PNG"') == 1


def test_the_title_is_the_files_name_unless_given(tmp_path):
    path = tmp_path / "memo.xyw"
    path.write_bytes(document("Hello"))
    assert "<title>memo.xyw</title>" in xywreader.html(path)
    assert "<title>Minutes &amp; more</title>" in xywreader.html(path, title="Minutes & more")


def test_what_the_page_had_to_change_is_a_warning(xyw):
    path = shipped("geometry.xyw")
    with pytest.warns(xywreader.ConversionWarning) as caught:
        xywreader.html(path)
    _, _, stderr = xyw("html", path)
    assert [str(w.message) for w in caught] == [error_line(stderr).replace(": warning: ", ": ", 1)]


@pytest.mark.parametrize("form", ["text", "html"])
def test_a_damaged_document_raises_what_xyw_says(xyw, tmp_path, form):
    path = tmp_path / "bad.xyw"
    path.write_bytes(DAMAGED)
    with pytest.raises(xywreader.ReadError) as raised:
        getattr(xywreader, form)(path)
    status, out, stderr = xyw(form, path)
    assert (status, out) == (1, b"")
    error = raised.value
    assert str(error) == error_line(stderr)
    assert str(error) == f"{path}: unknown unit in PW at byte 18 (main text)"
    assert (error.path, error.kind, error.offset, error.mnemonic) == (
        str(path), "unknown unit", 18, "PW"
    )
    assert error.section == xywreader.MAIN and 0 <= error.percent < 100
    assert isinstance(error, xywreader.Error)


@pytest.mark.parametrize("form", ["text", "html"])
def test_salvage_writes_what_was_read_as_xyw_does(xyw, tmp_path, form):
    path = tmp_path / "bad.xyw"
    path.write_bytes(DAMAGED)
    with pytest.warns(xywreader.SalvageWarning) as caught:
        ours = getattr(xywreader, form)(path, salvage=True, date="2024-03-05")
    status, theirs, stderr = xyw(form, "--salvage", "--date", "2024-03-05", path)
    assert status == 3
    assert ours.encode() == theirs
    assert "could not be read past this point" in ours
    (warning,) = caught
    assert str(warning.message) + " (--salvage)" == error_line(stderr)
    assert isinstance(warning.message.error, xywreader.ReadError)
    assert warning.message.error.mnemonic == "PW"


def test_files_that_cannot_be_read_raise_oserror(tmp_path):
    # As open() raises them: the file name as a str.
    missing, folder = tmp_path / "missing.xyw", tmp_path / "folder"
    folder.mkdir()
    cases = [(missing, FileNotFoundError), (folder, IsADirectoryError)]
    calls = [
        xywreader.text,
        xywreader.html,
        xywreader.read,
        lambda p: list(xywreader.tokens(p)),
        xywreader.probe,
    ]
    for path, error in cases:
        for call in calls:
            with pytest.raises(error) as raised:
                call(path)
            assert raised.value.filename == str(path)


def test_a_file_that_is_no_document_is_refused_unless_asked(xyw, tmp_path):
    program = tmp_path / "TOOL.EXE"
    program.write_bytes(b"MZ\x90\x00\x03\x00\x00\x00" + bytes(200))
    calls = [xywreader.text, xywreader.html, xywreader.read, lambda p: list(xywreader.tokens(p))]
    for call in calls:
        with pytest.raises(xywreader.NotADocumentError) as raised:
            call(program)
        assert raised.value.content == "program"
        assert str(raised.value).startswith(f"{program}: not a document (")
    # As xyw --all does.
    assert xywreader.text(program, check=False).encode() == xyw("text", "--all", program)[1]


def test_paths_of_every_kind(tmp_path):
    path = tmp_path / "caf\u00e9.xyw"
    path.write_bytes(document("Hello"))
    given = [path, str(path), os.fsencode(path)]
    assert len({xywreader.text(p) for p in given}) == 1
    (tmp_path / "bad.xyw").write_bytes(DAMAGED)
    for p in [tmp_path / "bad.xyw", str(tmp_path / "bad.xyw"), os.fsencode(tmp_path / "bad.xyw")]:
        with pytest.raises(xywreader.ReadError) as raised:
            xywreader.text(p)
        assert raised.value.path == os.fspath(p)
        assert str(raised.value).startswith(os.fsdecode(p) + ": ")
    with pytest.raises(TypeError):
        xywreader.text(42)


def test_a_pipe_reads_as_the_file(tmp_path):
    source = DOCUMENTS[0]
    fifo = tmp_path / "pipe"
    os.mkfifo(fifo)
    writer = threading.Thread(target=lambda: fifo.write_bytes(source.read_bytes()))
    writer.start()
    try:
        ours = xywreader.text(fifo, date="2024-03-05")
    finally:
        writer.join()
    assert ours == xywreader.text(source, date="2024-03-05")


def test_a_bad_date_is_a_value_error(tmp_path):
    path = tmp_path / "a.xyw"
    path.write_bytes(document("Hello"))
    for date in ["2024-02-30", "yesterday"]:
        with pytest.raises(ValueError, match="not a date of the form YYYY-MM-DD"):
            xywreader.text(path, date=date)
    with pytest.raises(TypeError):
        xywreader.text(path, date=20240305)
