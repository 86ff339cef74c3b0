/*
 * Reads a UNO stream either in place or from a copy in memory; the constructor picks the way once,
 * by whether the stream offers XSeekable, and fixes the size. Reads and seeks then work on a
 * position kept here, and the UNO stream is moved only when its own position differs. Once an
 * error is set, reads deliver no bytes and seeks return 0.
 */
#include "uno_source.h"

#include <algorithm>
#include <cstring>

#include <rtl/ustring.hxx>

#include "driver.h"

namespace xyw::office {

namespace {

// Bytes asked of the stream at a time when it is copied.
constexpr sal_Int32 kCopyChunk = 1 << 16;

} // namespace

UnoSource::UnoSource(const css::uno::Reference<css::io::XInputStream> &input)
    : input_(input), seekable_(input, css::uno::UNO_QUERY) {
  if (!input_.is()) {
    error_ = "no input stream";
    return;
  }
  try {
    if (seekable_.is()) {
      // A negative length becomes 0 and one past the limit becomes the limit plus one, which still
      // shows the document as too large.
      const sal_Int64 length = seekable_->getLength();
      // The reader refuses a document of 2 GiB or more, and says so.
      size_ = static_cast<std::uint64_t>(
          std::clamp<sal_Int64>(length, 0, static_cast<sal_Int64>(host::kLargestDocument) + 1));
      seekable_->seek(0);
      return;
    }
    copied_ = true;
    css::uno::Sequence<sal_Int8> chunk;
    for (;;) {
      const sal_Int32 got = input_->readBytes(chunk, kCopyChunk);
      if (got <= 0)
        break;
      const auto *bytes = reinterpret_cast<const unsigned char *>(chunk.getConstArray());
      copy_.insert(copy_.end(), bytes, bytes + got);
      // Stopping only once the limit is passed leaves size_ above it, so a stream that is too long
      // differs from one of exactly the limit.
      if (copy_.size() > host::kLargestDocument)
        break;
    }
    size_ = copy_.size();
  } catch (const css::uno::Exception &e) {
    fail("cannot be read", e);
    size_ = 0;
  }
}

void UnoSource::fail(const char *what, const css::uno::Exception &e) {
  if (!error_.empty())
    return;
  error_ = what;
  const rtl::OString message = rtl::OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8);
  if (message.getLength() > 0) {
    error_ += ": ";
    error_.append(message.getStr(), static_cast<std::size_t>(message.getLength()));
  }
}

std::uint32_t UnoSource::readBytes(void *buffer, std::uint32_t count) {
  // A stream that failed is not read again, from anywhere.
  if (!error_.empty() || position_ >= size_ || count == 0)
    return 0;
  // At most 1 MiB goes out in a call, which also fits sal_Int32, so a caller may get less than it
  // asked for and has to call again. With 10 bytes left and a count of 4096, want is 10.
  const auto want = static_cast<std::uint32_t>(
      std::min<std::uint64_t>({count, size_ - position_, std::uint64_t{1} << 20}));
  if (copied_) {
    std::memcpy(buffer, copy_.data() + position_, want);
    position_ += want;
    return want;
  }
  try {
    if (seekable_->getPosition() != static_cast<sal_Int64>(position_))
      seekable_->seek(static_cast<sal_Int64>(position_));
    const sal_Int32 got = input_->readBytes(buffer_, static_cast<sal_Int32>(want));
    if (got <= 0) {
      error_ = "ends before its length";
      return 0;
    }
    std::memcpy(buffer, buffer_.getConstArray(), static_cast<std::size_t>(got));
    position_ += static_cast<std::uint64_t>(got);
    return static_cast<std::uint32_t>(got);
  } catch (const css::uno::Exception &e) {
    fail("cannot be read", e);
    return 0;
  }
}

std::int32_t UnoSource::seekTo(std::int32_t offset, std::uint32_t origin) {
  if (!error_.empty())
    return 0;
  const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(size_) : 0;
  const std::int64_t target = base + offset;
  // The end itself is allowed: with size_ 100, origin 2 and offset 0 give 100, and the next read
  // returns 0. A target outside the range leaves the position as it was.
  if (target < 0 || target > static_cast<std::int64_t>(size_))
    return 0;
  // The stream itself is positioned at the next read.
  position_ = static_cast<std::uint64_t>(target);
  return 1;
}

std::uint32_t UnoSource::position() { return static_cast<std::uint32_t>(position_); }

void UnoSource::rewind() {
  position_ = 0;
  if (!seekable_.is())
    return;
  try {
    seekable_->seek(0);
  } catch (const css::uno::Exception &e) {
    fail("cannot be positioned", e);
  }
}

} // namespace xyw::office
