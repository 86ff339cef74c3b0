// Whether some bytes look like a XyWrite document, and how sure that is,
// from the bytes alone (never from a file name). A pure function: no
// reading, no allocation beyond its result, usable on any sample.
//
// What counts for a document: embedded commands (0xAE, a mnemonic the
// reader knows, its arguments, 0xAF), text in code page 437 with CR LF
// paragraph ends, an end-of-file byte 0x1A after the text. What counts
// against: the signatures of programs, archives, images, spreadsheets and
// other word processors' files; a script's first line; NUL and other
// control bytes in the text. Bytes after the first 0x1A are not looked at
// for their content (the reader stops there; what follows is padding).
//
// Callers: the librevenge interface (`xyw::revenge::detect`), and the
// tool, which tells documents from other files in a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xyw::host {

// How sure the check is that the bytes are a document, in the steps the
// document interfaces of the field use.
enum class Confidence : std::uint8_t {
  None,     // not a document: another kind of file (see ContentKind)
  Weak,     // text the reader can read, with nothing that marks it as XyWrite
  Good,     // XyWrite's marks, but mixed with doubtful bytes
  Excellent // embedded commands with known mnemonics, clean text
};

enum class ContentKind : std::uint8_t {
  Document,      // embedded commands: a XyWrite document
  Text,          // plain text without commands (a document without formatting, or any text file)
  Empty,         // no bytes before the end of the text
  Program,       // an executable: DOS/Windows MZ, ELF, Mach-O, a Java class
  Script,        // text that is a program: "#!" line, DOS batch, BASIC
  Archive,       // zip, gzip, bzip2, xz, 7z, RAR, LHA, ARC, tar
  Image,         // PNG, GIF, JPEG, BMP, TIFF, PCX
  Spreadsheet,   // Lotus 1-2-3, Quattro Pro, dBASE
  OtherDocument, // PDF, PostScript, RTF, WordPerfect, Word (DOS or OLE), HTML/XML
  Binary         // none of those, but not text: NUL and control bytes
};

struct ContentCheck {
  Confidence confidence = Confidence::None;
  ContentKind kind = ContentKind::Binary;
  // One short phrase for people: "12 embedded commands (LM, MD, ...)",
  // "DOS/Windows program (MZ header)".
  std::string reason;
  // Embedded commands found in the sample: with a mnemonic the reader
  // knows and a closing 0xAF, and those without.
  std::size_t knownCommands = 0;
  std::size_t unknownCommands = 0;
  bool endMark = false; // an 0x1A ends the text

  // Something the reader should be given: every confidence but None.
  bool document() const { return confidence != Confidence::None; }
};

// The size of sample the check is meant for: read at most this much from
// the start of a file.
inline constexpr std::size_t kContentSampleSize = 64 * 1024;

// Checks `head`, the first bytes of a file. `whole` says that head is the
// whole file (then its end is where the text may stop short of an 0x1A;
// otherwise the sample is cut and only what it holds is judged).
ContentCheck checkContent(std::string_view head, bool whole);

// "none", "weak", "good", "excellent".
const char *confidenceName(Confidence confidence);
// "document", "text", "empty", "program", ...
const char *contentKindName(ContentKind kind);

} // namespace xyw::host
