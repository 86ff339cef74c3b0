// DC and C: the fifteen counters, their number styles, and the outline
// numbering built on counters 8 to 14.
#include "commands/counters.h"

#include <cstring>

#include "commands/handlers.h"
#include "commands/styles.h"
#include "commands/targets.h"
#include "core/window.h"
#include "platform/strings.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr std::uint32_t kLastCounter = kCounterCount - 1;
constexpr std::uint32_t kFirstOutlineCounter = 8;
constexpr std::uint32_t kMaxCounterText = 30;
constexpr char kDigits[] = "0123456789A";

struct RomanUnit {
  std::uint8_t length;
  char letters[4];
};

constexpr RomanUnit kRomanUnits[10] = {
    {1, {'I'}},      {2, {'I', 'I'}},      {3, {'I', 'I', 'I'}},      {2, {'I', 'V'}}, {1, {'V'}},
    {2, {'V', 'I'}}, {3, {'V', 'I', 'I'}}, {4, {'V', 'I', 'I', 'I'}}, {2, {'I', 'X'}}, {1, {'X'}},
};

// Leading decimal digits as a number; a number too long for any counter
// stays above every counter number instead of wrapping.
std::uint32_t leadingNumber(const char **cursor) {
  const char *p = *cursor;
  std::uint32_t n = 0;
  while (*p >= '0' && *p <= '9') {
    if (n < 100000000u)
      n = n * 10 + static_cast<std::uint32_t>(*p - '0');
    ++p;
  }
  *cursor = p;
  return n;
}

// Counter values wrap like the 32-bit integers they are.
std::int32_t step(std::int32_t value, std::int32_t by) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                   static_cast<std::uint32_t>(by));
}

// A text of at most 30 characters being built.
struct CounterText {
  char bytes[kMaxCounterText];
  std::uint32_t length = 0;
  bool append(char c) {
    bytes[length++] = c;
    return length == kMaxCounterText;
  }
};

void buildLetters(CounterText &t, std::int32_t value, char first) {
  if (value <= 0)
    return;
  // Every letter is the same: one of the ten from `first`, repeated once
  // per ten of the value, rounded up.
  const char letter = static_cast<char>(first + (value - 1) % 10);
  while (value > 0) {
    if (t.append(letter))
      return;
    value -= 10;
  }
}

void buildRoman(CounterText &t, std::int32_t value, bool small) {
  const char shift = small ? 0x20 : 0;
  const auto put = [&](char c) { return t.append(static_cast<char>(c + shift)); };
  for (; value > 1000; value -= 1000)
    if (put('M'))
      return;
  for (; value > 100; value -= 100)
    if (put('C'))
      return;
  if (value > 50) {
    if (put('L'))
      return;
    value -= 50;
  }
  for (; value > 10; value -= 10)
    if (put('X'))
      return;
  if (value >= 1 && value <= 10) {
    const RomanUnit &unit = kRomanUnits[value - 1];
    // A unit that would fill the text is left off.
    if (t.length + unit.length >= kMaxCounterText)
      return;
    for (std::uint8_t i = 0; i < unit.length; ++i)
      put(unit.letters[i]);
  }
}

void buildArabic(CounterText &t, std::int32_t value) {
  if (value >= 0 && value <= 109) {
    if (value >= 10)
      t.append(kDigits[value / 10]);
    t.append(kDigits[value % 10]);
    return;
  }
  // Beyond the digit table: plain decimal.
  char digits[12];
  const int length = platform::formatDecimal(digits, value);
  for (int i = 0; i < length; ++i)
    t.append(digits[i]);
}

StyleRecord *styleAt(ReaderContext &ctx, std::int64_t index) {
  if (ctx.doc.styles == nullptr || index < 0 ||
      static_cast<std::uint64_t>(index) >= ctx.doc.styleCapacity)
    return nullptr;
  return &ctx.doc.styles[index];
}

std::uint32_t fieldLength(const std::uint8_t *field, std::uint32_t size) {
  std::uint32_t n = 0;
  while (n < size && field[n] != 0)
    ++n;
  return n;
}

// DC 8 links the outline to the style named "#0": it takes the current
// tab stops and indents as the base of every level.
void linkOutlineBase(ReaderContext &ctx) {
  Text &t = *ctx.text;
  const std::int32_t index = findStyle(ctx, "#0");
  StyleRecord *base = styleAt(ctx, index);
  if (base == nullptr)
    return;
  ctx.doc.outlineBaseStyle = static_cast<std::uint32_t>(index);
  ParaGroup &to = base->para;
  const ParaGroup &from = t.format.para;
  std::memset(to.tabTypes, 0, sizeof to.tabTypes);
  std::memset(to.tabPositions, 0, sizeof to.tabPositions);
  std::int32_t count = from.tabCount;
  if (count < 0)
    count = 0;
  if (count > kMaxTabs)
    count = kMaxTabs;
  for (std::int32_t k = 0; k < count; ++k) {
    to.tabTypes[k] = from.tabTypes[k];
    to.tabPositions[k] = from.tabPositions[k];
  }
  to.tabCount = from.tabCount;
  to.tabStopsPending = 1;
  to.firstLineIndent = from.firstLineIndent - from.leftIndent;
  to.leftIndent = from.leftIndent;
  ctx.doc.outlineBaseIndent = from.leftIndent;
  to.rightIndent = from.rightIndent;
  to.paraIndentPending = from.paraIndentPending;
}

