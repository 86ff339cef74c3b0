/*
 * Serves librevenge's reads from a UNO stream, either directly or out of a copy in memory. The
 * constructor chooses: a stream that can be positioned is measured and put at its start, another
 * is read whole into copy_. From then on seek moves only position_, and read brings the UNO stream
 * to it when the two differ. The first failure is kept in error_, after which read gives nothing
 * and seek refuses.
 */
#include "uno_input_stream.h"

#include <algorithm>
#include <cstring>

#include <rtl/ustring.hxx>

#include "driver.h"

namespace xyw::office {

namespace {

// Bytes asked of the stream at a time when it is copied.
constexpr sal_Int32 kCopyChunk = 1 << 16;

} // namespace

UnoInputStream::UnoInputStream(const css::uno::Reference<css::io::XInputStream> &input)
    : input_(input), seekable_(input, css::uno::UNO_QUERY) {
  if (!input_.is()) {
    error_ = "no input stream";
    return;
  }
  try {
    if (seekable_.is()) {
      // A length above the limit becomes the limit plus one, which is enough to show that the
      // document is too large; a negative one becomes 0.
      const sal_Int64 length = seekable_->getLength();
      // The reader refuses a document of 2 GiB or more, and says so.
      size_ = static_cast<long>(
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
      // Stopping just past the limit bounds the memory used and still leaves a size that shows as
      // too large.
      if (copy_.size() > host::kLargestDocument)
        break;
    }
    size_ = static_cast<long>(copy_.size());
  } catch (const css::uno::Exception &e) {
    fail("cannot be read", e);
    // Bytes copied before the failure do not count: the stream is at its end at once.
    size_ = 0;
  }
}

void UnoInputStream::fail(const char *what, const css::uno::Exception &e) {
  if (!error_.empty())
    return;
  error_ = what;
  const rtl::OString message = rtl::OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8);
  if (message.getLength() > 0) {
    error_ += ": ";
    error_.append(message.getStr(), static_cast<std::size_t>(message.getLength()));
  }
}

// May give less than asked, at most 1 MiB. Without a copy the bytes lie in buffer_, which the next
// read overwrites.
const unsigned char *UnoInputStream::read(unsigned long numBytes, unsigned long &numBytesRead) {
  numBytesRead = 0;
  if (!error_.empty() || position_ >= size_ || numBytes == 0)
    return nullptr;
  const unsigned long left = static_cast<unsigned long>(size_ - position_);
  const unsigned long want = std::min<unsigned long>({numBytes, left, 1ul << 20});
  if (copied_) {
    numBytesRead = want;
    const unsigned char *data = copy_.data() + position_;
    position_ += static_cast<long>(want);
    return data;
  }
  try {
    if (seekable_->getPosition() != position_)
      seekable_->seek(position_);
    const sal_Int32 got = input_->readBytes(buffer_, static_cast<sal_Int32>(want));
    // The position is still short of the measured size here, so getting nothing is a failure and
    // not the end.
    if (got <= 0) {
      error_ = "ends before its length";
      return nullptr;
    }
    position_ += got;
    numBytesRead = static_cast<unsigned long>(got);
    return reinterpret_cast<const unsigned char *>(buffer_.getConstArray());
  } catch (const css::uno::Exception &e) {
    fail("cannot be read", e);
    return nullptr;
  }
}

void UnoInputStream::rewind() {
  position_ = 0;
  if (!seekable_.is())
    return;
  try {
    seekable_->seek(0);
  } catch (const css::uno::Exception &e) {
    fail("cannot be positioned", e);
  }
}

int UnoInputStream::seek(long offset, librevenge::RVNG_SEEK_TYPE seekType) {
  // A stream that failed is not read again, from anywhere.
  if (!error_.empty())
    return -1;
  long target = offset;
  if (seekType == librevenge::RVNG_SEEK_CUR)
    target += position_;
  else if (seekType == librevenge::RVNG_SEEK_END)
    target += size_;
  // The end itself is allowed: with a size of 10, target 10 is taken and 11 refused, leaving the
  // position unchanged.
  if (target < 0 || target > size_)
    return -1;
  // The stream itself is positioned at the next read.
  position_ = target;
  return 0;
}

} // namespace xyw::office
