#include "content_check.h"

#include <algorithm>
#include <array>
#include <cstring>

// The reader's own list of mnemonics (header-only, no dependency), reached
// by its path so that every build of the host kit finds it.
#include "xywreader/mnemonics.h"

#include "head_bytes.h"

namespace xyw::host {

namespace {

constexpr unsigned char kOpen = 0xAE;
constexpr unsigned char kClose = 0xAF;
constexpr unsigned char kEnd = 0x1A;
constexpr unsigned char kTriple = 0xFE;

// How far after its 0xAE a command's closing 0xAF is looked for.
constexpr std::size_t kCommandReach = 4096;

// The mnemonic that the capital letters after an 0xAE begin with, longest
// first, as the reader would take it; empty when none is known.
std::string_view knownMnemonic(std::string_view s, std::size_t from) {
  std::size_t n = 0;
  while (n < 3 && byteAt(s, from + n) >= 'A' && byteAt(s, from + n) <= 'Z' && from + n < s.size())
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

// What a text's embedded commands and other bytes are.
struct TextScan {
  Controls controls;
  std::size_t known = 0, unknown = 0;
  // The first few mnemonics met, each once; moreNames when there were more.
  std::array<std::string_view, 4> names{};
  std::size_t distinct = 0;
  bool moreNames = false;

  void command(std::string_view name) {
    if (name.empty()) {
      ++unknown;
      return;
    }
    ++known;
    if (std::find(names.begin(), names.begin() + distinct, name) != names.begin() + distinct)
      return;
    if (distinct < names.size())
      names[distinct++] = name;
    else
      moreNames = true;
  }
};

// Counts the text's embedded commands, known and unknown, and its NUL and
// control bytes. `ended`: the text ends where the document does (the
// sample is the whole file, or a 0x1A ends the text).
TextScan scanText(std::string_view text, bool ended) {
  TextScan scan;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = byteAt(text, i);
    if (b == kTriple) {
      i += 2; // an extended character: its two bytes may be anything, NUL included
      continue;
    }
    ++scan.controls.bytes;
    if (b != kOpen) {
      scan.controls.count(b);
      continue;
    }
    const std::size_t reach = std::min(text.size(), i + 1 + kCommandReach);
    bool closed = false;
    for (std::size_t j = i + 1; j < reach && !closed; ++j)
      closed = byteAt(text, j) == kClose;
    // A command still open where the text ends is a cut document's; one
    // cut by the sample's end, or open for long inside it, tells nothing.
    if (closed || (ended && reach == text.size()))
      scan.command(knownMnemonic(text, i + 1));
  }
  return scan;
}

// No text before the first 0x1A (or no bytes at all).
ContentCheck emptyText(ContentCheck check, const Controls &tail, std::size_t tailSize) {
  if (tail.bytes == 0) {
    check.confidence = Confidence::Weak;
    check.kind = ContentKind::Empty;
    check.reason = check.endMark ? "empty text (0x1A at once)" : "no bytes";
  } else if (tail.binary()) {
    check.kind = ContentKind::Binary;
    check.reason = tail.describe("after a 0x1A at byte 0");
  } else {
    // An empty document only if nothing follows: converted, this would
    // give nothing of what the file holds.
    check.kind = ContentKind::Empty;
    check.reason = "a 0x1A at byte 0 ends the text before " + std::to_string(tailSize) +
                   " more bytes, which the reader would not read";
  }
  return check;
}

// Text without a known command. Without a command the text alone may be
// too short to tell noise from words: what follows a 0x1A then counts too.
ContentCheck plainText(ContentCheck check, std::string_view text, const Controls &tail) {
  if (tail.binary()) {
    check.kind = ContentKind::Binary;
    check.reason = tail.describe("after the 0x1A at byte " + std::to_string(text.size()));
  } else if (scriptText(text)) {
    check.kind = ContentKind::Script;
    check.reason = "DOS batch file or BASIC program";
  } else {
    check.confidence = Confidence::Weak;
    check.kind = ContentKind::Text;
    check.reason = "text without embedded commands";
    if (check.unknownCommands > 0)
      check.reason +=
          " (" + std::to_string(check.unknownCommands) + " 0xAE without a known mnemonic)";
  }
  return check;
}

// Text with known commands: a document, the more sure the more of them and
// the fewer unknown ones.
ContentCheck document(ContentCheck check, const TextScan &scan) {
  const std::size_t known = scan.known, unknown = scan.unknown;
  check.kind = ContentKind::Document;
  if ((known >= 3 && unknown * 2 <= known) || (unknown == 0 && check.endMark))
    check.confidence = Confidence::Excellent;
  else if (known >= unknown)
    check.confidence = Confidence::Good;
  else
    check.confidence = Confidence::Weak;
  check.reason = std::to_string(known) + " embedded command" + (known == 1 ? "" : "s") + " (";
  for (std::size_t k = 0; k < scan.distinct; ++k)
    check.reason += (k == 0 ? "" : ", ") + std::string(scan.names[k]);
  check.reason += scan.moreNames ? ", ...)" : ")";
  if (unknown > 0)
    check.reason += ", " + std::to_string(unknown) + " unknown";
  if (check.endMark)
    check.reason += ", 0x1A at the end of the text";
  return check;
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
  const std::size_t textEnd = std::min(head.find(static_cast<char>(kEnd)), head.size());
  check.endMark = textEnd < head.size();
  const std::string_view text = head.substr(0, textEnd);
  const std::string_view tail = head.substr(std::min(head.size(), textEnd + 1));
  const Controls tailControls = tailControlsOf(tail);
  if (text.empty())
    return emptyText(check, tailControls, tail.size());

  const TextScan scan = scanText(text, whole || check.endMark);
  check.knownCommands = scan.known;
  check.unknownCommands = scan.unknown;
  if (scan.controls.binary()) {
    check.kind = ContentKind::Binary;
    check.reason = scan.controls.describe("of text");
    return check;
  }
  return scan.known == 0 ? plainText(check, text, tailControls) : document(check, scan);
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