// The text after an outline level's C, up to the next 0xAF or 0xFF, is
// the level's suffix: printable bytes are kept (at most 7), a tab asks for
// a tab after it. Returns kNeedInput when the window ends first.
int captureSuffix(ReaderContext &ctx, StyleRecord *style) {
  Text &t = *ctx.text;
  while (!windowExhausted(t)) {
    const std::uint8_t b = *t.in;
    if (b == kCommandClose || b == 0xFF || b == kEndOfFile)
      return kDone;
    consume(t);
    if (style == nullptr)
      continue;
    if (b == 0x09) {
      style->outlineTrailingTab = 1;
    } else if (b >= 0x20 && b <= 0x7F) {
      const std::uint32_t held = fieldLength(style->outlineSuffix, sizeof style->outlineSuffix);
      if (held < sizeof style->outlineSuffix)
        style->outlineSuffix[held] = b;
    }
  }
  return kNeedInput;
}

} // namespace

void writeCounterText(ReaderContext &ctx, std::int32_t value, std::uint32_t style) {
  CounterText t;
  switch (style) {
  case 'A':
  case 'a':
    buildLetters(t, value, static_cast<char>(style));
    break;
  case 'I':
  case 'i':
    buildRoman(t, value, style == 'i');
    break;
  default:
    buildArabic(t, value);
    break;
  }
  // Letters and roman numerals have no form for 0 or less: their Text
  // token is empty.
  writeText(ctx, t.bytes, t.length);
}

void formatCounter(ReaderContext &ctx, std::uint32_t n, int current) {
  if (n > kLastCounter)
    return;
  const Counter &counter = ctx.doc.counters[n];
  const std::int32_t value = current != 0 ? counter.counterValue : step(counter.counterValue, -1);
  writeCounterText(ctx, value, counter.counterStyle);
}

int handleDC(ReaderContext &ctx, const Item &item) {
  const char *p = item.args;
  if (*p == '\0')
    return kDone;
  const std::uint32_t n = leadingNumber(&p);
  if (*p != '\0')
    ++p;
  const auto styleCode = static_cast<std::uint8_t>(*p);
  if (n > kLastCounter)
    return kDone;
  Counter &counter = ctx.doc.counters[n];
  counter.counterStyle = styleCode;
  counter.counterValue = 0;
  if (n == kFirstOutlineCounter)
    linkOutlineBase(ctx);
  const char after = styleCode != 0 ? p[1] : '\0';
  counter.standalone = after == '.' ? 0 : 1;
  if (n == kFirstOutlineCounter && counter.standalone == 0)
    for (std::uint32_t k = kFirstOutlineCounter + 1; k <= kLastCounter; ++k)
      ctx.doc.counters[k].counterStyle = '.';
  return kDone;
}

// C n advances counter n and writes it; C n- writes it unchanged. As the
// last item of an outline level's definition it instead names the level's
// counter and captures the suffix text that follows the command.
int handleC(ReaderContext &ctx, const Item &item) {
  Text &t = *ctx.text;
  const char *p = item.args;
  if (*p == '\0')
    return kDone;
  const std::uint32_t n = leadingNumber(&p);
  StyleRecord *style = item.target->style;
  if (t.cmd.handlerResume == 0) {
    const bool defining = ctx.doc.outlineDefinition != 0 || t.cmd.inStyleDefinition != 0;
    if (*p != '-' && !defining && n <= kLastCounter)
      ctx.doc.counters[n].counterValue = step(ctx.doc.counters[n].counterValue, 1);
    if (ctx.doc.outlineDefinition == 0 || t.cmd.inStyleDefinition == 0) {
      // The number is content: the formatting given before it comes first.
      if (n <= kLastCounter) {
        flushPending(ctx);
        formatCounter(ctx, n, 1);
      }
      return kDone;
    }
    if (style != nullptr) {
      style->outlineCounter = n;
      style->outlineNumbered = 1;
    }
    t.cmd.capture = Capture::Undecided;
  }
  CommandGroup &c = t.cmd;
  if (c.capture == Capture::Undecided) {
    if (windowExhausted(t))
      return kNeedInput;
    if (*t.in == kCommandClose) {
      consume(t);
      c.capture = Capture::Suffix;
      // The captured text replaces the suffix of an earlier definition.
      if (style != nullptr) {
        std::memset(style->outlineSuffix, 0, sizeof style->outlineSuffix);
        style->outlineTrailingTab = 0;
      }
    } else {
      c.capture = Capture::None;
    }
  }
  if (c.capture == Capture::Suffix && captureSuffix(ctx, style) == kNeedInput)
    return kNeedInput;
  if (n == kLastCounter)
    ctx.doc.outlineDefinition = 0;
  return kDone;
}

