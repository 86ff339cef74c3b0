# The extension behind the package; xywreader/__init__.py is its public face.
from typing import Any, Iterator, List, Optional, Tuple, Union

from ._tokens import Section, Token

version: str

class TokenStream(Iterator[Token]):
    """The tokens of a document as it is read (see xywreader.tokens)."""

    def __iter__(self) -> "TokenStream": ...
    def __next__(self) -> Token: ...
    def close(self) -> None: ...
    def __enter__(self) -> "TokenStream": ...
    def __exit__(self, *args: Any) -> None: ...

def bind(
    kinds: Tuple[type, ...],
    tab_stop: type,
    section: type,
    error: type,
    not_a_document: type,
    read_error: type,
) -> None: ...
def tokens(path: bytes, given: Union[str, bytes], check: bool) -> TokenStream: ...
def read(
    path: bytes, given: Union[str, bytes], check: bool
) -> Tuple[
    List[Token],
    List[Tuple[int, List[Token], List[Token]]],
    List[Tuple[Section, List[Token], Optional[int]]],
    List[str],
]: ...
def convert(
    path: bytes,
    given: Union[str, bytes],
    format: str,
    date: Optional[str],
    placeholders: bool,
    salvage: bool,
    check: bool,
    directory: Optional[bytes],
    title: Optional[str],
) -> Tuple[str, List[str], Optional[Exception]]: ...
def probe(path: bytes, given: Union[str, bytes]) -> dict: ...
