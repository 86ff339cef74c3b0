#include "shown_names.h"

namespace xyw::cli {

namespace {

// The length of the valid UTF-8 character at s[i] that is no control
// character, or 0.
std::size_t printableAt(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) {
    return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u;
  };
  const unsigned c = at(i);
  if (c < 0x80)
    return c >= 0x20 && c != 0x7F ? 1 : 0;
  // The second byte's range, which rules out overlong forms, surrogates
  // and code points past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  std::size_t n = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    if (c == 0xC2)
      low = 0xA0; // U+0080 to U+009F are the C1 controls
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    low = c == 0xE0 ? 0xA0 : 0x80;
    high = c == 0xED ? 0x9F : 0xBF;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    low = c == 0xF0 ? 0x90 : 0x80;
    high = c == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (at(i + 1) < low || at(i + 1) > high)
    return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80)
      return 0;
  return i + n <= s.size() ? n : 0;
}

} // namespace

std::string shownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (const std::size_t n = printableAt(name, i); n > 0) {
      out.append(name, i, n);
      i += n;
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(name[i++]);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string nameBytes(std::string_view name) {
  if (shownName(name) == name)
    return {};
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 3 <= name.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(name[i]) << 16 |
                       static_cast<unsigned char>(name[i + 1]) << 8 |
                       static_cast<unsigned char>(name[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6)
      out += kAlphabet[(v >> shift) & 63];
  }
  if (const std::size_t left = name.size() - i; left > 0) {
    unsigned v = static_cast<unsigned char>(name[i]) << 16;
    if (left == 2)
      v |= static_cast<unsigned char>(name[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

} // namespace xyw::cli
