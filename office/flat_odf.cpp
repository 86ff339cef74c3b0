/*
 * Serves a string held in memory as a UNO input stream that can also seek. Reads, skips and seeks
 * share one position, which never passes the end of the text; the count of bytes left is a plain
 * unsigned subtraction and depends on that. Closing drops the text, after which reading, skipping
 * and asking what is available throw.
 */
#include "flat_odf.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <com/sun/star/io/BufferSizeExceededException.hpp>
#include <com/sun/star/io/NotConnectedException.hpp>
#include <com/sun/star/io/XSeekable.hpp>
#include <com/sun/star/lang/IllegalArgumentException.hpp>
#include <cppuhelper/implbase2.hxx>

namespace xyw::office {

namespace {

class TextStream final : public cppu::WeakImplHelper2<css::io::XInputStream, css::io::XSeekable> {
public:
  explicit TextStream(std::string text) : text_(std::move(text)) {}

  sal_Int32 SAL_CALL readBytes(css::uno::Sequence<sal_Int8> &data, sal_Int32 count) override {
    if (closed_)
      throw css::io::NotConnectedException();
    if (count < 0)
      throw css::io::BufferSizeExceededException();
    // Clipping to what is left makes the last read short: asked for 4096 with 10 bytes left, it
    // returns 10 and sizes the sequence to match, and the next read returns 0, which marks the
    // end.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), left());
    data.realloc(static_cast<sal_Int32>(n));
    std::memcpy(data.getArray(), text_.data() + position_, n);
    position_ += n;
    return static_cast<sal_Int32>(n);
  }
  sal_Int32 SAL_CALL readSomeBytes(css::uno::Sequence<sal_Int8> &data, sal_Int32 most) override {
    // The whole text is already in memory, so there is never a wait that a partial read could
    // shorten.
    return readBytes(data, most);
  }
  void SAL_CALL skipBytes(sal_Int32 count) override {
    if (closed_)
      throw css::io::NotConnectedException();
    if (count < 0)
      throw css::io::BufferSizeExceededException();
    position_ += std::min<std::size_t>(static_cast<std::size_t>(count), left());
  }
  sal_Int32 SAL_CALL available() override {
    if (closed_)
      throw css::io::NotConnectedException();
    return static_cast<sal_Int32>(std::min<std::size_t>(left(), SAL_MAX_INT32));
  }
  void SAL_CALL closeInput() override {
    closed_ = true;
    // Swapping with an empty string gives the memory back, which clear() need not do. The position
    // must return to 0 with it, or left() would wrap round to a huge count.
    std::string().swap(text_);
    position_ = 0;
  }

  void SAL_CALL seek(sal_Int64 location) override {
    // A location equal to the length is allowed and puts the position at the end, where reads
    // return 0 bytes.
    if (location < 0 || static_cast<std::uint64_t>(location) > text_.size())
      throw css::lang::IllegalArgumentException();
    position_ = static_cast<std::size_t>(location);
  }
  sal_Int64 SAL_CALL getPosition() override { return static_cast<sal_Int64>(position_); }
  sal_Int64 SAL_CALL getLength() override { return static_cast<sal_Int64>(text_.size()); }

private:
  std::size_t left() const { return text_.size() - position_; }

  std::string text_;
  std::size_t position_ = 0;
  bool closed_ = false;
};

} // namespace

css::uno::Reference<css::io::XInputStream> textStream(std::string text) {
  // The returned Reference holds the stream, which deletes itself when the last reference to it is
  // released.
  return new TextStream(std::move(text));
}

} // namespace xyw::office
