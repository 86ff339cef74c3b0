// Document shapes for the benchmarks and the hostile-input tests: ordinary
// documents built in memory, and hostile ones whose bytes a synthetic
// stream generates on the fly (a head, a unit repeated to fill the body, a
// tail), so that a 20 MB document costs no 20 MB of memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "stream_binding.h"
#include "xywreader/xywreader.h"

namespace xyw::shapes {

// "{" stands for 0xAE and "}" for 0xAF.
inline std::string raw(std::string text) {
  for (char &c : text) {
    if (c == '{')
      c = '\xAE';
    else if (c == '}')
      c = '\xAF';
  }
  return text;
}

// A HostStream over bytes held elsewhere, without a copy. With readAhead,
// each read also asks the processor to fetch bytes further on into its
// caches, as a host that reads ahead would: the reader's later reads then
// do not wait for memory.
class ViewStream {
public:
  explicit ViewStream(const std::string &bytes, bool readAhead = false)
      : bytes_(bytes), readAhead_(readAhead) {}
  ViewStream(const ViewStream &) = delete;
  ViewStream &operator=(const ViewStream &) = delete;
  HostStream *stream() { return stream_.stream(); }

private:
  friend class host::BoundStream<ViewStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count) {
    if (position_ >= bytes_.size())
      return 0;
    const auto n =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(count, bytes_.size() - position_));
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    if (readAhead_) {
      // The next 8 KB: the reader's next two reads of 4 KB.
      const std::uint64_t until = std::min<std::uint64_t>(position_ + 8192, bytes_.size());
      for (std::uint64_t at = position_; at < until; at += 64)
        __builtin_prefetch(bytes_.data() + at);
    }
    return n;
  }
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin) {
    const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(bytes_.size()) : 0;
    if (base + offset < 0)
      return 0;
    position_ = static_cast<std::uint64_t>(base + offset);
    return 1;
  }
  std::uint32_t position() { return static_cast<std::uint32_t>(position_); }

  host::BoundStream<ViewStream> stream_{*this};
  const std::string &bytes_;
  bool readAhead_;
  std::uint64_t position_ = 0;
};

// A HostStream over head + unit repeated (count times) + tail, generated
// as it is read.
class SyntheticStream {
public:
  SyntheticStream(std::string head, std::string unit, std::uint64_t count, std::string tail)
      : head_(std::move(head)), unit_(std::move(unit)), count_(count), tail_(std::move(tail)) {}
  SyntheticStream(const SyntheticStream &) = delete;
  SyntheticStream &operator=(const SyntheticStream &) = delete;

  HostStream *stream() { return stream_.stream(); }
  std::uint64_t size() const { return head_.size() + unit_.size() * count_ + tail_.size(); }
  // The whole document, for shapes small enough to hold.
  std::string bytes() const {
    std::string all = head_;
    for (std::uint64_t i = 0; i < count_; ++i)
      all += unit_;
    return all + tail_;
  }

private:
  friend class host::BoundStream<SyntheticStream>;

  char at(std::uint64_t offset) const {
    if (offset < head_.size())
      return head_[offset];
    offset -= head_.size();
    const std::uint64_t body = unit_.size() * count_;
    if (offset < body)
      return unit_[offset % unit_.size()];
    return tail_[offset - body];
  }

  std::uint32_t readBytes(void *buffer, std::uint32_t count) {
    const std::uint64_t total = size();
    if (position_ >= total)
      return 0;
    const auto n = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, total - position_));
    auto *out = static_cast<char *>(buffer);
    for (std::uint32_t i = 0; i < n; ++i)
      out[i] = at(position_ + i);
    position_ += n;
    return n;
  }
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin) {
    const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(size()) : 0;
    if (base + offset < 0)
      return 0;
    position_ = static_cast<std::uint64_t>(base + offset);
    return 1;
  }
  std::uint32_t position() { return static_cast<std::uint32_t>(position_); }

  host::BoundStream<SyntheticStream> stream_{*this};
  std::string head_;
  std::string unit_;
  std::uint64_t count_;
  std::string tail_;
  std::uint64_t position_ = 0;
};

