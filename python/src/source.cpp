/*
 * Readies a path for the reader without touching Python objects: prepare() must come first, since
 * admit() samples whatever readable() then names, and failures go into the Refusal.
 */
#include "source.h"

#include <cerrno>
#include <cstdio>

#include "driver.h"

namespace xyw::python {

bool Source::prepare(const std::string &path, Refusal &refusal) {
  path_ = path;
  // "-" is a file of that name here, not standard input.
  return path == "-" || !cli::needsCopy(path) ||
         copy_.make(path, path, host::kLargestDocument, refusal.copyError);
}

bool Source::admit(bool check, Refusal &refusal) const {
  if (!check)
    return true;
  std::string head;
  bool whole = false;
  int errorNumber = 0;
  if (!readSample(readable(), head, whole, errorNumber))
    return true;
  const host::ContentCheck content = host::checkContent(head, whole);
  if (content.document())
    return true;
  refusal.notDocument = content;
  return false;
}

bool readSample(const std::string &path, std::string &head, bool &whole, int &errorNumber) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    errorNumber = errno;
    return false;
  }
  // One byte more than the sample tells a file that just fills it from a longer one: with a sample
  // of N, reading N means whole, N + 1 not.
  head.resize(host::kContentSampleSize + 1);
  const std::size_t n = std::fread(head.data(), 1, head.size(), file);
  const bool bad = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  errorNumber = errno;
  std::fclose(file);
  if (bad)
    return false;
  whole = n <= host::kContentSampleSize;
  head.resize(std::min(n, host::kContentSampleSize));
  return true;
}

} // namespace xyw::python
