"""Writing XyWrite documents for the project's examples, fixtures and test
cases. Commands are written between "«" and "»", which stand for the
delimiter bytes 0xAE and 0xAF; text is code page 437, paragraphs end with
CR LF, and a document ends with the end-of-file byte 0x1A.

The generators import it with
    sys.path.insert(0, str(<repository root> / "scripts"))
"""


def encode(paragraph) -> bytes:
    """A paragraph's bytes: bytes as they are, a str in code page 437 with
    « and » as the command delimiters."""
    if isinstance(paragraph, bytes):
        return paragraph
    out = bytearray()
    for ch in paragraph:
        if ch == "«":
            out.append(0xAE)
        elif ch == "»":
            out.append(0xAF)
        else:
            out += ch.encode("cp437")
    return bytes(out)


def document(*paragraphs) -> bytes:
    """A whole document: the paragraphs, each ending with CR LF, then 0x1A."""
    return b"".join(encode(p) + b"\r\n" for p in paragraphs) + b"\x1a"
