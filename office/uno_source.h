// The stream that LibreOffice hands a detector or a filter (the media
// descriptor's InputStream) as a document source of the host kit
// (host/document_source.h), so that the extension reads its documents as
// every other host of the project does: the same sample, size limit and
// account of a failure. LibreOffice's streams can be positioned
// (XSeekable); one that cannot is read whole into memory first, up to the
// largest document the reader takes. A UNO exception of the stream ends
// reading there and is kept as the stream's account: every later read
// fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/io/XSeekable.hpp>

#include "document_source.h"
#include "stream_binding.h"

namespace xyw::office {

class UnoSource final : public host::DocumentSource {
public:
  explicit UnoSource(const css::uno::Reference<css::io::XInputStream> &input);
  UnoSource(const UnoSource &) = delete;
  UnoSource &operator=(const UnoSource &) = delete;

  HostStream *stream() override { return stream_.stream(); }
  std::uint64_t size() const override { return size_; }
  // Empty while every call of the stream worked.
  std::string streamError() const override { return error_; }
  // Puts LibreOffice's stream back at its start, for whoever reads it next.
  void rewind();

private:
  friend class host::BoundStream<UnoSource>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count);
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin);
  std::uint32_t position();
  void fail(const char *what, const css::uno::Exception &e);

  host::BoundStream<UnoSource> stream_{*this};
  css::uno::Reference<css::io::XInputStream> input_;
  css::uno::Reference<css::io::XSeekable> seekable_;
  // The whole stream, when it cannot be positioned.
  std::vector<unsigned char> copy_;
  bool copied_ = false;
  css::uno::Sequence<sal_Int8> buffer_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::string error_;
};

} // namespace xyw::office
