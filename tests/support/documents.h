// Writing test documents: readable command delimiters, repeated pieces,
// runs of numbers.
#pragma once

#include <cstddef>
#include <string>

namespace xyw::test {

// A document written with readable delimiters: "{" stands for 0xAE and
// "}" for 0xAF (use raw bytes where a real brace is meant).
inline std::string doc(const std::string &text) {
  std::string bytes = text;
  for (char &c : bytes) {
    if (c == '{')
      c = static_cast<char>(0xAE);
    else if (c == '}')
      c = static_cast<char>(0xAF);
  }
  return bytes;
}

// `piece` `times` times over.
inline std::string repeat(const std::string &piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i)
    s += piece;
  return s;
}

// "first,first+1,...,last".
inline std::string values(int first, int last) {
  std::string s;
  for (int v = first; v <= last; ++v)
    s += (v == first ? "" : ",") + std::to_string(v);
  return s;
}

} // namespace xyw::test
