// The bytes the document format gives a meaning, and the classes of bytes
// its commands are made of.
#pragma once

#include <cstdint>

namespace xyw {

inline constexpr std::uint8_t kCommandOpen = 0xAE;  // an embedded command begins
inline constexpr std::uint8_t kCommandClose = 0xAF; // and ends
inline constexpr std::uint8_t kEndOfFile = 0x1A;    // the text ends

inline bool isCapital(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
inline bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

} // namespace xyw
