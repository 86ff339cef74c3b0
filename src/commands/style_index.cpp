/*
 * Maps style names to record indices through an open-addressed hash table whose slots hold an
 * index or -1 for empty. Names are not copied: a probe compares against the records themselves, so
 * a record's name must stay unchanged while it is indexed. A style has to be counted in styleCount
 * before it is indexed, since lookups ignore indices beyond the defined ones. If the table cannot
 * grow, it is dropped and lookups scan the records instead.
 */
#include "commands/style_index.h"

#include <cstring>

#include "core/host.h"

namespace xyw {

namespace {

std::uint32_t hashName(const char *name) {
  // This is 32-bit FNV-1a, and the unsigned multiplication wraps by design. The cast to unsigned
  // char gives bytes above 127 the same hash whether char is signed or not.
  std::uint32_t hash = 2166136261u;
  for (const char *p = name; *p != '\0'; ++p)
    hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  return hash;
}

// Clamps the count to between 0 and styleCapacity, so loops over the records stay inside the
// array.
std::int32_t definedCount(const ReaderContext &ctx) {
  std::int32_t count = ctx.doc.styleCount < 0 ? 0 : ctx.doc.styleCount;
  if (static_cast<std::uint32_t>(count) > ctx.doc.styleCapacity)
    count = static_cast<std::int32_t>(ctx.doc.styleCapacity);
  return count;
}

std::int32_t searchInOrder(const ReaderContext &ctx, const char *name) {
  const std::int32_t count = definedCount(ctx);
  for (std::int32_t i = 0; i < count; ++i) {
    const char *own = ctx.doc.styles[i].name;
    if (own != nullptr && std::strcmp(own, name) == 0)
      return i;
  }
  return -1;
}

void place(std::int32_t *slots, std::uint32_t slotCount, const char *name, std::int32_t index) {
  // The mask works only for a power of two, and the probe ends only if a slot is free. With 32
  // slots, a collision at 31 moves on to 0.
  std::uint32_t at = hashName(name) & (slotCount - 1);
  while (slots[at] >= 0)
    at = (at + 1) & (slotCount - 1);
  slots[at] = index;
}

// Keeps the index at most half full; rebuilt from the records on growth.
bool makeRoom(ReaderContext &ctx, std::int32_t entries) {
  // Sixteen entries fit the initial 32 slots; the seventeenth needs 34, so the table doubles to
  // 64.
  const auto needed = static_cast<std::uint64_t>(entries) * 2;
  if (ctx.doc.styleSlots != nullptr && needed <= ctx.doc.styleSlotCount)
    return true;
  std::uint64_t slotCount = ctx.doc.styleSlotCount == 0 ? 32 : ctx.doc.styleSlotCount;
  while (slotCount < needed)
    slotCount *= 2;
  if (slotCount * sizeof(std::int32_t) > 0x7FFFFFFFu)
    return false;
  auto *slots = static_cast<std::int32_t *>(
      hostAlloc(ctx, static_cast<std::uint32_t>(slotCount * sizeof(std::int32_t))));
  if (slots == nullptr)
    return false;
  for (std::uint64_t i = 0; i < slotCount; ++i)
    slots[i] = -1;
  const auto count = static_cast<std::uint32_t>(slotCount);
  const std::int32_t defined = definedCount(ctx);
  for (std::int32_t i = 0; i < defined; ++i)
    if (ctx.doc.styles[i].name != nullptr)
      place(slots, count, ctx.doc.styles[i].name, i);
  // The old table is released only once the new one is filled, so a failed allocation leaves it
  // intact.
  releaseBlock(ctx, ctx.doc.styleSlots);
  ctx.doc.styleSlots = slots;
  ctx.doc.styleSlotCount = count;
  return true;
}

} // namespace

std::int32_t findIndexedStyle(const ReaderContext &ctx, const char *name) {
  if (ctx.doc.styles == nullptr || name == nullptr)
    return -1;
  // With no table and no loss recorded, nothing has been indexed yet, so the answer is -1.
  if (ctx.doc.styleIndexLost != 0 || ctx.doc.styleSlots == nullptr)
    return ctx.doc.styleIndexLost != 0 ? searchInOrder(ctx, name) : -1;
  const std::int32_t defined = definedCount(ctx);
  const std::uint32_t mask = ctx.doc.styleSlotCount - 1;
  for (std::uint32_t at = hashName(name) & mask;; at = (at + 1) & mask) {
    const std::int32_t index = ctx.doc.styleSlots[at];
    if (index < 0)
      return -1;
    if (index < defined && ctx.doc.styles[index].name != nullptr &&
        std::strcmp(ctx.doc.styles[index].name, name) == 0)
      return index;
  }
}

void indexStyle(ReaderContext &ctx, std::int32_t index) {
  if (ctx.doc.styleIndexLost != 0 || ctx.doc.styles == nullptr ||
      ctx.doc.styles[index].name == nullptr)
    return;
  if (!makeRoom(ctx, index + 1)) {
    releaseBlock(ctx, ctx.doc.styleSlots);
    ctx.doc.styleSlotCount = 0;
    ctx.doc.styleIndexLost = 1;
    return;
  }
  // A rebuild in makeRoom may already have placed this record, and an earlier style may bear the
  // same name; neither case takes another slot.
  if (findIndexedStyle(ctx, ctx.doc.styles[index].name) < 0)
    place(ctx.doc.styleSlots, ctx.doc.styleSlotCount, ctx.doc.styles[index].name, index);
}

} // namespace xyw
