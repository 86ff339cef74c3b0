"""A whole document read into its parts."""
from __future__ import annotations

from dataclasses import dataclass
from typing import Iterator, Optional, Tuple, Union

from ._tokens import Section, Token


@dataclass(frozen=True)
class Part:
    """The tokens of the main text (without its notes), or of a header or
    footer. Iterating over a part gives its tokens. ``from_page`` is the page
    from which a header or footer applies when the main text announced it
    after its text had begun (None: the whole document)."""

    section: Section
    tokens: Tuple[Token, ...]
    from_page: Optional[int] = None

    def __iter__(self) -> Iterator[Token]:
        return iter(self.tokens)

    def __len__(self) -> int:
        return len(self.tokens)

    def __repr__(self) -> str:
        return f"<Part {self.section}: {len(self.tokens)} tokens>"


@dataclass(frozen=True)
class Note:
    """A footnote: its ``number``, the five tokens of its ``format``
    (ParaIndent, ParaSpacing, LineSpacing, TabStops, Font) and the tokens
    of its text. Iterating over a note gives the tokens of its text."""

    number: int
    format: Tuple[Token, ...]
    tokens: Tuple[Token, ...]

    def __iter__(self) -> Iterator[Token]:
        return iter(self.tokens)

    def __len__(self) -> int:
        return len(self.tokens)

    def __repr__(self) -> str:
        return f"<Note {self.number}: {len(self.tokens)} tokens>"


@dataclass(frozen=True)
class Document:
    """A document's parts: the ``main`` text, its ``notes``, and its
    ``headers`` and ``footers`` in the order the main text announced them;
    ``fonts`` are the names of the fonts its Font tokens number."""

    path: Union[str, bytes]
    main: Part
    notes: Tuple[Note, ...]
    headers: Tuple[Part, ...]
    footers: Tuple[Part, ...]
    fonts: Tuple[str, ...]

    def __repr__(self) -> str:
        return (
            f"<Document {self.path!r}: {len(self.main)} tokens, {len(self.notes)} notes, "
            f"{len(self.headers)} headers, {len(self.footers)} footers>"
        )
