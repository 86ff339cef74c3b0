// Writing test documents: readable command delimiters, repeated pieces,
// runs of numbers; and the documents the tree ships.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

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

struct ShippedDocument {
  std::string name; // "examples/letter.xyw"
  std::string bytes;
};

// Every .xyw file in the given folders of the source tree, in name order.
inline std::vector<ShippedDocument> shippedDocuments(std::initializer_list<const char *> folders) {
  namespace fs = std::filesystem;
  std::vector<ShippedDocument> found;
  for (const char *folder : folders) {
    const fs::path path = fs::path(XYW_SOURCE_DIR) / folder;
    if (!fs::is_directory(path))
      continue;
    for (const auto &entry : fs::directory_iterator(path)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".xyw")
        continue;
      std::ifstream in(entry.path(), std::ios::binary);
      found.push_back({std::string(folder) + "/" + entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), {})});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const ShippedDocument &a, const ShippedDocument &b) { return a.name < b.name; });
  return found;
}

} // namespace xyw::test
