// Calls into the host's services. Every allocation of the library goes
// through these; results are checked by the callers.
#pragma once

#include <cstdint>

#include "core/context.h"

namespace xyw {

inline void *hostAlloc(ReaderContext &ctx, std::uint32_t size) {
  return ctx.host->alloc(&ctx.host->allocator, size);
}

inline void *hostRealloc(ReaderContext &ctx, void *block, std::uint32_t size) {
  return ctx.host->realloc(&ctx.host->allocator, block, size);
}

inline std::int32_t hostFree(ReaderContext &ctx, void *block) {
  return ctx.host->free(&ctx.host->allocator, block);
}

// Releases a block the context owns, if present, and clears the reference.
template <typename T> inline void releaseBlock(ReaderContext &ctx, T *&block) {
  if (block != nullptr) {
    hostFree(ctx, block);
    block = nullptr;
  }
}

// Makes an array of records hold at least `count` entries, growing its
// capacity geometrically. Returns false, leaving the array as it was, when
// the host has no memory or the size would not fit in 32 bits.
template <typename T>
inline bool reserveRecords(ReaderContext &ctx, T *&array, std::uint32_t &capacity,
                           std::uint32_t count) {
  if (array != nullptr && count <= capacity)
    return true;
  std::uint64_t wanted = array == nullptr ? count : capacity;
  while (wanted < count)
    wanted = wanted + wanted / 2 + 1;
  if (wanted * sizeof(T) > 0x7FFFFFFFu) {
    wanted = count;
    if (wanted * sizeof(T) > 0x7FFFFFFFu)
      return false;
  }
  const auto bytes = static_cast<std::uint32_t>(wanted * sizeof(T));
  void *grown = array == nullptr ? hostAlloc(ctx, bytes) : hostRealloc(ctx, array, bytes);
  if (grown == nullptr)
    return false;
  array = static_cast<T *>(grown);
  capacity = static_cast<std::uint32_t>(wanted);
  return true;
}

} // namespace xyw
