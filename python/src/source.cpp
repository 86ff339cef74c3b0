#include "source.h"

#include <cerrno>
#include <cstdio>

#include "driver.h"

namespace xyw::python {

bool Source::prepare(const std::string &path, std::string &error) {
  path_ = path;
  // "-" is a file of that name here, not standard input.
  return path == "-" || !cli::needsCopy(path) ||
         copy_.make(path, path, host::kLargestDocument, error);
}

std::optional<host::ContentCheck> Source::check() const {
  std::string head;
  bool whole = false;
  int errorNumber = 0;
  if (!readSample(readable(), head, whole, errorNumber))
    return std::nullopt;
  return host::checkContent(head, whole);
}

bool readSample(const std::string &path, std::string &head, bool &whole, int &errorNumber) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    errorNumber = errno;
    return false;
  }
  head.resize(host::kContentSampleSize + 1);
  const std::size_t n = std::fread(head.data(), 1, head.size(), file);
  const bool bad = std::ferror(file) != 0;
  errorNumber = errno;
  std::fclose(file);
  if (bad)
    return false;
  whole = n <= host::kContentSampleSize;
  head.resize(std::min(n, host::kContentSampleSize));
  return true;
}

} // namespace xyw::python
