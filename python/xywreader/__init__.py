"""Read XyWrite 4 documents: their tokens, their parts, and their text or HTML.

    import pathlib, xywreader
    for path in pathlib.Path("OLD").rglob("*.XYW"):
        print(path, len(xywreader.text(path)))

- ``tokens(path)`` yields the document's tokens as the reader writes them,
  one typed object each (``Text``, ``ParaEnd``, ``Font``, ...), the main
  text's (with its notes at the end) and then each header's and footer's;
  each says which ``section`` it belongs to.
- ``read(path)`` gives a ``Document``: the main text, its notes, its headers
  and footers, each as a tuple of tokens.
- ``text(path)`` and ``html(path)`` convert, byte for byte as ``xyw text``
  and ``xyw html`` do.
- ``probe(path)`` and ``is_document(path)`` tell a document from other files.

Paths are str, bytes or os.PathLike. A file that cannot be opened raises
OSError (FileNotFoundError, IsADirectoryError, ...); one that does not look
like a document raises NotADocumentError (``check=False`` reads it anyway);
one the reader cannot read to its end raises ReadError, whose message is the
line ``xyw`` prints. All of them but OSError derive from ``Error``. Reading
lets other Python threads run.
"""
from __future__ import annotations

import datetime as _datetime
import os as _os
import warnings as _warnings
from dataclasses import dataclass as _dataclass
from typing import Optional, Union

from . import _xywreader
from ._document import Document, Note, Part
from ._errors import ConversionWarning, Error, NotADocumentError, ReadError, SalvageWarning
from ._xywreader import TokenStream
from ._tokens import (
    KINDS as _KINDS,
    MAIN,
    Attribute,
    Color,
    ColumnBreak,
    Columns,
    Font,
    Graphic,
    LineSpacing,
    PageBreak,
    PageLayout,
    ParaEnd,
    ParaIndent,
    ParaSpacing,
    Reference,
    Section,
    Tab,
    Table,
    TabStop,
    TabStops,
    Text,
    Token,
)

__all__ = [
    "tokens", "read", "text", "html", "probe", "is_document", "TokenStream",
    "Document", "Part", "Note", "Section", "MAIN", "Probe",
    "Error", "NotADocumentError", "ReadError", "ConversionWarning", "SalvageWarning",
    "Token", "Text", "ParaIndent", "TabStops", "TabStop", "Tab", "Attribute", "ParaSpacing",
    "Columns", "Table", "ColumnBreak", "Reference", "PageBreak", "ParaEnd", "Font",
    "PageLayout", "LineSpacing", "Color", "Graphic",
]

__version__ = _xywreader.version

PathLike = Union[str, bytes, "_os.PathLike[str]", "_os.PathLike[bytes]"]
DateLike = Union[None, str, _datetime.date]

_xywreader.bind(_KINDS, TabStop, Section, Error, NotADocumentError, ReadError)


def _path(path: PathLike):
    given = _os.fspath(path)
    return _os.fsencode(given), given


def _date(date: DateLike) -> Optional[str]:
    if date is None or isinstance(date, str):
        return date
    if isinstance(date, _datetime.date):
        return f"{date.year:04d}-{date.month:02d}-{date.day:02d}"
    raise TypeError(f"date must be None, 'mtime', 'YYYY-MM-DD' or a datetime.date, not {date!r}")


def tokens(path: PathLike, *, check: bool = True) -> TokenStream:
    """Yields every token of the document at path as it is read: the main text
    (its notes after a rule at its end, as the reader writes them), then each
    header and footer. The file is read a piece at a time, so any size of
    document takes little memory; close() (or a with block) stops early. A
    failure raises ReadError after the tokens read before it."""
    raw, given = _path(path)
    return _xywreader.tokens(raw, given, check)


def read(path: PathLike, *, check: bool = True) -> Document:
    """Reads the whole document at path into its parts: the main text without
    its notes, each note with its number, each header and footer."""
    raw, given = _path(path)
    main, notes, subs, fonts = _xywreader.read(raw, given, check)
    parts = [Part(section, tuple(items), start) for section, items, start in subs]
    return Document(
        path=given,
        main=Part(MAIN, tuple(main)),
        notes=tuple(Note(number, tuple(form), tuple(items)) for number, form, items in notes),
        headers=tuple(p for p in parts if p.section.kind == "header"),
        footers=tuple(p for p in parts if p.section.kind == "footer"),
        fonts=tuple(fonts),
    )


def _convert(form, path, date, placeholders, salvage, check, directory, title) -> str:
    raw, given = _path(path)
    place = None if directory is None else _os.fsencode(_os.fspath(directory))
    output, warnings, salvaged = _xywreader.convert(
        raw, given, form, _date(date), placeholders, salvage, check, place, title
    )
    if salvaged is not None:
        _warnings.warn(
            SalvageWarning(f"{salvaged}; written as far as it was read", salvaged), stacklevel=3
        )
    for warning in warnings:
        _warnings.warn(ConversionWarning(f"{given}: {warning}"), stacklevel=3)
    return output


def text(
    path: PathLike,
    *,
    date: DateLike = None,
    placeholders: bool = False,
    salvage: bool = False,
    check: bool = True,
) -> str:
    """The document at path as plain text, as ``xyw text`` writes it:
    paragraphs end with a newline, page breaks are form feeds, headers and
    footers stand before and after the body under a "--- header 1 (all
    pages) ---" line, notes follow the text.

    ``date``: what date fields show: a datetime.date, "YYYY-MM-DD", or
    "mtime" for the file's own date (default: today). ``placeholders``: show
    fields as [page] and [date]. ``salvage``: a damaged document gives what
    was read before the damage, marked where the reading stopped, with a
    SalvageWarning instead of a ReadError. ``check=False``: read a file that
    does not look like a document too."""
    return _convert("text", path, date, placeholders, salvage, check, None, None)


def html(
    path: PathLike,
    *,
    date: DateLike = None,
    salvage: bool = False,
    check: bool = True,
    directory: Optional[PathLike] = None,
    title: Optional[str] = None,
) -> str:
    """The document at path as one standalone HTML5 page, as ``xyw html``
    writes it. ``directory`` is the folder the page will be written to
    (default: the current folder): a graphic whose file is there is shown
    from it, any other is a labelled box. ``title`` is the page's title
    (default: the file's name). ``date``, ``salvage`` and ``check`` as for
    text(); what the page had to do differently from the document (a page
    without room for text, say) comes as a ConversionWarning."""
    return _convert("html", path, date, False, salvage, check, directory, title)


@_dataclass(frozen=True)
class Probe:
    """What a file looks like, from its first bytes (as ``xyw probe`` tells):
    ``kind`` "document", "text", "empty", "program", "script", "archive",
    "image", "spreadsheet", "other document" or "binary"; ``confidence``
    "none", "weak", "good" or "excellent"; ``document`` whether the functions
    here read it without ``check=False``; ``reason`` in words; the embedded
    ``commands`` with known mnemonics, the ``unknown_commands``, and whether
    an end-of-file byte ends the text (``end_mark``)."""

    document: bool
    kind: str
    confidence: str
    reason: str
    commands: int
    unknown_commands: int
    end_mark: bool


def probe(path: PathLike) -> Probe:
    """What the file at path looks like: a document, or what else."""
    raw, given = _path(path)
    return Probe(**_xywreader.probe(raw, given))


def is_document(path: PathLike) -> bool:
    """Whether the file at path looks like a document."""
    return probe(path).document
