#include "content_check.h"

#include <algorithm>
#include <array>
#include <cstring>

// The reader's own list of mnemonics (header-only, no dependency), reached
// by its path so that every build of the host kit finds it.
#include "../src/commands/mnemonics.h"

namespace xyw::host {

namespace {

constexpr unsigned char kOpen = 0xAE;
constexpr unsigned char kClose = 0xAF;
constexpr unsigned char kEnd = 0x1A;
constexpr unsigned char kTriple = 0xFE;

// How far after its 0xAE a command's closing 0xAF is looked for.
constexpr std::size_t kCommandReach = 4096;

unsigned char at(std::string_view s, std::size_t i) {
  return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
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

struct Signature {
  ContentKind kind;
  const char *reason;
};

// Lotus 1-2-3 and Quattro Pro files begin with a BOF record: type 0,
// length 2, then the file's version word.
bool lotus(std::string_view s) {
  if (!startsWith(s, std::string_view("\x00\x00\x02\x00", 4)) || s.size() < 6)
    return false;
  const unsigned version = at(s, 4) | (at(s, 5) << 8);
  return (version >= 0x0404 && version <= 0x0406) || (version & 0xFF00) == 0x1000 ||
         version == 0x5120;
}

// A dBASE table: version byte, date of last change (YY MM DD), record
// count, then a header length of 32 bytes per field plus 33 or so.
bool dbase(std::string_view s) {
  if (s.size() < 32)
    return false;
  const unsigned char v = at(s, 0);
  if (v != 0x02 && v != 0x03 && v != 0x30 && v != 0x83 && v != 0x8B && v != 0xF5)
    return false;
  const unsigned month = at(s, 2), day = at(s, 3);
  const unsigned header = at(s, 8) | (at(s, 9) << 8);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && header >= 33 &&
         (header - 1) % 32 == 0;
}

// ARC archives begin with 0x1A, a method byte and a member name.
bool arc(std::string_view s) {
  if (s.size() < 29 || at(s, 0) != kEnd || at(s, 1) < 1 || at(s, 1) > 0x14)
    return false;
  std::size_t i = 2;
  for (; i < 15 && at(s, i) != 0; ++i)
    if (at(s, i) < 0x21 || at(s, i) > 0x7E)
      return false;
  return i > 2 && i < 15;
}

bool pcx(std::string_view s) {
  if (s.size() < 128 || at(s, 0) != 0x0A || at(s, 2) != 1)
    return false;
  const unsigned char version = at(s, 1), bits = at(s, 3);
  return (version == 0 || (version >= 2 && version <= 5)) &&
         (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

bool bmp(std::string_view s) {
  // "BM", the file size, two reserved words of 0, the offset of the pixels.
  return s.size() >= 26 && startsWith(s, "BM") && at(s, 6) == 0 && at(s, 7) == 0 && at(s, 8) == 0 &&
         at(s, 9) == 0 && at(s, 14) >= 12;
}

// The signature of a kind of file that is not a XyWrite document, or null.
const Signature *signatureOf(std::string_view s) {
  using K = ContentKind;
  static const Signature kMz{K::Program, "DOS/Windows program (MZ header)"};
  static const Signature kElf{K::Program, "ELF program"};
  static const Signature kMachO{K::Program, "Mach-O program"};
  static const Signature kClass{K::Program, "Java class or universal binary"};
  static const Signature kShebang{K::Script, "script (#! line)"};
  static const Signature kZip{K::Archive, "zip archive"};
  static const Signature kGzip{K::Archive, "gzip data"};
  static const Signature kBzip{K::Archive, "bzip2 data"};
  static const Signature kXz{K::Archive, "xz data"};
  static const Signature k7z{K::Archive, "7-Zip archive"};
  static const Signature kRar{K::Archive, "RAR archive"};
  static const Signature kLha{K::Archive, "LHA archive"};
  static const Signature kArc{K::Archive, "ARC archive"};
  static const Signature kTar{K::Archive, "tar archive"};
  static const Signature kPng{K::Image, "PNG image"};
  static const Signature kGif{K::Image, "GIF image"};
  static const Signature kJpeg{K::Image, "JPEG image"};
  static const Signature kBmp{K::Image, "BMP image"};
  static const Signature kTiff{K::Image, "TIFF image"};
  static const Signature kPcx{K::Image, "PCX image"};
  static const Signature kLotus{K::Spreadsheet, "Lotus 1-2-3 or Quattro Pro spreadsheet"};
  static const Signature kDbase{K::Spreadsheet, "dBASE table"};
  static const Signature kPdf{K::OtherDocument, "PDF document"};
  static const Signature kPs{K::OtherDocument, "PostScript document"};
  static const Signature kRtf{K::OtherDocument, "RTF document"};
  static const Signature kWp{K::OtherDocument, "WordPerfect document"};
  static const Signature kWordDos{K::OtherDocument, "Word for DOS document"};
  static const Signature kOle{K::OtherDocument, "OLE compound file (Word, Excel, ...)"};
  static const Signature kMarkup{K::OtherDocument, "HTML or XML document"};

  if (startsWith(s, "MZ"))
    return &kMz;
  if (startsWith(s, "\x7F"
                    "ELF"))
    return &kElf;
  for (const char *m :
       {"\xFE\xED\xFA\xCE", "\xFE\xED\xFA\xCF", "\xCE\xFA\xED\xFE", "\xCF\xFA\xED\xFE"})
    if (startsWith(s, m))
      return &kMachO;
  if (startsWith(s, "\xCA\xFE\xBA\xBE"))
    return &kClass;
  if (startsWith(s, "#!"))
    return &kShebang;
  if (startsWith(s, "PK\x03\x04") || startsWith(s, "PK\x05\x06") || startsWith(s, "PK\x07\x08"))
    return &kZip;
  if (startsWith(s, "\x1F\x8B"))
    return &kGzip;
  if (startsWith(s, "BZh"))
    return &kBzip;
  if (startsWith(s, std::string_view("\xFD"
                                     "7zXZ\x00",
                                     6)))
    return &kXz;
  if (startsWith(s, "7z\xBC\xAF\x27\x1C"))
    return &k7z;
  if (startsWith(s, "Rar!\x1A\x07"))
    return &kRar;
  if (s.size() >= 7 && at(s, 2) == '-' && at(s, 3) == 'l' && (at(s, 4) == 'h' || at(s, 4) == 'z') &&
      at(s, 6) == '-')
    return &kLha;
  if (arc(s))
    return &kArc;
  if (s.size() >= 262 && s.compare(257, 5, "ustar") == 0)
    return &kTar;
  if (startsWith(s, "\x89PNG\r\n\x1A\n"))
    return &kPng;
  if (startsWith(s, "GIF87a") || startsWith(s, "GIF89a"))
    return &kGif;
  if (startsWith(s, "\xFF\xD8\xFF"))
    return &kJpeg;
  if (bmp(s))
    return &kBmp;
  if (startsWith(s, std::string_view("II*\x00", 4)) ||
      startsWith(s, std::string_view("MM\x00*", 4)))
    return &kTiff;
  if (pcx(s))
    return &kPcx;
  if (lotus(s))
    return &kLotus;
  if (dbase(s))
    return &kDbase;
  if (startsWith(s, "%PDF-"))
    return &kPdf;
  if (startsWith(s, "%!PS"))
    return &kPs;
  if (startsWith(s, "{\\rtf"))
    return &kRtf;
  if (startsWith(s, "\xFF"
                    "WPC"))
    return &kWp;
  if ((at(s, 0) == 0x31 || at(s, 0) == 0x32) && at(s, 1) == 0xBE && at(s, 2) == 0 &&
      at(s, 3) == 0 && s.size() >= 4)
    return &kWordDos;
  if (startsWith(s, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
    return &kOle;
  std::string_view trimmed = s;
  if (startsWith(trimmed, "\xEF\xBB\xBF"))
    trimmed.remove_prefix(3);
  while (!trimmed.empty() &&
         (trimmed[0] == ' ' || trimmed[0] == '\t' || trimmed[0] == '\r' || trimmed[0] == '\n'))
    trimmed.remove_prefix(1);
  if (startsWith(trimmed, "<?xml") || startsWithNoCase(trimmed, "<!doctype html") ||
      startsWithNoCase(trimmed, "<html"))
    return &kMarkup;
  return nullptr;
}

// The mnemonic that the capital letters after an 0xAE begin with, longest
// first, as the reader would take it; empty when none is known.
std::string_view knownMnemonic(std::string_view s, std::size_t from) {
  std::size_t n = 0;
  while (n < 3 && at(s, from + n) >= 'A' && at(s, from + n) <= 'Z' && from + n < s.size())
    ++n;
  for (; n > 0; --n) {
    const std::string_view name = s.substr(from, n);
    if (std::binary_search(kMnemonics.begin(), kMnemonics.end(), name))
      return name;
  }
  return {};
}

// A DOS batch file or a BASIC program: text that is a program.
bool scriptText(std::string_view text) {
  if (startsWithNoCase(text, "@echo") || startsWithNoCase(text, "echo off"))
    return true;
  // BASIC: the first line is a line number and a statement.
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    ++i;
  if (i == 0 || i > 5 || i >= text.size() || text[i] != ' ')
    return false;
  const std::string_view rest = text.substr(i + 1);
  for (const char *keyword : {"rem", "print", "cls", "let ", "goto", "input", "dim ", "if ", "for ",
                              "gosub", "on ", "open ", "key ", "screen", "color ", "def"})
    if (startsWithNoCase(rest, keyword))
      return true;
  return false;
}

// The NUL and control bytes among some bytes. The reader drops a stray
// control byte and a short text may hold a few; noise has them in one
// byte of eleven, text hardly ever.
struct Controls {
  std::size_t bytes = 0; // the bytes looked at
  std::size_t nuls = 0;
  std::size_t others = 0; // below 0x20, but for tab, LF, FF, CR

  void count(unsigned char b) {
    if (b == 0)
      ++nuls;
    else if (b < 0x20 && b != '\t' && b != '\n' && b != '\f' && b != '\r')
      ++others;
  }
  bool binary() const {
    return nuls > std::max<std::size_t>(2, bytes / 100) ||
           nuls + others > std::max<std::size_t>(4, bytes / 32);
  }
  std::string describe(const std::string &where) const {
    return std::to_string(nuls + others) + " NUL and control bytes in " + std::to_string(bytes) +
           " bytes " + where;
  }
};

// What follows the end of the text, but for its padding: NULs and more
// 0x1A bytes, which files of the time were often filled out with.
Controls tailControlsOf(std::string_view tail) {
  Controls c;
  for (const char ch : tail) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == 0 || b == kEnd)
      continue;
    ++c.bytes;
    c.count(b);
  }
  return c;
}

} // namespace

ContentCheck checkContent(std::string_view head, bool whole) {
  ContentCheck check;
  if (const Signature *signature = signatureOf(head)) {
    check.kind = signature->kind;
    check.reason = signature->reason;
    return check;
  }

  // The text runs to the first 0x1A; what follows it, the tail, the reader
  // never reads.
  std::size_t textEnd = head.size();
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (at(head, i) == kEnd) {
      textEnd = i;
      check.endMark = true;
      break;
    }
  }
  const std::string_view text = head.substr(0, textEnd);
  const std::string_view tail = head.substr(std::min(head.size(), textEnd + 1));
  const Controls tailControls = tailControlsOf(tail);

  if (text.empty()) {
    if (tailControls.bytes == 0) {
      check.confidence = Confidence::Weak;
      check.kind = ContentKind::Empty;
      check.reason = check.endMark ? "empty text (0x1A at once)" : "no bytes";
      return check;
    }
    if (tailControls.binary()) {
      check.kind = ContentKind::Binary;
      check.reason = tailControls.describe("after a 0x1A at byte 0");
      return check;
    }
    // An empty document only if nothing follows: converted, this would
    // give nothing of what the file holds.
    check.kind = ContentKind::Empty;
    check.reason = "a 0x1A at byte 0 ends the text before " + std::to_string(tail.size()) +
                   " more bytes, which the reader would not read";
    return check;
  }

  Controls controls;
  std::array<std::string_view, 4> names{};
  std::size_t distinct = 0;
  bool moreNames = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = at(text, i);
    if (b == kTriple) {
      i += 2; // an extended character: its two bytes may be anything, NUL included
      continue;
    }
    ++controls.bytes;
    if (b == kOpen) {
      const std::size_t reach = std::min(text.size(), i + 1 + kCommandReach);
      bool closed = false;
      for (std::size_t j = i + 1; j < reach && !closed; ++j)
        closed = at(text, j) == kClose;
      // A command still open where the text ends is a cut document's; one
      // cut by the sample's end, or open for long inside it, tells nothing.
      if (!closed && !((whole || check.endMark) && reach == text.size()))
        continue;
      const std::string_view name = knownMnemonic(text, i + 1);
      if (!name.empty()) {
        ++check.knownCommands;
        if (std::find(names.begin(), names.begin() + distinct, name) == names.begin() + distinct) {
          if (distinct < names.size())
            names[distinct++] = name;
          else
            moreNames = true;
        }
      } else {
        ++check.unknownCommands;
      }
      continue;
    }
    controls.count(b);
  }

  if (controls.binary()) {
    check.kind = ContentKind::Binary;
    check.reason = controls.describe("of text");
    return check;
  }

  const std::size_t known = check.knownCommands, unknown = check.unknownCommands;
  if (known == 0) {
    // Without a command the text alone may be too short to tell noise
    // from words: what follows a 0x1A then counts too.
    if (tailControls.binary()) {
      check.kind = ContentKind::Binary;
      check.reason = tailControls.describe("after the 0x1A at byte " + std::to_string(textEnd));
      return check;
    }
    if (scriptText(text)) {
      check.kind = ContentKind::Script;
      check.reason = "DOS batch file or BASIC program";
      return check;
    }
    check.confidence = Confidence::Weak;
    check.kind = ContentKind::Text;
    check.reason = "text without embedded commands";
    if (unknown > 0)
      check.reason += " (" + std::to_string(unknown) + " 0xAE without a known mnemonic)";
    return check;
  }

  check.kind = ContentKind::Document;
  if ((known >= 3 && unknown * 2 <= known) || (unknown == 0 && check.endMark))
    check.confidence = Confidence::Excellent;
  else if (known >= unknown)
    check.confidence = Confidence::Good;
  else
    check.confidence = Confidence::Weak;
  check.reason = std::to_string(known) + " embedded command" + (known == 1 ? "" : "s") + " (";
  for (std::size_t k = 0; k < distinct; ++k)
    check.reason += (k == 0 ? "" : ", ") + std::string(names[k]);
  check.reason += moreNames ? ", ...)" : ")";
  if (unknown > 0)
    check.reason += ", " + std::to_string(unknown) + " unknown";
  if (check.endMark)
    check.reason += ", 0x1A at the end of the text";
  return check;
}

const char *confidenceName(Confidence confidence) {
  switch (confidence) {
  case Confidence::None:
    return "none";
  case Confidence::Weak:
    return "weak";
  case Confidence::Good:
    return "good";
  case Confidence::Excellent:
    return "excellent";
  }
  return "none";
}

const char *contentKindName(ContentKind kind) {
  switch (kind) {
  case ContentKind::Document:
    return "document";
  case ContentKind::Text:
    return "text";
  case ContentKind::Empty:
    return "empty";
  case ContentKind::Program:
    return "program";
  case ContentKind::Script:
    return "script";
  case ContentKind::Archive:
    return "archive";
  case ContentKind::Image:
    return "image";
  case ContentKind::Spreadsheet:
    return "spreadsheet";
  case ContentKind::OtherDocument:
    return "other document";
  case ContentKind::Binary:
    return "binary";
  }
  return "binary";
}

} // namespace xyw::host
