// What a file is, told from its first bytes: the kinds the content check
// (content_check.h) tells apart, and the signatures of the kinds of file
// that are no XyWrite document (a program, an archive, an image, a
// spreadsheet, another kind of document). The images' types are also what
// an output that takes a graphic in gives it (graphic_finder.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace xyw::host {

enum class ContentKind : std::uint8_t {
  Document,      // embedded commands: a XyWrite document
  Text,          // plain text without commands (a document without formatting, or any text file)
  Empty,         // no bytes before the end of the text (a document only when nothing follows)
  Program,       // an executable: DOS/Windows MZ, ELF, Mach-O, a Java class
  Script,        // text that is a program: "#!" line, DOS batch, BASIC
  Archive,       // zip, gzip, bzip2, xz, 7z, RAR, LHA, ARC, tar
  Image,         // PNG, GIF, JPEG, BMP, TIFF, PCX
  Spreadsheet,   // Lotus 1-2-3, Quattro Pro, dBASE
  OtherDocument, // PDF, PostScript, RTF, WordPerfect, Word (DOS or OLE), HTML/XML
  Binary         // none of those, but not text: NUL and control bytes
};

struct Signature {
  ContentKind kind;
  const char *reason;   // for people: "PNG image"
  const char *mimeType; // of an image ("image/png"); null for every other kind
};

// The signature the bytes begin with, the first of the known ones in the
// order they are tried; null when they begin with none.
const Signature *signatureOf(std::string_view head);

// The type of the image the bytes begin with: "image/png", "image/jpeg",
// "image/gif", "image/bmp", "image/tiff" or "image/x-pcx"; null when they
// hold none of those.
const char *imageMimeType(std::string_view head);

} // namespace xyw::host
