// A HostStream bound to the object that serves it. The reader calls the
// stream's read, seek and tell with the HostStream's address alone, so the
// stream sits first in a record that also holds the object's address; the
// three functions the reader calls (with the host calling convention) find
// the object there and call its members:
//
//   std::uint32_t readBytes(void *buffer, std::uint32_t count);
//   std::int32_t seekTo(std::int32_t offset, std::uint32_t origin);
//   std::uint32_t position();
//
// An owner keeps a BoundStream<Owner> member made with *this, may keep
// those three private with `friend class host::BoundStream<Owner>;`, and
// hands out stream().
#pragma once

#include <cstdint>
#include <type_traits>

#include "xywreader/xywreader.h"

namespace xyw::host {

template <typename Owner> class BoundStream {
public:
  explicit BoundStream(Owner &owner) : binding_{{}, &owner} {
    binding_.base.read = &BoundStream::read;
    binding_.base.seek = &BoundStream::seek;
    binding_.base.tell = &BoundStream::tell;
  }
  // A copy would still call the object it was made for.
  BoundStream(const BoundStream &) = delete;
  BoundStream &operator=(const BoundStream &) = delete;

  HostStream *stream() { return &binding_.base; }

private:
  struct Binding {
    HostStream base;
    Owner *owner;
  };
  // The reader's HostStream * is the address of a Binding.
  static_assert(std::is_standard_layout_v<Binding>);

  static Owner &ownerOf(HostStream *stream) { return *reinterpret_cast<Binding *>(stream)->owner; }
  static std::uint32_t XYW_CALL read(HostStream *stream, void *buffer, std::uint32_t count) {
    return ownerOf(stream).readBytes(buffer, count);
  }
  static std::int32_t XYW_CALL seek(HostStream *stream, std::int32_t offset, std::uint32_t origin) {
    return ownerOf(stream).seekTo(offset, origin);
  }
  static std::uint32_t XYW_CALL tell(HostStream *stream) { return ownerOf(stream).position(); }

  Binding binding_;
};

} // namespace xyw::host
