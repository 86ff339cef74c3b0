#include "file_signature.h"

#include "head_bytes.h"

namespace xyw::host {

namespace {

using K = ContentKind;

constexpr bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// ---- the signatures that are more than a fixed first few bytes

bool machO(std::string_view s) {
  for (const char *m :
       {"\xFE\xED\xFA\xCE", "\xFE\xED\xFA\xCF", "\xCE\xFA\xED\xFE", "\xCF\xFA\xED\xFE"})
    if (startsWith(s, m))
      return true;
  return false;
}

bool zip(std::string_view s) {
  return startsWith(s, "PK\x03\x04") || startsWith(s, "PK\x05\x06") || startsWith(s, "PK\x07\x08");
}

bool lha(std::string_view s) {
  return s.size() >= 7 && byteAt(s, 2) == '-' && byteAt(s, 3) == 'l' &&
         (byteAt(s, 4) == 'h' || byteAt(s, 4) == 'z') && byteAt(s, 6) == '-';
}

// ARC archives begin with 0x1A, a method byte and a member name.
bool arc(std::string_view s) {
  if (s.size() < 29 || byteAt(s, 0) != 0x1A || byteAt(s, 1) < 1 || byteAt(s, 1) > 0x14)
    return false;
  std::size_t i = 2;
  for (; i < 15 && byteAt(s, i) != 0; ++i)
    if (byteAt(s, i) < 0x21 || byteAt(s, i) > 0x7E)
      return false;
  return i > 2 && i < 15;
}

bool tar(std::string_view s) { return s.size() >= 262 && s.compare(257, 5, "ustar") == 0; }

bool gif(std::string_view s) { return startsWith(s, "GIF87a") || startsWith(s, "GIF89a"); }

bool bmp(std::string_view s) {
  // "BM", the file size, two reserved words of 0, the offset of the pixels.
  return s.size() >= 26 && startsWith(s, "BM") && byteAt(s, 6) == 0 && byteAt(s, 7) == 0 &&
         byteAt(s, 8) == 0 && byteAt(s, 9) == 0 && byteAt(s, 14) >= 12;
}

bool tiff(std::string_view s) {
  return startsWith(s, std::string_view("II*\x00", 4)) ||
         startsWith(s, std::string_view("MM\x00*", 4));
}

// A PCX header is 128 bytes: 0x0A, a version, encoding 1, bits per pixel.
bool pcx(std::string_view s) {
  if (s.size() < 128 || byteAt(s, 0) != 0x0A || byteAt(s, 2) != 1)
    return false;
  const unsigned char version = byteAt(s, 1), bits = byteAt(s, 3);
  return (version == 0 || (version >= 2 && version <= 5)) &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// Lotus 1-2-3 and Quattro Pro files begin with a BOF record: type 0,
// length 2, then the file's version word.
bool lotus(std::string_view s) {
  if (!startsWith(s, std::string_view("\x00\x00\x02\x00", 4)) || s.size() < 6)
    return false;
  const unsigned version = byteAt(s, 4) | (byteAt(s, 5) << 8);
  return (version >= 0x0404 && version <= 0x0406) || (version & 0xFF00) == 0x1000 ||
         version == 0x5120;
}

// A dBASE table: version byte, date of last change (YY MM DD), record
// count, then a header length of 32 bytes per field plus 33 or so.
bool dbase(std::string_view s) {
  if (s.size() < 32)
    return false;
  const unsigned char v = byteAt(s, 0);
  if (v != 0x02 && v != 0x03 && v != 0x30 && v != 0x83 && v != 0x8B && v != 0xF5)
    return false;
  const unsigned month = byteAt(s, 2), day = byteAt(s, 3);
  const unsigned header = byteAt(s, 8) | (byteAt(s, 9) << 8);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && header >= 33 &&
         (header - 1) % 32 == 0;
}

bool wordForDos(std::string_view s) {
  return s.size() >= 4 && (byteAt(s, 0) == 0x31 || byteAt(s, 0) == 0x32) && byteAt(s, 1) == 0xBE &&
         byteAt(s, 2) == 0 && byteAt(s, 3) == 0;
}

// HTML or XML after a byte order mark and white space.
bool markup(std::string_view s) {
  if (startsWith(s, "\xEF\xBB\xBF"))
    s.remove_prefix(3);
  while (!s.empty() && (s[0] == ' ' || s[0] == '\t' || s[0] == '\r' || s[0] == '\n'))
    s.remove_prefix(1);
  return startsWith(s, "<?xml") || startsWithNoCase(s, "<!doctype html") ||
         startsWithNoCase(s, "<html");
}

// A signature and how the bytes are matched to it: a fixed prefix, or a
// test of their own.
struct Rule {
  Signature signature;
  std::string_view prefix; // when there is no test
  bool (*test)(std::string_view) = nullptr;

  bool matches(std::string_view s) const {
    return test != nullptr ? test(s) : startsWith(s, prefix);
  }
};

// In the order they are tried: the first that matches tells the kind.
constexpr Rule kRules[] = {
    {{K::Program, "DOS/Windows program (MZ header)", nullptr}, "MZ"},
    {{K::Program, "ELF program", nullptr},
     "\x7F"
     "ELF"},
    {{K::Program, "Mach-O program", nullptr}, {}, machO},
    {{K::Program, "Java class or universal binary", nullptr}, "\xCA\xFE\xBA\xBE"},
    {{K::Script, "script (#! line)", nullptr}, "#!"},
    {{K::Archive, "zip archive", nullptr}, {}, zip},
    {{K::Archive, "gzip data", nullptr}, "\x1F\x8B"},
    {{K::Archive, "bzip2 data", nullptr}, "BZh"},
    {{K::Archive, "xz data", nullptr},
     std::string_view("\xFD"
                      "7zXZ\x00",
                      6)},
    {{K::Archive, "7-Zip archive", nullptr}, "7z\xBC\xAF\x27\x1C"},
    {{K::Archive, "RAR archive", nullptr}, "Rar!\x1A\x07"},
    {{K::Archive, "LHA archive", nullptr}, {}, lha},
    {{K::Archive, "ARC archive", nullptr}, {}, arc},
    {{K::Archive, "tar archive", nullptr}, {}, tar},
    {{K::Image, "PNG image", "image/png"}, "\x89PNG\r\n\x1A\n"},
    {{K::Image, "GIF image", "image/gif"}, {}, gif},
    {{K::Image, "JPEG image", "image/jpeg"}, "\xFF\xD8\xFF"},
    {{K::Image, "BMP image", "image/bmp"}, {}, bmp},
    {{K::Image, "TIFF image", "image/tiff"}, {}, tiff},
    {{K::Image, "PCX image", "image/x-pcx"}, {}, pcx},
    {{K::Spreadsheet, "Lotus 1-2-3 or Quattro Pro spreadsheet", nullptr}, {}, lotus},
    {{K::Spreadsheet, "dBASE table", nullptr}, {}, dbase},
    {{K::OtherDocument, "PDF document", nullptr}, "%PDF-"},
    {{K::OtherDocument, "PostScript document", nullptr}, "%!PS"},
    {{K::OtherDocument, "RTF document", nullptr}, "{\\rtf"},
    {{K::OtherDocument, "WordPerfect document", nullptr},
     "\xFF"
     "WPC"},
    {{K::OtherDocument, "Word for DOS document", nullptr}, {}, wordForDos},
    {{K::OtherDocument, "OLE compound file (Word, Excel, ...)", nullptr},
     "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"},
    {{K::OtherDocument, "HTML or XML document", nullptr}, {}, markup},
};

} // namespace

const Signature *signatureOf(std::string_view head) {
  for (const Rule &rule : kRules)
    if (rule.matches(head))
      return &rule.signature;
  return nullptr;
}

const char *imageMimeType(std::string_view head) {
  for (const Rule &rule : kRules)
    if (rule.signature.kind == ContentKind::Image && rule.matches(head))
      return rule.signature.mimeType;
  return nullptr;
}

} // namespace xyw::host
