// A librevenge input stream over the stream that LibreOffice hands a
// detector or a filter (the media descriptor's InputStream). LibreOffice's
// streams can be positioned (XSeekable); one that cannot is read whole
// into memory first, up to the largest document the reader takes. A UNO
// exception of the stream ends reading there and is kept for the message:
// every later read and seek fails.
#pragma once

#include <string>
#include <vector>

#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/io/XSeekable.hpp>
#include <librevenge-stream/librevenge-stream.h>

namespace xyw::office {

class UnoInputStream final : public librevenge::RVNGInputStream {
public:
  explicit UnoInputStream(const css::uno::Reference<css::io::XInputStream> &input);
  UnoInputStream(const UnoInputStream &) = delete;
  UnoInputStream &operator=(const UnoInputStream &) = delete;

  // Empty while every call of the stream worked.
  const std::string &error() const { return error_; }
  // Puts LibreOffice's stream back at its start, for whoever reads it next.
  void rewind();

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
  void fail(const char *what, const css::uno::Exception &e);

  css::uno::Reference<css::io::XInputStream> input_;
  css::uno::Reference<css::io::XSeekable> seekable_;
  // The whole stream, when it cannot be positioned.
  std::vector<unsigned char> copy_;
  bool copied_ = false;
  css::uno::Sequence<sal_Int8> buffer_;
  long size_ = 0;
  long position_ = 0;
  std::string error_;
};

} // namespace xyw::office