// Deterministic words for prose.
class Words {
public:
  std::string next() {
    static constexpr const char *kWords[] = {
        "the",  "reader", "turns",   "every", "byte",      "of",     "a",      "document",
        "into", "tokens", "which",   "host",  "framework", "then",   "writes", "as",
        "it",   "likes",  "margins", "and",   "styles",    "travel", "inside", "text"};
    state_ = state_ * 1103515245u + 12345u;
    return kWords[(state_ >> 16) % (sizeof kWords / sizeof *kWords)];
  }
  std::uint32_t number(std::uint32_t below) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) % below;
  }

private:
  std::uint32_t state_ = 1;
};

// The words of prose, a paragraph end every 400 to 700 bytes, and after
// every tabEvery-th word a tab instead of a space (never when 0).
inline std::string wordsWithTabs(std::size_t size, std::uint32_t tabEvery) {
  Words words;
  std::string out;
  std::size_t paragraph = 0;
  std::uint32_t word = 0;
  while (out.size() < size) {
    out += words.next();
    out += tabEvery != 0 && ++word % tabEvery == 0 ? '\t' : ' ';
    if (out.size() - paragraph > 400 + words.number(300)) {
      out += "\r\n";
      paragraph = out.size();
    }
  }
  out.resize(size);
  return out;
}

// Prose: words with a tab after every ninth, paragraphs.
inline std::string prose(std::size_t size) { return wordsWithTabs(size, 9); }

// Plain prose: words and paragraphs, nothing else.
inline std::string plain(std::size_t size) { return wordsWithTabs(size, 0); }

// Prose set in columns with tabs: a tab after every three to eight words,
// a paragraph end every 400 to 700 bytes.
inline std::string tabbedProse(std::size_t size) {
  Words words;
  std::string out;
  std::size_t paragraph = 0;
  std::uint32_t untilTab = 3 + words.number(6);
  while (out.size() < size) {
    out += words.next();
    if (--untilTab == 0) {
      out += '\t';
      untilTab = 3 + words.number(6);
    } else {
      out += ' ';
    }
    if (out.size() - paragraph > 400 + words.number(300)) {
      out += "\r\n";
      paragraph = out.size();
    }
  }
  out.resize(size);
  return out;
}

// A typical document: prose (a tab after every ninth word, paragraphs)
// with a mode change after every 25th word and a left margin after every
// 200th.
inline std::string typical(std::size_t size) {
  static constexpr const char *kModes[] = {"{MDBO}", "{MDNM}", "{MDIT}",
                                           "{MDNM}", "{MDUL}", "{MDNM}"};
  static constexpr const char *kMargins[] = {"{LM1IN}", "{LM0.5IN}", "{LM0IN}"};
  Words words;
  std::string out;
  std::size_t paragraph = 0;
  std::uint32_t word = 0;
  while (out.size() < size) {
    out += words.next();
    ++word;
    out += word % 9 == 0 ? '\t' : ' ';
    if (word % 25 == 0)
      out += raw(kModes[word / 25 % (sizeof kModes / sizeof *kModes)]);
    if (word % 200 == 0)
      out += raw(kMargins[word / 200 % (sizeof kMargins / sizeof *kMargins)]);
    if (out.size() - paragraph > 400 + words.number(300)) {
      out += "\r\n";
      paragraph = out.size();
    }
  }
  return out; // a little over size, never cut inside a command
}

