/*
 * Turns the recorded state of a failed reading into sentences and short labels.
 * DocumentFailure::text() picks the wording by cause; causes that arise once sections are being
 * read go on to failureText(), which works from the fields of the StreamReading and names the
 * section through sectionName(). describe() puts the path in front of that text, while kind()
 * gives a label without offsets or system messages. Nothing is stored or changed here, so the
 * calls may come in any order.
 */
#include "failure_text.h"

#include <system_error>

namespace xyw::host {

namespace {

using Cause = DocumentFailure::Cause;

std::string message(int errorNumber) { return std::generic_category().message(errorNumber); }

} // namespace

std::string sectionName(const Section &section) {
  if (section.kind == Section::Kind::Main)
    return "main text";
  std::string name = sectionKindName(section.kind);
  name += ' ';
  name += std::to_string(section.stream);
  return name;
}

std::string failureText(const StreamReading &reading, std::string_view streamError) {
  const std::string section = sectionName(reading.section);
  // A section that never opened has no position to tell, so its name is part of the sentence
  // instead of following in brackets, and streamError is left out.
  if (!reading.opened)
    return "the reader could not open " + section +
           (reading.failure.known ? ": " + reading.failure.what : std::string());
  std::string s;
  // The order of these tests decides what is told when several fields are set: an overrun comes
  // before a malformed token, then the call cap, and only then the reader's own reason.
  if (reading.overrun != 0) {
    s = "the reader overran its buffer, claiming " + std::to_string(reading.overrun) +
        " bytes in fill call " + std::to_string(reading.callCount);
  } else if (reading.malformed) {
    s = "the reader wrote a malformed token at byte " + std::to_string(reading.decodeError.offset) +
        " of its output: " + reading.decodeError.message;
  } else if (reading.capped) {
    s = "the reader made no end after " + std::to_string(reading.callCount) + " fill calls, at " +
        std::to_string(reading.percent) + "%";
  } else if (reading.failure.known) {
    const FailureReason &f = reading.failure;
    s = f.what;
    if (!f.mnemonic.empty())
      s += " in " + f.mnemonic;
    // Offset 0 is a place only for a command, which may open the file.
    if (f.offset != 0 || !f.mnemonic.empty())
      s += " at byte " + std::to_string(f.offset);
  } else {
    s = "the reader failed at " + std::to_string(reading.percent) + "%";
  }
  s += " (" + section + ")";
  if (!streamError.empty()) {
    s += ": ";
    s += streamError;
  }
  return s;
}

std::string DocumentFailure::text() const {
  switch (cause) {
  case Cause::None:
    return {};
  case Cause::Missing:
    return "no such file";
  case Cause::Inaccessible:
    return message(errorNumber);
  case Cause::Directory:
    return "is a directory, not a document";
  case Cause::CannotOpen:
    return "cannot open: " + message(errorNumber);
  case Cause::CannotCopy:
    return "cannot make a temporary copy: " + message(errorNumber);
  case Cause::ReadError:
    return "read error: " + message(errorNumber);
  case Cause::TooLarge:
    return "too large for the reader (" + std::string(sizeKnown ? "" : "more than ") +
           std::to_string(size) + " bytes)";
  // The stream's account is the whole text here, so readError has to be filled along with this
  // cause.
  case Cause::StreamFailed:
    return readError;
  case Cause::NoContext:
    return "out of memory: the reader could not allocate its context";
  // Unopened, Overrun, Malformed, NoEnd and Failed come here. failureText() never sees the cause
  // and chooses by the fields of reading, so the two must agree.
  default:
    return failureText(reading, readError);
  }
}

std::string DocumentFailure::describe(const std::string &path) const {
  return path + ": " + text();
}

std::string DocumentFailure::kind() const {
  switch (cause) {
  case Cause::TooLarge:
    return "too large";
  case Cause::StreamFailed:
    return "stream failed";
  case Cause::NoContext:
    return "no context";
  case Cause::Unopened:
    return "unopened";
  case Cause::Overrun:
    return "overrun";
  case Cause::Malformed:
    return "malformed token";
  case Cause::NoEnd:
    return "no end";
  case Cause::Failed:
    return reading.failure.known ? reading.failure.what : "failed";
  // None and the file access causes, such as Missing or ReadError, end here too; a caller that
  // must tell those apart has to look at cause.
  default:
    return "failed";
  }
}

std::string cutLine(std::string_view cause) {
  std::string line = "=== xyw: the document could not be read past this point: ";
  line += cause;
  line += " ===";
  return line;
}

} // namespace xyw::host
