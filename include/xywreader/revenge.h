// xywreader's librevenge interface: XyWrite 4 documents for any program
// that takes documents through librevenge's text interface (libodfgen for
// OpenDocument, libepubgen for EPUB, librevenge's own HTML and text
// generators, an office suite's import).
//
// Two calls, in the shape of the Document Liberation Project's import
// libraries:
//
//   librevenge::RVNGFileStream input("letter.xyw");
//   if (xyw::revenge::detect(input).supported()) {
//     OdtGenerator generator;              // or any RVNGTextInterface
//     ... add its document handlers ...
//     xyw::revenge::ParseResult r = xyw::revenge::parse(input, generator);
//     if (!r) std::fprintf(stderr, "%s\n", r.message.c_str());
//   }
//
// parse reads the whole document first, then drives the interface from
// setDocumentMetaData to endDocument in one go; when reading fails the
// interface receives no call at all, unless the options ask to salvage what
// was read. docs/librevenge.md tells what each
// part of a document becomes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>

#include "xywreader/xywreader.h"

namespace xyw::revenge {

// How sure detect is that a stream holds a XyWrite document.
enum class Confidence {
  None,     // another kind of file (a program, an archive, an image, ...)
  Weak,     // text the reader can read, with nothing that marks it as XyWrite
  Good,     // XyWrite's embedded commands, among doubtful bytes
  Excellent // embedded commands with known mnemonics in clean text
};

struct Detection {
  Confidence confidence = Confidence::None;
  std::string kind;   // "document", "text", "empty", "program", "archive", ..., "unreadable"
  std::string reason; // for people: "12 embedded commands (LM, MD, FC, ...)"
  bool supported() const { return confidence != Confidence::None; }
};

// Looks at the first 64 KiB of the stream; leaves the stream at its start.
Detection detect(librevenge::RVNGInputStream &input);

// A graphic's file, as a loader found it for a name in the document.
struct Graphic {
  std::string mimeType; // "image/png", ...
  std::vector<unsigned char> data;
};

// Finds the file a graphic names (the name as the document writes it,
// decoded from Windows-1252 to UTF-8). False when there is none: the
// frame then holds the file's name.
using GraphicLoader = std::function<bool(const std::string &name, Graphic &graphic)>;

struct Date {
  int year = 0, month = 0, day = 0; // month 1 to 12, day 1 to 31
};

struct ParseOptions {
  // Date fields fixed on this day; without it they show the day the
  // document is opened, as a date printed by XyWrite did.
  std::optional<Date> date;
  // Date fields written as the text they show on `date`, for interfaces
  // that have no date fields (libepubgen shows a field as "#").
  bool datesAsText = false;
  // The document's title in its metadata (dc:title); none when empty.
  std::string title;
  // Graphics: never read when empty.
  GraphicLoader graphics;
  // The reader's allocator (the host services of xywreader.h); the heap
  // when null. Every block is back with it when parse returns.
  HostServices *memory = nullptr;
  // The reader's percentage of the main text, after each step of reading.
  std::function<void(unsigned percent)> progress;
  // When the document cannot be read to its end: drive the interface with
  // what was read before the fault, followed by a paragraph at the end of
  // the body that says where the reading stopped and why. The result still
  // fails (ReaderFailed or StreamError), with `salvaged` set; a document
  // that fails before its first token is the paragraph alone. Never after a
  // refused allocation.
  bool salvage = false;
};

enum class ParseStatus {
  Ok,
  StreamError,  // the input could not be read, positioned, or is 2 GiB or longer
  NoMemory,     // the allocator gave no memory
  ReaderFailed, // the document cannot be read (the message says why and where)
};

struct ParseResult {
  ParseStatus status = ParseStatus::Ok;
  // One line for people, "" on success: "unknown unit in PW at byte 1234
  // (main text)", worded as xyw words it.
  std::string message;
  // The file offset of the command at fault, when the reader named one.
  std::optional<std::uint32_t> offset;
  // With ParseOptions::salvage: the interface received what was read before
  // the failure and the paragraph that marks the cut.
  bool salvaged = false;
  // What the interface received differs from the document in a way a
  // reader should know of: one line each ("table 1: its columns take ...").
  std::vector<std::string> warnings;
  explicit operator bool() const { return status == ParseStatus::Ok; }
};

// Reads the document and drives the interface with it: metadata, one page
// span per run of pages that share size, margins, headers and footers;
// paragraphs, spans, tab stops, tables, sections, footnotes, fields and
// frames inside. The stream is read from its start.
ParseResult parse(librevenge::RVNGInputStream &input, librevenge::RVNGTextInterface &document,
                  const ParseOptions &options = {});

} // namespace xyw::revenge
