// A librevenge input stream as a document source (host/document_source.h),
// the one adapter between the interface's streams and the reader. The
// reader seeks to absolute offsets and reads blocks; the input stream may
// give fewer bytes than asked at a time, so each read gathers until the
// block is whole or the stream ends. A read that fails is the reader's to
// tell (the document could not be read at byte n): the stream adds
// nothing to that.
#pragma once

#include <cstdint>
#include <string>

#include <librevenge-stream/librevenge-stream.h>

#include "document_source.h"
#include "stream_binding.h"
#include "xywreader/xywreader.h"

namespace xyw::revenge::detail {

class InputStreamAdapter final : public host::DocumentSource {
public:
  // Measures the input (from its start to its end) and puts it at 0.
  explicit InputStreamAdapter(librevenge::RVNGInputStream &input);
  InputStreamAdapter(const InputStreamAdapter &) = delete;
  InputStreamAdapter &operator=(const InputStreamAdapter &) = delete;

  HostStream *stream() override { return stream_.stream(); }
  std::uint64_t size() const override { return size_; }
  // Why the input could not be put at its start to be read; empty when it
  // could.
  const std::string &error() const { return error_; }

private:
  friend class host::BoundStream<InputStreamAdapter>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count);
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin);
  std::uint32_t position();

  host::BoundStream<InputStreamAdapter> stream_{*this};
  librevenge::RVNGInputStream &input_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::string error_;
};

} // namespace xyw::revenge::detail
