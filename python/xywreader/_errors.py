"""The exceptions and warnings of the module."""
from __future__ import annotations

from typing import Optional, Union

from ._tokens import Section

PathType = Union[str, bytes]


class Error(Exception):
    """Something about a file this module could not do; ``path`` is the file.

    A file that cannot be opened at all raises the standard OSError instead
    (FileNotFoundError, IsADirectoryError, PermissionError)."""

    def __init__(self, message: str, path: PathType) -> None:
        super().__init__(message)
        self.path = path


class NotADocumentError(Error):
    """The file does not look like a document (``content`` says what it looks
    like: "program", "archive", "image", ...; ``reason`` why). Pass
    ``check=False`` to read it anyway."""

    def __init__(self, message: str, path: PathType, content: str, reason: str) -> None:
        super().__init__(message, path)
        self.content = content
        self.reason = reason


class ReadError(Error):
    """The document could not be read to its end.

    The message is the one ``xyw`` prints. ``kind`` is the cause: the reader's
    own ("unknown unit", "unusable argument", "the text ends inside a
    command", ...), or "too large", "no context", "unopened", "overrun",
    "malformed token", "no end", "failed". ``section`` is the part being
    read and ``percent`` how far it got; ``offset`` is the file offset of
    the embedded command (or byte) at fault and ``mnemonic`` the command's
    name, where the reader gave them."""

    def __init__(
        self,
        message: str,
        path: PathType,
        *,
        kind: str,
        section: Optional[Section] = None,
        percent: Optional[int] = None,
        offset: Optional[int] = None,
        mnemonic: Optional[str] = None,
    ) -> None:
        super().__init__(message, path)
        self.kind = kind
        self.section = section
        self.percent = percent
        self.offset = offset
        self.mnemonic = mnemonic


class ConversionWarning(UserWarning):
    """What an output had to do differently from the document."""


class SalvageWarning(UserWarning):
    """A damaged document was converted as far as it could be read;
    ``error`` is the ReadError that stopped it."""

    def __init__(self, message: str, error: Optional[ReadError] = None) -> None:
        super().__init__(message)
        self.error = error
