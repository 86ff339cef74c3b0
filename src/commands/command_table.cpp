/*
 * Maps the capital letters at the start of an item to the row that says how the command is
 * handled. One constant table lists the rows, and a key index is derived from it during
 * compilation, so a lookup is a single array access. Static assertions tie the table's order,
 * spelling and index together, and a row that breaks one stops the build. scanMnemonic turns
 * incoming letters into a key, asks the index after each usable letter, and keeps its progress in
 * the caller's MnemonicScan when the bytes run out.
 */
#include "commands/command_table.h"

#include <algorithm>
#include <array>

#include "commands/handlers.h"
#include "commands/item_reader.h"
#include "core/window.h"
#include "xywreader/mnemonics.h"

namespace xyw {

namespace {

constexpr auto G = ArgumentForm::General;
constexpr std::uint8_t S = kStyle;
constexpr std::uint8_t SN = kStyle | kNoteFormat;

// mnemonic, handler, fields, argument form, records it writes besides the
// text's own (S the style being defined, SN also the note format).
constexpr std::array<CommandRow, kCommandCount> kCommandTable = {{
    {"AL", handleAL, 1, G, SN},
    {"BC", handleBC, 0, G, kText},
    {"BG", handleBG, 3, G, S},
    {"BO", handleBO, 18, G, kText},
    {"BT", handleBT, 4, G, S},
    {"C", handleC, 1, G, S},
    {"CO", handleCO, 1, G, kText},
    {"CT", handleCT, 13, G, kText},
    {"DA", handleDA, 2, G, kText},
    {"DC", handleDC, 1, G, kText},
    {"EC", handleEC, 0, G, kText},
    {"EE", handleEE, 2, G, kText},
    {"EL", handleEL, 1, G, SN},
    {"ET", handleET, 2, G, kText},
    {"FC", handleFC, 0, G, SN},
    {"FD", handleFD, 1, G, S},
    {"FG", handleFG, 3, G, S},
    {"FL", handleFL, 0, G, SN},
    {"FM", handleFM, 1, ArgumentForm::OneByte, kText},
    {"FN", handleFN, 1, ArgumentForm::FootnoteText, kText},
    {"FP", handleFP, 0, G, kText},
    {"FR", handleFR, 0, G, SN},
    {"GB", skipCommand, 1, G, kText},
    {"GS", skipCommand, 1, G, kText},
    {"GU", handleGU, 2, G, kText},
    {"IG", handleIG, 7, G, kText},
    {"IP", handleIP, 3, G, SN},
    {"JU", handleJU, 0, G, SN},
    {"LL", handleLL, 2, G, SN},
    {"LM", handleLM, 1, G, S},
    {"LS", handleLS, 1, G, SN},
    {"MD", handleMD, 1, G, S},
    {"NJ", handleNJ, 0, G, SN},
    {"NS", handleNS, 0, G, kText},
    {"OF", handleOF, 2, G, S},
    {"PB", handlePB, 0, G, kText},
    {"PG", handlePG, 0, G, kText},
    {"PL", handlePL, 1, G, S},
    {"PN", handlePN, 0, G, kText},
    {"PS", handlePS, 0, G, kText},
    {"PW", handlePW, 1, G, S},
    {"REP", handleREP, 0, G, kText},
    {"RF", handleRF, 1, G, kText},
    {"RH", handleRH, 1, G, kText},
    {"RM", handleRM, 1, G, S},
    {"RT", handleRT, 1, G, kText},
    {"SF", handleSF, 2, G, kText},
    {"SN", handleSN, 12, G, kText},
    {"SP", handleSP, 1, G, kText},
    {"SS", handleSS, 1, G, kText},
    {"SZ", handleSZ, 1, G, SN},
    {"TM", skipCommand, 1, G, kText},
    {"TP", handleTP, 2, G, S},
    {"TR", handleTR, 0, G, S},
    {"TS", handleTS, 21, ArgumentForm::TabStops, SN},
    {"UB", handleUB, 1, G, kText},
    {"UF", handleUF, 1, G, SN},
    {"UH", handleUH, 1, G, kText},
    {"UP", handleUP, 0, G, kText},
    {"US", handleUS, 1, G, kText},
    {"UV", handleUV, 1, G, kText},
}};

// Items the reader passes over: no argument text, nothing written.
constexpr CommandRow kSkipRow{"", skipCommand, 0, G, kText};

// The strict comparison also rejects duplicates, and empty rows left at the end if kCommandCount
// exceeds the rows written.
constexpr bool inStrcmpOrder() {
  for (std::size_t i = 1; i < kCommandTable.size(); ++i)
    if (!(kCommandTable[i - 1].mnemonic < kCommandTable[i].mnemonic))
      return false;
  return true;
}
static_assert(inStrcmpOrder(), "the command table must be in strcmp order");
static_assert(std::ranges::equal(kCommandTable, kMnemonics, {}, &CommandRow::mnemonic),
              "the table's mnemonics are exactly those of xywreader/mnemonics.h");

// The reader collects mnemonics of capital letters only.
constexpr bool mnemonicsWellFormed() {
  for (const CommandRow &row : kCommandTable) {
    // keyOf has room for three letters only; a fourth could give a key outside the index.
    if (row.mnemonic.empty() || row.mnemonic.size() > 3)
      return false;
    for (char c : row.mnemonic)
      if (c < 'A' || c > 'Z')
        return false;
  }
  return true;
}
static_assert(mnemonicsWellFormed(), "a mnemonic is one to three capital letters");

// The largest key, ZZZ, is 26 * 729 + 26 * 27 + 26 = 19682, one below this bound.
inline constexpr std::uint32_t kMnemonicKeys = 27 * 27 * 27;
// Requires a capital letter. CT gives 3 * 27 + 20 = 101.
constexpr std::uint32_t extendKey(std::uint32_t key, std::uint8_t capital) {
  return key * 27 + static_cast<std::uint32_t>(capital - 'A' + 1);
}

constexpr std::uint32_t keyOf(std::string_view name) {
  std::uint32_t key = 0;
  for (char c : name)
    key = extendKey(key, static_cast<std::uint8_t>(c));
  return key;
}

// Row number plus one for every key a row has, 0 elsewhere; built from the
// table above, which stays the only list of mnemonics.
constexpr auto kRowOfKey = [] {
  struct Index {
    std::uint8_t row[kMnemonicKeys];
  } index{};
  // Storing i + 1 leaves 0 to mean no row: AL is stored as 1 and UV as 61. A byte holds this for
  // up to 255 rows.
  for (std::size_t i = 0; i < kCommandTable.size(); ++i)
    index.row[keyOf(kCommandTable[i].mnemonic)] = static_cast<std::uint8_t>(i + 1);
  return index;
}();

constexpr bool indexMatchesTable() {
  for (std::size_t i = 0; i < kCommandTable.size(); ++i)
    if (kRowOfKey.row[keyOf(kCommandTable[i].mnemonic)] != i + 1)
      return false;
  return true;
}
static_assert(indexMatchesTable(), "every mnemonic has its own key");

// The key is not range-checked, so callers must pass one below kMnemonicKeys.
const CommandRow *commandOfKey(std::uint32_t key) {
  const std::uint8_t row = kRowOfKey.row[key];
  return row == 0 ? nullptr : &kCommandTable[row - 1u];
}

// Of the one-letter keys only "C" has a row.
constexpr bool onlyCIsOneLetter() {
  for (const CommandRow &row : kCommandTable)
    if (row.mnemonic.size() == 1 && row.mnemonic != "C")
      return false;
  return true;
}
static_assert(onlyCIsOneLetter(), "scanMnemonic takes C as the only one-letter mnemonic");

} // namespace

const CommandRow &skipRow() { return kSkipRow; }

std::span<const CommandRow> commandRows() { return kCommandTable; }

// When the result is null, *row is left unset and the call is repeated with the same scan and the
// following bytes. A decided result does not reset scan, so the next mnemonic needs a fresh one.
const std::uint8_t *scanMnemonic(MnemonicScan &scan, const std::uint8_t *p, const std::uint8_t *end,
                                 const CommandRow **row) {
  constexpr std::uint32_t kLoneC = extendKey(0, 'C');
  // Most mnemonics are two capitals, the first not C.
  if (scan.length == 0 && end - p >= 2 && isCapital(p[0]) && p[0] != 'C') {
    // No row has a single letter other than C, so a lone capital here is already decided as
    // unmatched.
    if (!isCapital(p[1])) {
      *row = nullptr;
      return p + 1;
    }
    const CommandRow *two = commandOfKey(extendKey(extendKey(0, p[0]), p[1]));
    if (two != nullptr) {
      *row = two;
      return p + 2;
    }
  }
  // A pair without a row is read again from p, since nothing has been consumed yet.
  std::uint32_t key = scan.key;
  std::uint32_t length = scan.length;
  for (;;) {
    // If REP arrives as R and then EP, key 18 and length 1 are saved here; the next call continues
    // to 491 and then 13273, the key of REP.
    if (p == end) {
      scan.key = key;
      scan.length = length;
      return nullptr;
    }
    const std::uint8_t b = *p;
    // Must precede the capital test, which would report the digit as no match. The digit itself is
    // not consumed.
    if (length == 1 && key == kLoneC && isDigit(b)) {
      *row = commandOfKey(kLoneC);
      return p;
    }
    if (!isCapital(b) || length == 29) {
      *row = nullptr;
      return p;
    }
    ++p;
    ++length;
    // Further letters only count towards the limit of 29; extending the key would run past the
    // index.
    if (length > 3)
      continue;
    key = extendKey(key, b);
    // Looking up C now would match its row at once, and CO and CT would never be reached.
    if (key == kLoneC)
      continue;
    // The first match wins, so REP is reachable only because RE has no row.
    if (const CommandRow *found = commandOfKey(key); found != nullptr) {
      *row = found;
      return p;
    }
  }
}

} // namespace xyw
