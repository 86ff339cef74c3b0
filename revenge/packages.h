// Documents written as packages through the Document Liberation Project's
// generators: OpenDocument text through libodfgen's text generator, EPUB
// through libepubgen, each packed with libzip (the mimetype entry first
// and stored, then the rest). What the xyw tool's odt and epub commands
// write; the package is built whole in memory before anything is written.
#pragma once

#include <cstdio>
#include <string>

#include <librevenge-stream/librevenge-stream.h>

#include "xywreader/revenge.h"

namespace xyw::revenge {

// On success `package` holds the bytes of the .odt or .epub file; on
// failure it is empty and the result says why (the reading's reason, or
// the packing's), unless the options salvage what was read: a result with
// `salvaged` set fails with the package of what was read, its cut marked.
ParseResult writeOdt(librevenge::RVNGInputStream &input, const ParseOptions &options,
                     std::string &package);
ParseResult writeEpub(librevenge::RVNGInputStream &input, const ParseOptions &options,
                      std::string &package);

// An input stream over an open file, read on demand (the file is never
// held whole); a failed read is kept for the error message.
class FileInputStream final : public librevenge::RVNGInputStream {
public:
  FileInputStream() = default;
  ~FileInputStream() override;
  FileInputStream(const FileInputStream &) = delete;
  FileInputStream &operator=(const FileInputStream &) = delete;

  // False, with error(), when the file cannot be opened for reading.
  bool open(const std::string &path);
  const std::string &error() const { return error_; }

  bool isStructured() override { return false; }
  unsigned subStreamCount() override { return 0; }
  const char *subStreamName(unsigned) override { return nullptr; }
  bool existsSubStream(const char *) override { return false; }
  librevenge::RVNGInputStream *getSubStreamByName(const char *) override { return nullptr; }
  librevenge::RVNGInputStream *getSubStreamById(unsigned) override { return nullptr; }
  const unsigned char *read(unsigned long numBytes, unsigned long &numBytesRead) override;
  int seek(long offset, librevenge::RVNG_SEEK_TYPE seekType) override;
  long tell() override { return position_; }
  bool isEnd() override { return position_ >= size_; }

private:
  std::FILE *file_ = nullptr;
  long size_ = 0;
  long position_ = 0;
  std::string buffer_;
  std::string error_;
};

} // namespace xyw::revenge
