/*
 * Reads one document file from path to tokens and turns whatever stops the reading into a
 * DocumentFailure. DocumentFile::open checks the path, opens the file and builds the driver; step
 * then moves the driver on until it ends, and the driver's result decides the final failure. The
 * readDocumentFile functions run that sequence in one call, and the overloads that take a string
 * word the failure through describe.
 */
#include "document.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "failure_text.h"

namespace xyw::cli {

namespace {

using Cause = DocumentFailure::Cause;

// What a section that did not reach its end says of itself.
Cause causeOf(const host::StreamReading &reading) {
  // The first mark that is set names the cause, so a reading with both overrun and malformed set
  // counts as Overrun. Failed is what remains when none of them explains the stop.
  if (!reading.opened)
    return Cause::Unopened;
  if (reading.overrun != 0)
    return Cause::Overrun;
  if (reading.malformed)
    return Cause::Malformed;
  if (reading.capped)
    return Cause::NoEnd;
  return Cause::Failed;
}

} // namespace

std::string DocumentFailure::describe(const std::string &path) const {
  switch (cause) {
  case Cause::None:
    return {};
  case Cause::Missing:
    return path + ": no such file";
  case Cause::Inaccessible:
    return path + ": " + std::generic_category().message(errorNumber);
  case Cause::Directory:
    return path + ": is a directory, not a document";
  case Cause::CannotOpen:
    return path + ": cannot open: " + std::generic_category().message(errorNumber);
  case Cause::TooLarge:
    return path + ": too large for the reader (" + std::to_string(size) + " bytes)";
  case Cause::NoContext:
    return path + ": the reader could not allocate its context";
  // The causes that causeOf gives all come here, since their account lies in the section's reading
  // and the file's read error.
  default:
    return path + ": " + host::failureText(reading, readError);
  }
}

DocumentFile::DocumentFile(host::FontTable &fonts, DocumentHandlers handlers)
    : fonts_(fonts), handlers_(std::move(handlers)) {}

// Members are destroyed in reverse order of declaration, so the driver goes before the allocator
// and the file it was built on.
DocumentFile::~DocumentFile() = default;

bool checkDocumentPath(const std::string &path, std::filesystem::file_status &status,
                       DocumentFailure &failure) {
  namespace fs = std::filesystem;
  failure = DocumentFailure{};
  std::error_code ec;
  status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    // A missing file may show in ec as well as in the status, so that one error is set apart as
    // Missing; others, such as a folder that may not be searched, keep their number.
    if (ec && ec != std::errc::no_such_file_or_directory) {
      failure.cause = Cause::Inaccessible;
      failure.errorNumber = ec.value();
    } else {
      failure.cause = Cause::Missing;
    }
    return false;
  }
  if (fs::is_directory(status)) {
    failure.cause = Cause::Directory;
    return false;
  }
  return true;
}

bool checkDocumentPath(const std::string &path, std::filesystem::file_status &status,
                       std::string &error) {
  DocumentFailure failure;
  if (checkDocumentPath(path, status, failure))
    return true;
  error = failure.describe(path);
  return false;
}

bool DocumentFile::open(const std::string &path) {
  namespace fs = std::filesystem;
  fs::file_status status;
  if (!checkDocumentPath(path, status, failure_))
    return false;
  if (!file_.open(path)) {
    failure_.cause = Cause::CannotOpen;
    failure_.errorNumber = file_.errorNumber();
    return false;
  }
  // Stays 0 for a pipe or device, or when the size cannot be had; the size limit then does not
  // apply.
  std::uint64_t fileSize = 0;
  if (fs::is_regular_file(status)) {
    std::error_code ec;
    fileSize = fs::file_size(path, ec);
    if (ec)
      fileSize = 0;
    if (fileSize > host::kLargestDocument) {
      failure_.cause = Cause::TooLarge;
      failure_.size = fileSize;
      return false;
    }
  }

  host::Callbacks callbacks;
  callbacks.beginSection = handlers_.beginSection;
  callbacks.token = handlers_.token;
  if (handlers_.progress)
    callbacks.call = [this](const Section &section, const host::FillCall &call, std::string_view) {
      handlers_.progress(section, call.percent);
    };
  // Passed on only for a section that read to its end, so a handler must not count on an
  // endSection for each beginSection.
  if (handlers_.endSection)
    callbacks.endSection = [this](const host::StreamReading &reading) {
      if (reading.ok)
        handlers_.endSection(reading.section);
    };
  driver_ = std::make_unique<host::Driver>(file_.stream(), allocator_, fonts_,
                                           host::streamingOptions(fileSize), std::move(callbacks));
  return true;
}

bool DocumentFile::step() {
  if (driver_ == nullptr)
    return false;
  if (driver_->step())
    return true;
  host::DocumentReading reading = driver_->result();
  driver_.reset();
  const auto failed = [&](host::StreamReading &section) {
    // The cause is taken first, because the next line moves the section's contents away.
    failure_.cause = causeOf(section);
    failure_.reading = std::move(section);
    if (file_.readFailed())
      failure_.readError = file_.error();
  };
  // Only one failure is kept: the main text's before a header's or footer's, and of those the
  // first.
  if (!reading.allocated) {
    failure_.cause = Cause::NoContext;
  } else if (!reading.main.ok) {
    failed(reading.main);
  } else {
    for (host::StreamReading &sub : reading.subDocuments)
      if (!sub.ok) {
        failed(sub);
        break;
      }
  }
  return false;
}

bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, DocumentFailure &failure) {
  DocumentFile file(fonts, handlers);
  if (file.open(path))
    while (file.step()) {
    }
  failure = file.failure();
  return !failure.failed();
}

bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, std::string &error) {
  DocumentFailure failure;
  if (readDocumentFile(path, fonts, handlers, failure))
    return true;
  error = failure.describe(path);
  return false;
}

void reportError(const std::string &error) { std::fprintf(stderr, "xyw: %s\n", error.c_str()); }

} // namespace xyw::cli
