#include "document.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace xyw::cli {

namespace {

// A section's fill calls end at 100 per cent; a call that makes no
// progress this many times over the file size is a library fault.
std::uint64_t callLimit(std::uint64_t fileSize) { return 1000 + 4 * fileSize; }

// The one-line account of a section that did not reach its end.
std::string describeFailure(const std::string &path, const host::StreamReading &reading,
                            const host::FileStream &file) {
  const std::string section = sectionTitle(reading.section);
  if (!reading.opened)
    return path + ": the reader could not open the " + section;
  if (reading.overrun != 0)
    return path + ": the reader claimed " + std::to_string(reading.overrun) +
           " bytes in fill call " + std::to_string(reading.callCount) + " of the " + section;
  if (reading.malformed)
    return path + ": malformed token in the " + section + " at byte " +
           std::to_string(reading.decodeError.offset) + ": " + reading.decodeError.message;
  if (reading.capped)
    return path + ": the reader made no end of the " + section + " after " +
           std::to_string(reading.callCount) + " fill calls (at " +
           std::to_string(reading.percent) + "%)";
  std::string s = path + ": the reader failed in the " + section + " at " +
                  std::to_string(reading.percent) + "% (fill call " +
                  std::to_string(reading.callCount) + ", " + std::to_string(reading.byteCount) +
                  " bytes of tokens so far)";
  if (reading.failure.known)
    s += ": " + reading.failure.describe();
  if (file.readFailed())
    s += ": read error: " + file.error();
  return s;
}

} // namespace

bool checkDocumentPath(const std::string &path, std::filesystem::file_status &status,
                       std::string &error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = path + ": " +
            (ec && ec != std::errc::no_such_file_or_directory ? ec.message()
                                                              : std::string("no such file"));
    return false;
  }
  if (fs::is_directory(status)) {
    error = path + ": is a directory, not a document";
    return false;
  }
  return true;
}

bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, std::string &error) {
  namespace fs = std::filesystem;
  fs::file_status status;
  if (!checkDocumentPath(path, status, error))
    return false;
  host::FileStream file;
  if (!file.open(path)) {
    error = path + ": cannot open: " + file.error();
    return false;
  }
  std::uint64_t fileSize = 0;
  if (fs::is_regular_file(status)) {
    std::error_code ec;
    fileSize = fs::file_size(path, ec);
    if (ec)
      fileSize = 0;
    if (fileSize > 0x7FFFFFFFu) {
      error = path + ": too large for the reader (" + std::to_string(fileSize) + " bytes)";
      return false;
    }
  }

  host::ReadOptions options;
  options.maxCalls = callLimit(fileSize);
  options.stopAtFailure = true;
  options.keepTokens = false;
  options.keepCalls = false;
  host::Callbacks callbacks;
  callbacks.beginSection = handlers.beginSection;
  callbacks.token = handlers.token;
  if (handlers.progress)
    callbacks.call = [&](const Section &section, const host::FillCall &call, std::string_view) {
      handlers.progress(section, call.percent);
    };
  if (handlers.endSection)
    callbacks.endSection = [&](const host::StreamReading &reading) {
      if (reading.ok)
        handlers.endSection(reading.section);
    };
  host::Allocator allocator;
  const host::DocumentReading reading =
      host::readDocument(file.stream(), allocator, fonts, options, callbacks);
  if (!reading.allocated) {
    error = path + ": the reader could not allocate its context";
    return false;
  }
  if (!reading.main.ok) {
    error = describeFailure(path, reading.main, file);
    return false;
  }
  for (const host::StreamReading &sub : reading.subDocuments)
    if (!sub.ok) {
      error = describeFailure(path, sub, file);
      return false;
    }
  return true;
}

void reportError(const std::string &error) { std::fprintf(stderr, "xyw: %s\n", error.c_str()); }

} // namespace xyw::cli
