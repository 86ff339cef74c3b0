#include "shown_names.h"

#include "encodings.h"

namespace xyw::cli {

namespace {

// The length of the valid UTF-8 character at s[i] that is no control
// character (C0, DEL, C1), or 0.
std::size_t printableAt(std::string_view s, std::size_t i) {
  char32_t cp = 0;
  const std::size_t n = host::utf8CharacterAt(s, i, cp);
  return n > 0 && cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0) ? n : 0;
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
