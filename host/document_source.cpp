/*
 * Opens a document's file and takes the sample that the content check judges. FileSource::open
 * first settles which path to read, the given one or that of a temporary copy, then checks that
 * path, opens it and notes its size. The three readSample functions differ in where the bytes come
 * from and how a failure is told, and share one loop, fill, that gathers them.
 */
#include "document_source.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "driver.h"

namespace xyw::host {

namespace {

namespace fs = std::filesystem;
using Cause = DocumentFailure::Cause;

// Whether path names something that can be read as a document: false, with
// the cause, when it does not exist, cannot be looked at or is a folder.
bool checkPath(const std::string &path, fs::file_status &status, DocumentFailure &failure) {
  std::error_code ec;
  status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    // A missing file may come with an error code or with none, so both cases count as Missing;
    // other errors, such as a refused lookup, keep their number.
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

// The sample's bytes, `take` reading up to n of them at a time (0 at the
// end).
template <typename Take> void fill(Sample &sample, Take take) {
  // One byte more than the sample is asked for, to tell a document that just fits from a longer
  // one: 65536 bytes read means whole, 65537 means cut, and the extra byte is dropped below.
  sample.head.resize(kContentSampleSize + 1);
  std::size_t n = 0;
  // A read may give fewer bytes than asked without being at the end, so only a read of 0 stops the
  // loop early.
  while (n < sample.head.size()) {
    const std::size_t got = take(sample.head.data() + n, sample.head.size() - n);
    if (got == 0)
      break;
    n += got;
  }
  sample.whole = n <= kContentSampleSize;
  sample.head.resize(std::min(n, kContentSampleSize));
}

} // namespace

bool FileSource::open(const std::string &path, bool standardInput) {
  failure_ = DocumentFailure{};
  std::string readable = path;
#if !defined(_WIN32)
  if (standardInput || needsCopy(path)) {
    if (!copy_.make(path, standardInput, kLargestDocument, failure_))
      return false;
    readable = copy_.path();
  }
#else
  (void)standardInput;
#endif
  fs::file_status status;
  // When a copy was made, it is the copy that is checked, opened and measured from here on.
  if (!checkPath(readable, status, failure_))
    return false;
  if (!file_.open(readable)) {
    failure_.cause = Cause::CannotOpen;
    failure_.errorNumber = file_.errorNumber();
    return false;
  }
  std::error_code ec;
  // Only a regular file has a length worth asking for; 0 stands for unknown, also when the lookup
  // fails.
  size_ = fs::is_regular_file(status) ? fs::file_size(readable, ec) : 0;
  if (ec)
    size_ = 0;
  return true;
}

bool FileSource::copied() const {
#if !defined(_WIN32)
  return !copy_.path().empty();
#else
  return false;
#endif
}

std::string FileSource::streamError() const { return file_.readFailed() ? file_.error() : ""; }

// A failed read and the end of the stream both stop fill, so streamError() is asked afterwards to
// tell them apart.
bool readSample(DocumentSource &source, Sample &sample) {
  HostStream *stream = source.stream();
  if (stream->seek(stream, 0, 0) == 0)
    return false;
  fill(sample, [&](char *data, std::size_t n) {
    return static_cast<std::size_t>(stream->read(stream, data, static_cast<std::uint32_t>(n)));
  });
  // The reader reads from wherever it seeks, but a stream is left as it
  // was found.
  return stream->seek(stream, 0, 0) != 0 && source.streamError().empty();
}

bool readSample(std::FILE *file, Sample &sample, int &errorNumber) {
  fill(sample, [&](char *data, std::size_t n) { return std::fread(data, 1, n, file); });
  if (std::ferror(file) == 0)
    return true;
  // Taken at once, before the caller's fclose can change errno.
  errorNumber = errno;
  return false;
}

bool readSample(const std::string &path, Sample &sample, DocumentFailure &failure) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    failure.cause = errno == ENOENT ? Cause::Missing : Cause::CannotOpen;
    failure.errorNumber = errno;
    return false;
  }
  int errorNumber = 0;
  const bool ok = readSample(file, sample, errorNumber);
  std::fclose(file);
  if (!ok) {
    failure.cause = Cause::ReadError;
    failure.errorNumber = errorNumber;
  }
  return ok;
}

} // namespace xyw::host
