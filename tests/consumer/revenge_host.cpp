// A program that takes documents through librevenge, built against an
// installed xywreader's librevenge interface: it reads the document named
// on its command line into librevenge's own plain-text generator and
// prints the text, or one line saying why it could not.
#include <cstdio>

#include <librevenge-generators/librevenge-generators.h>
#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>
#include <xywreader/revenge.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: revenge_host FILE\n");
    return 2;
  }
  librevenge::RVNGFileStream input(argv[1]);
  const xyw::revenge::Detection detection = xyw::revenge::detect(input);
  if (!detection.supported()) {
    std::fprintf(stderr, "%s: not a XyWrite document\n", argv[1]);
    return 1;
  }
  librevenge::RVNGString text;
  librevenge::RVNGTextTextGenerator generator(text);
  const xyw::revenge::ParseResult result = xyw::revenge::parse(input, generator);
  if (!result) {
    std::fprintf(stderr, "%s: %s\n", argv[1], result.message.c_str());
    return 1;
  }
  std::fputs(text.cstr(), stdout);
  return 0;
}