// A document of many kinds of command: prose with a command every 100 to
// 200 bytes (modes, margins, indents, spacing, tab stops, sizes,
// alignment), paragraphs, a tab after one word in twenty.
inline std::string mixed(std::size_t size) {
  static constexpr const char *kCommands[] = {
      "{MDBO}",  "{MDNM}",        "{MDIT}",  "{MDNM}",           "{LM1IN}",
      "{RM1IN}", "{IP0.5IN,1IN}", "{LS1}",   "{MDUL}",           "{MDNM}",
      "{SZ12}",  "{FC}",          "{FL}",    "{TS1IN,2IN,3INR}", "{MDBO}",
      "{MDNM}",  "{PG}",          "{LS1.5}", "{SZ10}",           "{LM0.5IN,RM0.5IN}"};
  Words words;
  std::string out;
  std::size_t nextCommand = 150;
  std::size_t nextParagraph = 500;
  std::size_t k = 0;
  while (out.size() < size) {
    out += words.next();
    out += words.number(20) == 0 ? '\t' : ' ';
    if (out.size() >= nextCommand) {
      out += raw(kCommands[k++ % (sizeof kCommands / sizeof *kCommands)]);
      nextCommand = out.size() + 100 + words.number(100);
    }
    if (out.size() >= nextParagraph) {
      out += "\r\n";
      nextParagraph = out.size() + 300 + words.number(500);
    }
  }
  return out; // a little over size, never cut inside a command
}

// Command-dense text: a mode change after every second word.
inline std::string dense(std::size_t size) {
  const std::string unit = raw("word {MDBO}") + raw("text {MDNM}");
  std::string out;
  while (out.size() < size)
    out += unit;
  return out; // whole units: no command is cut
}

// Translation-heavy text: most bytes above 0x7F (accents, line drawing,
// Greek and symbols), a few plain letters between them.
inline std::string translated(std::size_t size) {
  std::string out;
  std::uint8_t b = 0x80;
  while (out.size() < size) {
    out += static_cast<char>(b);
    out += static_cast<char>(b + 1);
    out += 'e';
    b = static_cast<std::uint8_t>(b == 0xFC ? 0x80 : b + 2);
    if (b == 0xAE || b == 0xAF)
      b = 0xB0;
    if (out.size() % 600 < 3)
      out += "\r\n";
  }
  out.resize(size);
  return out;
}

// Accented prose: words in code page 437 with one or two accented letters
// each (single bytes that translate to single bytes of the current font),
// a paragraph end every 400 to 700 bytes.
inline std::string accents(std::size_t size) {
  static constexpr const char *kWords[] = {"caf\x82",      "\x82l\x8Ave", "p\x8Are",  "gar\x87on",
                                           "sch\x94n",     "gro\xE1",     "ni\xA4o",  "d\x82j\x85",
                                           "o\x97",        "\x82t\x82",   "na\x8Bve", "re\x87u",
                                           "co\x94pt\x82", "m\x84nner",   "se\xA4or", "cr\x88me"};
  Words words;
  std::string out;
  std::size_t paragraph = 0;
  while (out.size() < size) {
    out += kWords[words.number(sizeof kWords / sizeof *kWords)];
    out += ' ';
    if (out.size() - paragraph > 400 + words.number(300)) {
      out += "\r\n";
      paragraph = out.size();
    }
  }
  out.resize(size);
  return out;
}

// Many notes: a short note every 60 bytes or so.
inline std::string manyNotes(std::size_t size) {
  const std::string unit = raw("a sentence with a note{FN1 the note's own text} and more. ");
  std::string out;
  while (out.size() + unit.size() < size)
    out += unit;
  return out;
}

// Every shape the benchmarks read, by the name they are reported under.
struct Shape {
  const char *name;
  std::string (*make)(std::size_t size);
};

inline constexpr Shape kShapes[] = {
    {"prose", &prose},           {"typical", &typical}, {"dense", &dense},
    {"translated", &translated}, {"accents", &accents}, {"plain", &plain},
    {"tabbed", &tabbedProse},    {"mixed", &mixed},     {"notes", &manyNotes},
};

// The shape of that name, or null.
inline const Shape *shapeNamed(const std::string &name) {
  for (const Shape &shape : kShapes)
    if (name == shape.name)
      return &shape;
  return nullptr;
}

} // namespace xyw::shapes
