// A zip package written in memory with libzip: the first entry stored
// (a package's mimetype), every other one deflated.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xyw::render {

struct ZipEntry {
  std::string name;
  std::string data;
};

// The package's bytes; false with `error` when libzip could not make it.
bool zipPackage(const std::vector<ZipEntry> &entries, std::string &package, std::string &error);

} // namespace xyw::render
