// Copies of a few bytes, where a call to memcpy would cost more than the
// copy: token texts, argument texts and mnemonics are mostly short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xyw {

// Copies n bytes (fewer than 16) from `from` to `to` in moves that may
// overlap one another but stay within the n bytes.
inline void copyShort(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
  if (n >= 8) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i)
      to[i] = from[i];
  }
}

// Sixteen bytes from `from` to `to`: the copy of a shorter run in one move,
// where both sides have sixteen bytes to spare.
inline void copySixteen(std::uint8_t *to, const std::uint8_t *from) { std::memcpy(to, from, 16); }

// Copies n bytes of any length.
inline void copyBytes(std::uint8_t *to, const std::uint8_t *from, std::size_t n) {
  if (n < 16)
    copyShort(to, from, n);
  else
    std::memcpy(to, from, n);
}

} // namespace xyw
