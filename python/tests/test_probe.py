"""probe() and is_document() tell what a file is as xyw probe does."""
import pytest

import xywreader
from conftest import DOCUMENTS, document, shipped

FILES = {
    "memo.xyw": document("«LM1IN»A memo"),
    "notes.txt": b"Plain text\r\nwithout commands\r\n",
    "empty": b"",
    "TOOL.EXE": b"MZ\x90\x00\x03\x00\x00\x00" + bytes(200),
    "old.zip": b"PK\x03\x04" + bytes(60),
    "picture.png": b"\x89PNG\r\n\x1a\n" + bytes(40),
}


@pytest.mark.parametrize("name", list(FILES) + [p.name for p in DOCUMENTS[:3]])
def test_probe_tells_what_xyw_probe_tells(xyw, tmp_path, name):
    path = tmp_path / name
    if name in FILES:
        path.write_bytes(FILES[name])
    else:
        path.write_bytes(shipped(name).read_bytes())
    (theirs,) = xyw.json_lines("probe", "--json", path)
    del theirs["file"]
    ours = xywreader.probe(path)
    assert vars(ours) == theirs
    assert xywreader.is_document(path) == theirs["document"]
