#include "failure_text.h"

namespace xyw::host {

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
  if (!reading.opened)
    return "the reader could not open " + section +
           (reading.failure.known ? ": " + reading.failure.what : std::string());
  std::string s;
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

} // namespace xyw::host