int outlineLeftMargin(ReaderContext &ctx, double v) {
  Text &t = *ctx.text;
  StyleRecord *s = styleAt(ctx, t.format.currentStyle);
  if (s == nullptr)
    return kDone;
  if (t.cmd.handlerResume == 0) {
    // Before the first record there is no previous level: it reads as zeros.
    static constexpr StyleRecord kNoRecord{};
    const StyleRecord *previous =
        styleAt(ctx, static_cast<std::int64_t>(t.format.currentStyle) - 1);
    if (previous == nullptr)
      previous = &kNoRecord;
    const StyleRecord *base = styleAt(ctx, ctx.doc.outlineBaseStyle);
    if (base == nullptr)
      base = &kNoRecord;
    // The base's stops are taken before the level's are cleared: the base
    // may be the level itself.
    std::uint8_t baseTypes[kMaxTabs];
    double basePositions[kMaxTabs];
    std::memcpy(baseTypes, base->para.tabTypes, sizeof baseTypes);
    std::memcpy(basePositions, base->para.tabPositions, sizeof basePositions);
    const double previousFirstLine = previous->para.firstLineIndent;
    std::int32_t count = previous->para.tabCount;

    ParaGroup &para = s->para;
    para.leftIndent = v + ctx.doc.outlineBaseIndent;
    para.firstLineIndent = previousFirstLine;
    para.paraIndentPending = 1;
    std::memset(para.tabTypes, 0, sizeof para.tabTypes);
    std::memset(para.tabPositions, 0, sizeof para.tabPositions);
    if (count < 0)
      count = 0;
    if (count > kMaxTabs)
      count = kMaxTabs;
    para.tabCount = count;
    for (std::int32_t i = 0; i < count; ++i) {
      para.tabPositions[i] = v + basePositions[i];
      para.tabTypes[i] = baseTypes[i];
    }
    if (count > 0)
      para.tabStopsPending = 1;
    if (t.cmd.inStyleDefinition == 0)
      return kDone;
    // The text after the command is the level's prefix.
    std::memset(s->outlinePrefix, 0, sizeof s->outlinePrefix);
    s->outlineLeadingTab = 0;
    t.cmd.prefixLength = 0;
  }
  std::uint8_t &stored = t.cmd.prefixLength;
  while (stored < sizeof s->outlinePrefix) {
    if (windowExhausted(t))
      return kNeedInput;
    const std::uint8_t b = *t.in;
    if (b == kCommandOpen || b == kEndOfFile)
      break;
    consume(t);
    if (b == 0x09)
      s->outlineLeadingTab = 1;
    else if (b >= 0x20 && b <= 0x7F)
      s->outlinePrefix[stored++] = b;
  }
  return kDone;
}

void writeOutlineNumber(ReaderContext &ctx, std::int32_t index) {
  const StyleRecord *r = styleAt(ctx, index);
  if (r == nullptr)
    return;
  const std::uint32_t level = r->outlineCounter;
  if (r->outlineLeadingTab == 1)
    writeTab(ctx);
  const std::uint32_t prefix = fieldLength(r->outlinePrefix, sizeof r->outlinePrefix);
  if (prefix > 0)
    writeText(ctx, r->outlinePrefix, prefix);
  // A counter number beyond the table writes no number.
  if (level <= kLastCounter) {
    Counter &counter = ctx.doc.counters[level];
    if (static_cast<std::int32_t>(level) > ctx.doc.lastOutlineCounter)
      counter.counterValue = 1;
    if (level >= kFirstOutlineCounter) {
      if (counter.standalone == 0) {
        std::int64_t k = static_cast<std::int64_t>(index) - (level - kFirstOutlineCounter);
        if (k < 0)
          k = 0;
        for (; k < index && ctx.doc.styles[k].outlineCounter < level; ++k) {
          formatCounter(ctx, ctx.doc.styles[k].outlineCounter, 0);
          writeText(ctx, ".", 1);
        }
      }
      formatCounter(ctx, level, 1);
    } else {
      // Below the outline levels: the counter's number in plain digits.
      writeCounterText(ctx, counter.counterValue, '1');
    }
    counter.counterValue = step(counter.counterValue, 1);
    ctx.doc.lastOutlineCounter = static_cast<std::int32_t>(level);
  }
  const std::uint32_t suffix = fieldLength(r->outlineSuffix, sizeof r->outlineSuffix);
  if (suffix > 0)
    writeText(ctx, r->outlineSuffix, suffix);
  if (r->outlineTrailingTab == 1)
    writeTab(ctx);
}

} // namespace xyw
