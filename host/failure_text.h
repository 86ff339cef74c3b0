// Why a document could not be read, as people read it, worded here once
// for every program of the project: xyw's error lines and the mark where a
// salvaged output stops, the librevenge interface's messages, the
// LibreOffice extension's, the Python module's exceptions.
//
// A section that did not complete says what went wrong, the command it
// went wrong in and the file offset of the command's opening 0xAE, then the
// text it happened in:
//
//   unknown unit in PW at byte 18 (main text)
//   the text ends inside a command in BG at byte 180 (header 1)
//   the document could not be read at byte 8192 (main text): Input/output error
//   the reader failed at 95% (main text)      (the reader gave no reason)
//
// How far the reading had come (its percentage) is said only where the
// reader named no place; the byte offset says more. A document that could
// not be read at all says why before its reading began (no such file, too
// large for the reader, ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver.h"

namespace xyw::host {

// "main text", "header 1", "footer 2".
std::string sectionName(const Section &section);

// Why `reading`, a section that did not reach its end, stopped.
// `streamError` is the stream's own account of a read that failed
// ("Input/output error"), when the program has one.
std::string failureText(const StreamReading &reading, std::string_view streamError = {});

// Why the reading of a document did not complete, in parts, for a program
// that tells causes apart.
struct DocumentFailure {
  enum class Cause : std::uint8_t {
    None,         // the reading completed
    Missing,      // there is no such file
    Inaccessible, // the path cannot be looked at (errorNumber)
    Directory,    // a folder, not a document
    CannotOpen,   // the file cannot be opened (errorNumber)
    CannotCopy,   // what cannot be read in place could not be copied (errorNumber)
    ReadError,    // reading it to copy it, or a sample of it, failed (errorNumber)
    TooLarge,     // 2 GiB or more (size)
    StreamFailed, // the stream failed before the reading began (readError)
    NoContext,    // the reader could not allocate its context
    Unopened,     // an announced header or footer could not be opened (reading)
    Overrun,      // a fill call claimed more bytes than the buffer (reading)
    Malformed,    // a fill call's bytes did not decode (reading)
    NoEnd,        // the reader made no end within the call cap (reading)
    Failed,       // a fill call failed (reading, and its failure when known)
  };
  Cause cause = Cause::None;
  int errorNumber = 0;
  std::uint64_t size = 0; // TooLarge: the size, or at least this much when !sizeKnown
  bool sizeKnown = true;
  // The section that did not complete: where it stopped, and the reader's
  // own account in reading.failure.
  StreamReading reading;
  std::string readError; // the stream's own account of a read that failed

  bool failed() const { return cause != Cause::None; }
  // "no such file", "too large for the reader (3000000000 bytes)",
  // "unknown unit in PW at byte 18 (main text)".
  std::string text() const;
  // "letter.xyw: " and the text.
  std::string describe(const std::string &path) const;
  // The cause in a word or two, once the reader began: the reader's own
  // ("unknown unit"), or "too large", "stream failed", "no context",
  // "unopened", "overrun", "malformed token", "no end", "failed".
  std::string kind() const;
};

// The line that ends an output where its reading stopped short.
std::string cutLine(std::string_view cause);

} // namespace xyw::host
