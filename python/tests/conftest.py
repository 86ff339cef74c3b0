"""What the tests of the Python module share: the documents every test reads
(the shipped examples and the conversion tests' fixtures), small documents
written on the spot, and the xyw tool that the module must agree with.

The tool is $XYW_TOOL, or the xyw on the path; the tests that compare with
it are skipped when there is none (CI and ctest always name one).
"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import xywreader

ROOT = Path(__file__).resolve().parents[2]
# The project's one writer of documents: "«" and "»" stand for the command
# delimiters, text is code page 437, paragraphs end with CR LF, then 0x1A.
sys.path.insert(0, str(ROOT / "scripts"))
from xywdoc import document  # noqa: E402

DOCUMENTS = sorted((ROOT / "examples").glob("*.xyw")) + sorted(
    (ROOT / "tests" / "fixtures").glob("*.xyw")
)


def shipped(name: str) -> Path:
    """The example or fixture of this name."""
    return next(p for p in DOCUMENTS if p.name == name)


def pytest_report_header(config):
    return f"xywreader {xywreader.__version__} from {Path(xywreader.__file__).parent}"


# PW with a unit the reader does not know: the reading fails after the
# first paragraph, at the command's 0xAE (byte 18).
DAMAGED = document("Start «MDBO»bold", "«PW1XX»After")


@pytest.fixture(scope="session")
def xyw():
    """Runs the xyw tool: xyw(*args) gives (status, stdout bytes, stderr text)."""
    tool = os.environ.get("XYW_TOOL") or shutil.which("xyw")
    if not tool:
        pytest.skip("no xyw tool to compare with (set XYW_TOOL)")
    if not os.access(tool, os.X_OK):
        pytest.fail(f"XYW_TOOL={tool} is not a program")

    def run(*args, cwd=None):
        done = subprocess.run(
            [tool, *map(os.fspath, args)], capture_output=True, cwd=cwd, stdin=subprocess.DEVNULL
        )
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")

    run.json = lambda *args: json.loads(run(*args)[1])
    run.json_lines = lambda *args: [json.loads(line) for line in run(*args)[1].splitlines()]
    return run


def error_line(stderr: str) -> str:
    """The one error line of xyw, without its "xyw: "."""
    lines = stderr.splitlines()
    assert len(lines) == 1 and lines[0].startswith("xyw: "), stderr
    return lines[0][len("xyw: "):]
