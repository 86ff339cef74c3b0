// Whether some bytes look like a XyWrite document, and how sure that is,
// from the bytes alone (never from a file name). A pure function: no
// reading, no allocation beyond its result, usable on any sample.
//
// The rule, in order:
// - the signature of another kind of file (a program, an archive, an
//   image, a spreadsheet, another word processor's or a PDF, PostScript,
//   RTF, HTML or XML file, a "#!" script) makes it that kind;
// - the text is what comes before the first 0x1A (the reader stops there),
//   the tail what follows it, less its padding (NULs, more 0x1A);
// - more than a few NUL and control bytes in the text make it binary (NULs
//   more than 2 and more than 1 byte in 100, or NUL and control bytes more
//   than 4 and more than 1 in 32); so do they in the tail when the text
//   holds no embedded command (noise holds a 0x1A in every 256 bytes, and
//   the text before the first may be too short to tell);
// - embedded commands (0xAE, a mnemonic the reader knows, 0xAF) make it a
//   document, the more sure the more of them and the fewer unknown ones;
// - text without them is text (a document without formatting, or any text
//   file), unless its first line makes it a DOS batch file or BASIC;
// - no text and no tail is empty; no text before a tail that is no noise
//   is empty too, but no document: the reader would read none of it.
//
// Callers: the librevenge interface (`xyw::revenge::detect`), the Python
// module, and the tool, which tells documents from other files in a tree
// (and converts an empty file only when it is named).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_signature.h"

namespace xyw::host {

// How sure the check is that the bytes are a document, in the steps the
// document interfaces of the field use.
enum class Confidence : std::uint8_t {
  None,     // not a document: another kind of file (see ContentKind)
  Weak,     // text the reader can read, with nothing that marks it as XyWrite
  Good,     // XyWrite's marks, but mixed with doubtful bytes
  Excellent // embedded commands with known mnemonics, clean text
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
