// One shape read a given number of times, the way reader_bench reads it,
// for profilers that count rather than time:
//
//   reader_profile SHAPE SIZE [READINGS]   read it (default: once)
//   reader_profile SHAPE SIZE --write FILE  write the document to FILE
//
// SHAPE is one of shapes.h's kShapes (prose, typical, dense, translated, accents,
// plain, tabbed, mixed, notes). Under
// `valgrind --tool=callgrind --toggle-collect=xywFillBuffer` the total
// divided by READINGS is the instruction count of one reading.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "lean_reading.h"
#include "shapes.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: reader_profile SHAPE SIZE [READINGS | --write FILE]\n");
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3 || argc > 5)
    return usage();
  const xyw::shapes::Shape *shape = xyw::shapes::shapeNamed(argv[1]);
  const unsigned long long size = std::strtoull(argv[2], nullptr, 10);
  if (shape == nullptr || size == 0)
    return usage();
  const std::string document = shape->make(static_cast<std::size_t>(size));
  if (argc == 5) {
    if (std::strcmp(argv[3], "--write") != 0)
      return usage();
    std::ofstream out(argv[4], std::ios::binary);
    out.write(document.data(), static_cast<std::streamsize>(document.size()));
    return out ? 0 : 1;
  }
  const unsigned long readings = argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1;
  std::uint64_t output = 0;
  for (unsigned long i = 0; i < readings; ++i) {
    const xyw::bench::Lean lean = xyw::bench::readOnce(document);
    if (!lean.ok) {
      std::fprintf(stderr, "reader_profile: the reading of %s did not complete\n", shape->name);
      return 1;
    }
    output += lean.output;
  }
  std::printf("%s %zu bytes, %lu readings, %llu token bytes\n", shape->name, document.size(),
              readings, static_cast<unsigned long long>(output));
  return 0;
}
