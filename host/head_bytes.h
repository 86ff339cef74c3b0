// Reading a file's first bytes, as the content check and the signatures
// do: a byte past the end reads as 0, so a short file fails a test
// instead of being read beyond.
#pragma once

#include <cstddef>
#include <string_view>

namespace xyw::host {

constexpr unsigned char byteAt(std::string_view s, std::size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// Whether s begins with prefix, in any capitals of ASCII letters; the
// prefix is written in small letters.
constexpr bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i])
      return false;
  }
  return true;
}

} // namespace xyw::host
