// HostServices bound to the object that serves them. The reader calls
// alloc, free and realloc with the address of the services' allocator
// slot, so the slot holds the object's address; the three functions the
// reader calls (with the host calling convention) find the object there
// and call its members:
//
//   void *allocate(std::uint32_t size);
//   std::int32_t release(void *block);
//   void *resize(void *block, std::uint32_t size);
//
// An owner keeps a BoundServices<Owner> member made with *this, may keep
// those three private with `friend class host::BoundServices<Owner>;`, and
// hands out services().
#pragma once

#include <cstdint>

#include "xywreader/xywreader.h"

namespace xyw::host {

template <typename Owner> class BoundServices {
public:
  explicit BoundServices(Owner &owner) {
    services_.allocator = &owner;
    services_.alloc = &BoundServices::alloc;
    services_.free = &BoundServices::free;
    services_.realloc = &BoundServices::realloc;
  }
  // A copy would still call the object it was made for.
  BoundServices(const BoundServices &) = delete;
  BoundServices &operator=(const BoundServices &) = delete;

  HostServices *services() { return &services_; }

private:
  static Owner &ownerOf(void *slot) { return *static_cast<Owner *>(*static_cast<void **>(slot)); }
  static void *XYW_CALL alloc(void *slot, std::uint32_t size) {
    return ownerOf(slot).allocate(size);
  }
  static std::int32_t XYW_CALL free(void *slot, void *block) {
    return ownerOf(slot).release(block);
  }
  static void *XYW_CALL realloc(void *slot, void *block, std::uint32_t size) {
    return ownerOf(slot).resize(block, size);
  }

  HostServices services_{};
};

} // namespace xyw::host
