"""The typed tokens of a document, one class per kind.

Each token has the fields the reader writes, with names for coded values
("left", "bold", "header"), and where it stands: its ``section`` (the main
text, or a header or footer), its ``offset`` (bytes from the start of that
section's token stream) and ``nbytes``, the bytes it takes there; ``CODE``
is its kind's code byte. Two tokens compare equal
when their fields do, wherever they stand.
"""
from __future__ import annotations

from dataclasses import dataclass, field, fields
from typing import ClassVar, Optional, Tuple, Union


@dataclass(frozen=True, slots=True)
class Section:
    """The part of a document a token belongs to.

    ``kind`` is "main" (the main text, with its notes), "header" or
    "footer"; a header or footer has the pages it is for ("all", "odd" or
    "even") and the number the main text announced it by.
    """

    kind: str
    pages: Optional[str] = None
    stream: Optional[int] = None

    def __str__(self) -> str:
        if self.kind == "main":
            return "main text"
        return f"{self.kind} {self.stream} ({self.pages} pages)"


MAIN = Section("main")


@dataclass(frozen=True, slots=True, repr=False)
class Token:
    """What every token has; see the subclasses for the fields of each kind."""

    CODE: ClassVar[int]
    section: Section = field(default=MAIN, kw_only=True, repr=False, compare=False)
    offset: int = field(default=0, kw_only=True, repr=False, compare=False)
    nbytes: int = field(default=0, kw_only=True, repr=False, compare=False)

    def __repr__(self) -> str:
        # The fields a kind has, without those this token does not carry.
        shown = ", ".join(
            f"{f.name}={getattr(self, f.name)!r}"
            for f in fields(self)
            if f.repr and getattr(self, f.name) is not None
        )
        return f"{type(self).__name__}({shown})"


@dataclass(frozen=True, slots=True, repr=False)
class Text(Token):
    """A run of text. ``text`` is what it shows in the font in use (Windows-1252,
    or the code of MS LineDraw, Symbol or Wingdings); ``raw`` the bytes. A run
    may come in more than one Text token."""

    CODE: ClassVar[int] = 0
    text: str
    raw: bytes = field(repr=False)


@dataclass(frozen=True, slots=True)
class TabStop:
    """One stop: ``kind`` "left", "right", "centre" or "decimal"; ``position`` in twips."""

    kind: Union[str, int]
    position: int


@dataclass(frozen=True, slots=True, repr=False)
class ParaIndent(Token):
    """Paragraph indents in twips, and the alignment: "left", "right",
    "centred" or "justified"."""

    CODE: ClassVar[int] = 1
    left: int
    right: int
    first_line: int
    alignment: Union[str, int]


@dataclass(frozen=True, slots=True, repr=False)
class TabStops(Token):
    """The tab stops from here on."""

    CODE: ClassVar[int] = 2
    stops: Tuple[TabStop, ...]


@dataclass(frozen=True, slots=True, repr=False)
class Tab(Token):
    """A tab."""

    CODE: ClassVar[int] = 3
    pad: int = 0


@dataclass(frozen=True, slots=True, repr=False)
class Attribute(Token):
    """A character attribute turned on or off: ``attribute`` is "bold",
    "italic", "underline", "dn" or "note-mark"; ``code`` the value as written
    (0x8000 added for on)."""

    CODE: ClassVar[int] = 4
    code: int
    attribute: Union[str, int]
    on: bool


@dataclass(frozen=True, slots=True, repr=False)
class ParaSpacing(Token):
    """The space between paragraphs, in twips."""

    CODE: ClassVar[int] = 5
    reserved: int
    spacing: int


@dataclass(frozen=True, slots=True, repr=False)
class Columns(Token):
    """Columns begin (``measures`` and the gutters, in twips) or, with ``end``,
    end; the end form carries nothing else."""

    CODE: ClassVar[int] = 6
    end: bool
    measures: Tuple[int, ...] = ()
    first_half_gutter: Optional[int] = None
    et: Optional[int] = None
    second_half_gutter: Optional[int] = None
    ee: Optional[int] = None
    ct: Optional[int] = None
    table_flag: Optional[int] = None


@dataclass(frozen=True, slots=True, repr=False)
class Table(Token):
    """A table: ``form`` "definition" (with its column ``widths`` and
    ``gutter`` in twips), "end" or "break"."""

    CODE: ClassVar[int] = 7
    form: str
    flags: Optional[int] = None
    widths: Tuple[int, ...] = ()
    gutter: Optional[int] = None


@dataclass(frozen=True, slots=True, repr=False)
class ColumnBreak(Token):
    """The text goes on in the next column."""

    CODE: ClassVar[int] = 8


@dataclass(frozen=True, slots=True, repr=False)
class Reference(Token):
    """A header or footer announced (``kind`` "header" or "footer", with its
    ``pages`` and ``stream`` number), or a field: "page-number",
    "page-number-2" or "date", with its ``format`` code and the ``field``
    the host is to fill ("" as the reader writes it)."""

    CODE: ClassVar[int] = 10
    kind: str
    pages: Union[str, int, None] = None
    stream: Optional[int] = None
    format: Optional[int] = None
    field: Optional[str] = None


@dataclass(frozen=True, slots=True, repr=False)
class PageBreak(Token):
    """A new page."""

    CODE: ClassVar[int] = 12


@dataclass(frozen=True, slots=True, repr=False)
class ParaEnd(Token):
    """The end of a paragraph."""

    CODE: ClassVar[int] = 13


@dataclass(frozen=True, slots=True, repr=False)
class Font(Token):
    """The font from here on: ``index`` in the document's fonts (None for
    none), its ``name`` and ``size`` in points."""

    CODE: ClassVar[int] = 15
    index: Optional[int]
    size: int
    name: Optional[str] = None


@dataclass(frozen=True, slots=True, repr=False)
class PageLayout(Token):
    """The page: width and length, and the margins, in twips."""

    CODE: ClassVar[int] = 16
    form: int
    width: int
    length: int
    left: int
    top: int
    right: int
    bottom: int
    tail: Tuple[int, int] = (-1, -1)


@dataclass(frozen=True, slots=True, repr=False)
class LineSpacing(Token):
    """Line spacing: ``spacing`` "single", "up-to-1.5" or "more"."""

    CODE: ClassVar[int] = 18
    code: int
    spacing: Union[str, int]


@dataclass(frozen=True, slots=True, repr=False)
class Color(Token):
    """A colour for the text or the ``which`` "background": ``value``
    0x00BBGGRR, ``rgb`` "#RRGGBB"."""

    CODE: ClassVar[int] = 19
    which: Union[str, int]
    value: int
    rgb: str


@dataclass(frozen=True, slots=True, repr=False)
class Graphic(Token):
    """A picture: its file ``name`` and its size in twips."""

    CODE: ClassVar[int] = 20
    name: str
    width: int
    height: int
    rest: Tuple[int, ...] = (1, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0)


# In the order of the reader's token kinds (the order the module's C++
# side builds them in).
KINDS = (
    Text,
    ParaIndent,
    TabStops,
    Tab,
    Attribute,
    ParaSpacing,
    Columns,
    Table,
    ColumnBreak,
    Reference,
    PageBreak,
    ParaEnd,
    Font,
    PageLayout,
    LineSpacing,
    Color,
    Graphic,
)
