// Reading a document file through the library's C interface for the
// subcommands: the host driver reads the file on demand through a
// FileStream and hands on each fill call's tokens as they come, section by
// section (the main text with its note section, then each announced header
// and footer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "driver.h"
#include "host_kit.h"
#include "token_model.h"

namespace xyw::cli {

// The main text, or a header or footer (with its pages and number).
using host::Section;
// "main text", "header 1 (all pages)", "footer 2 (odd pages)".
using host::sectionTitle;
// "main", "header", "footer".
using host::sectionKindName;

struct DocumentHandlers {
  std::function<void(const Section &)> beginSection;
  std::function<void(const Section &, const host::Token &)> token;
  std::function<void(const Section &)> endSection;
  // After each fill call: the percentage the library reported.
  std::function<void(const Section &, std::uint32_t percent)> progress;
};

// Why a reading of a document file did not complete, in parts, for a
// program that tells causes apart; describe() words it as one line.
struct DocumentFailure {
  enum class Cause : std::uint8_t {
    None,         // the reading completed
    Missing,      // there is no such file
    Inaccessible, // the path cannot be looked at (errorNumber)
    Directory,    // a folder, not a document
    CannotOpen,   // the file cannot be opened (errorNumber)
    TooLarge,     // 2 GiB or more (size)
    NoContext,    // the reader could not allocate its context
    Unopened,     // an announced header or footer could not be opened (reading)
    Overrun,      // a fill call claimed more bytes than the buffer (reading)
    Malformed,    // a fill call's bytes did not decode (reading)
    NoEnd,        // the reader made no end within the call cap (reading)
    Failed,       // a fill call failed (reading, and its failure when known)
  };
  Cause cause = Cause::None;
  int errorNumber = 0;
  std::uint64_t size = 0;
  // The section that did not complete: where it stopped, and the reader's
  // own account in reading.failure.
  host::StreamReading reading;
  std::string readError; // the file's read error, when one occurred

  bool failed() const { return cause != Cause::None; }
  // "letter.xyw: no such file", "memo.xyw: unknown unit in PW at byte 18
  // (main text)" (the reader's failure as failure_text.h words it).
  std::string describe(const std::string &path) const;
};

// Whether path names something that can be read as a document: false with
// `error` one line naming the file when it does not exist or is a
// directory. `status` is what the path names (a regular file, a pipe, ...).
bool checkDocumentPath(const std::string &path, std::filesystem::file_status &status,
                       std::string &error);
// The same, with the cause in failure (Missing, Inaccessible, Directory).
bool checkDocumentPath(const std::string &path, std::filesystem::file_status &status,
                       DocumentFailure &failure);

// A document file read one step at a time (one fill call, or a header or
// footer opened or closed), for a program that takes the tokens when it
// wants them; readDocumentFile reads it through in one go. The handlers
// see every token decoded before a failure. `fonts` receives the fonts the
// library registers and must outlive the reading.
class DocumentFile {
public:
  DocumentFile(host::FontTable &fonts, DocumentHandlers handlers);
  DocumentFile(const DocumentFile &) = delete;
  DocumentFile &operator=(const DocumentFile &) = delete;
  ~DocumentFile();

  // Opens the file at path; false (and failure() says why) when it cannot
  // be read at all.
  bool open(const std::string &path);
  // One step; false once the reading is over: complete, or failure() says
  // why not.
  bool step();
  const DocumentFailure &failure() const { return failure_; }

private:
  host::FontTable &fonts_;
  DocumentHandlers handlers_;
  host::FileStream file_;
  host::Allocator allocator_;
  std::unique_ptr<host::Driver> driver_;
  DocumentFailure failure_;
};

// Reads the document at path. Returns true when every section reached 100
// per cent; otherwise false with `error` a one-line account of what went
// wrong, naming the file ("letter.xyw: no such file") and, where the
// reader recorded one, why it failed. The handlers see
// every token decoded before the failure. `fonts` receives the fonts the
// library registers.
bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, std::string &error);
// The same, with the failure in parts.
bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, DocumentFailure &failure);

// Prints "xyw: <error>" on stderr.
void reportError(const std::string &error);

} // namespace xyw::cli
