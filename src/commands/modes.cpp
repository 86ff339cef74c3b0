// MD and the switching of the bold, italic, underline and DN attributes.
#include "commands/modes.h"

#include <cstring>

#include "commands/handlers.h"
#include "core/format_bytes.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr std::uint32_t kOn = 0x8000;

// Searched in this order; a name with a sign changes only its own
// attributes, one without first switches off every attribute that is on.
// "-BU" and "-BI" carry the same "on" codes as their "+" forms.
constexpr ModeRow kModeTable[21] = {
    {"+NM", 1, 0},      {"-NM", 1, 0},      {"NM", 0, 0},       {"+BO", 1, 0x8001},
    {"-BO", 1, 0x0001}, {"BO", 0, 0x8001},  {"+UL", 1, 0x8004}, {"-UL", 1, 0x0004},
    {"UL", 0, 0x8004},  {"+IT", 1, 0x8002}, {"-IT", 1, 0x0002}, {"IT", 0, 0x8002},
    {"+DN", 1, 0x8008}, {"-DN", 1, 0x0008}, {"DN", 0, 0x8008},  {"+BU", 1, 0x8005},
    {"-BU", 1, 0x8005}, {"BU", 0, 0x8005},  {"+BI", 1, 0x8003}, {"-BI", 1, 0x8003},
    {"BI", 0, 0x8003},
};

// Switches one attribute on or off, writing a token only when it changes.
inline void switchAttribute(ReaderContext &ctx, std::uint32_t &flag, std::uint32_t bit, bool on) {
  if ((flag == 1) == on)
    return;
  writeAttribute(ctx, on ? kOn | bit : bit);
  flag = on ? 1 : 0;
}

} // namespace

namespace {

// A mode name of up to three characters as one number, so that the search
// compares numbers rather than strings.
constexpr std::uint32_t nameKey(const char *name) {
  std::uint32_t key = 0;
  for (int i = 0; i < 4 && name[i] != '\0'; ++i)
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  return key;
}

// The table holds seven names, each as "+", "-" and bare, in that order:
// a name is found from its sign and the key of its two letters.
constexpr auto kModeKeys = [] {
  struct Keys {
    std::uint32_t key[7];
  } keys{};
  for (int i = 0; i < 7; ++i)
    keys.key[i] = nameKey(kModeTable[3 * i + 2].name);
  return keys;
}();

static_assert([] {
  for (int i = 0; i < 7; ++i) {
    const std::uint32_t bare = kModeKeys.key[i];
    if (nameKey(kModeTable[3 * i].name) != (bare << 8 | '+') ||
        nameKey(kModeTable[3 * i + 1].name) != (bare << 8 | '-') || bare > 0xFFFF || bare < 0x100)
      return false;
  }
  return true;
}());

} // namespace

namespace {

// The row of a name of at most three characters, given as the number its
// bytes make (the first the lowest), or null.
const ModeRow *modeOfKey(std::uint32_t packed) {
  const std::uint32_t first = packed & 0xFF;
  const int sign = first == '+' ? 0 : first == '-' ? 1 : 2;
  const std::uint32_t letters = sign == 2 ? packed : packed >> 8;
  // Exactly two letters.
  if ((letters & 0xFF) == 0 || (letters & 0xFF00) == 0 || letters > 0xFFFF)
    return nullptr;
  for (int i = 0; i < 7; ++i)
    if (kModeKeys.key[i] == letters)
      return &kModeTable[3 * i + sign];
  return nullptr;
}

// The flag of attribute bit 1, 2, 4 or 8.
std::uint32_t &flagOf(CharGroup &chars, std::uint32_t bit) {
  switch (bit) {
  case 1:
    return chars.boldOn;
  case 2:
    return chars.italicOn;
  case 4:
    return chars.underlineOn;
  default:
    return chars.dnOn;
  }
}

} // namespace

void applyMode(ReaderContext &ctx, const ModeRow *row) {
  if (row == nullptr)
    return;
  CharGroup &chars = ctx.text->format.chars;
  if (row->keepOthers == 0) {
    switchAttribute(ctx, chars.boldOn, 1, false);
    switchAttribute(ctx, chars.italicOn, 2, false);
    switchAttribute(ctx, chars.underlineOn, 4, false);
    switchAttribute(ctx, chars.dnOn, 8, false);
  }
  const std::uint32_t code = row->code;
  switch (code) {
  case 0x8003:
    switchAttribute(ctx, chars.boldOn, 1, true);
    switchAttribute(ctx, chars.italicOn, 2, true);
    break;
  case 0x8005:
    switchAttribute(ctx, chars.boldOn, 1, true);
    switchAttribute(ctx, chars.underlineOn, 4, true);
    break;
  case 0x8001:
  case 0x8002:
  case 0x8004:
  case 0x8008:
    switchAttribute(ctx, flagOf(chars, code & 0xF), code & 0xF, true);
    break;
  case 0x0001:
  case 0x0002:
  case 0x0004:
  case 0x0008:
    switchAttribute(ctx, flagOf(chars, code), code, false);
    break;
  default:
    break;
  }
}

const std::uint8_t *takeLoneModeItem(ReaderContext &ctx, const std::uint8_t *p,
                                     const std::uint8_t *end) {
  const CommandGroup &c = ctx.text->cmd;
  if (c.inCommand != 0 || c.inStyleDefinition != 0 || c.inNoteFormat != 0)
    return nullptr;
  // The name: a sign or capitals, then the 0xAF, all in the window.
  char name[4] = {};
  std::uint32_t packed = 0;
  const std::uint8_t *q = p + 3;
  for (int kept = 0; q != end && *q != kCommandClose; ++q, ++kept) {
    const std::uint8_t b = *q;
    if (kept == 3 || !(isCapital(b) || (kept == 0 && (b == '+' || b == '-'))))
      return nullptr;
    packed |= static_cast<std::uint32_t>(b) << (8 * kept);
    name[kept] = static_cast<char>(b);
  }
  if (q == end)
    return nullptr;
  const ModeRow *row = modeOfKey(packed);
  if (row == nullptr)
    return nullptr;
  CharGroup &chars = ctx.text->format.chars;
  std::memcpy(chars.modeName, name, sizeof chars.modeName);
  chars.currentMode = row;
  applyMode(ctx, row);
  return q + 1;
}

int handleMD(ReaderContext &ctx, const Item &item) {
  Text &t = *ctx.text;
  // Spaces and "=" are dropped; four significant characters make no mode
  // name at all rather than a cut one.
  char name[4] = {};
  std::uint32_t packed = 0;
  int kept = 0;
  for (const char *p = item.args; *p != '\0' && kept < 4; ++p) {
    if (*p != ' ' && *p != '=') {
      packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(*p)) << (8 * kept);
      name[kept++] = *p;
    }
  }
  if (kept == 4)
    return kDone;
  const ModeRow *row = modeOfKey(packed);
  if (t.cmd.inStyleDefinition != 0) {
    // A style records its mode; applying the style switches the flags.
    StyleRecord *style = item.target->style;
    if (style == nullptr)
      return kDone;
    std::memcpy(style->modeName, name, sizeof style->modeName);
    if (row != nullptr) {
      style->currentMode = row;
      style->modePending = 1;
    }
    return kDone;
  }
  CharGroup &chars = t.format.chars;
  std::memcpy(chars.modeName, name, sizeof chars.modeName);
  if (row != nullptr) {
    chars.currentMode = row;
    applyMode(ctx, row);
  }
  return kDone;
}

} // namespace xyw
