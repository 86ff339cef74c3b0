/*
 * Maps a mnemonic to the row holding its handler and field limit. The rows are written once, and
 * an index over every key of up to three letters is computed from them during compilation, so a
 * lookup is one array read with no search. Compile-time checks tie the rows, the separate mnemonic
 * list and the index together: an edit that breaks their order, spelling or agreement stops the
 * build.
 */
#include "commands/table.h"

#include <algorithm>
#include <array>

#include "commands/handlers.h"
#include "commands/mnemonics.h"
#include "commands/reader.h"

namespace xyw {

namespace {

// The size is fixed at kCommandCount, so a new row needs that constant raised too. Too many rows
// do not compile; too few leave trailing rows with empty mnemonics, which fail the order check
// below.
constexpr std::array<CommandRow, kCommandCount> kCommandTable = {{
    {"AL", handleAL, 1}, {"BC", handleBC, 0},   {"BG", handleBG, 3},    {"BO", handleBO, 18},
    {"BT", handleBT, 4}, {"C", handleC, 1},     {"CO", handleCO, 1},    {"CT", handleCT, 13},
    {"DA", handleDA, 2}, {"DC", handleDC, 1},   {"EC", handleEC, 0},    {"EE", handleEE, 2},
    {"EL", handleEL, 1}, {"ET", handleET, 2},   {"FC", handleFC, 0},    {"FD", handleFD, 1},
    {"FG", handleFG, 3}, {"FL", handleFL, 0},   {"FM", handleFM, 1},    {"FN", handleFN, 1},
    {"FP", handleFP, 0}, {"FR", handleFR, 0},   {"GB", skipCommand, 1}, {"GS", skipCommand, 1},
    {"GU", handleGU, 2}, {"IG", handleIG, 7},   {"IP", handleIP, 3},    {"JU", handleJU, 0},
    {"LL", handleLL, 2}, {"LM", handleLM, 1},   {"LS", handleLS, 1},    {"MD", handleMD, 1},
    {"NJ", handleNJ, 0}, {"NS", handleNS, 0},   {"OF", handleOF, 2},    {"PB", handlePB, 0},
    {"PG", handlePG, 0}, {"PL", handlePL, 1},   {"PN", handlePN, 0},    {"PS", handlePS, 0},
    {"PW", handlePW, 1}, {"REP", handleREP, 0}, {"RF", handleRF, 1},    {"RH", handleRH, 1},
    {"RM", handleRM, 1}, {"RT", handleRT, 1},   {"SF", handleSF, 2},    {"SN", handleSN, 12},
    {"SP", handleSP, 1}, {"SS", handleSS, 1},   {"SZ", handleSZ, 1},    {"TM", skipCommand, 1},
    {"TP", handleTP, 2}, {"TR", handleTR, 0},   {"TS", handleTS, 21},   {"UB", handleUB, 1},
    {"UF", handleUF, 1}, {"UH", handleUH, 1},   {"UP", handleUP, 0},    {"US", handleUS, 1},
    {"UV", handleUV, 1},
}};

constexpr bool inStrcmpOrder() {
  // The strict comparison of neighbours also rules out duplicate mnemonics.
  for (std::size_t i = 1; i < kCommandTable.size(); ++i)
    if (!(kCommandTable[i - 1].mnemonic < kCommandTable[i].mnemonic))
      return false;
  return true;
}
static_assert(inStrcmpOrder(), "the command table must be in strcmp order");
static_assert(std::ranges::equal(kCommandTable, kMnemonics, {}, &CommandRow::mnemonic),
              "the table's mnemonics are exactly those of commands/mnemonics.h");

// The reader collects mnemonics of capital letters only.
constexpr bool mnemonicsWellFormed() {
  for (const CommandRow &row : kCommandTable) {
    if (row.mnemonic.empty() || row.mnemonic.size() > 3)
      return false;
    for (char c : row.mnemonic)
      if (c < 'A' || c > 'Z')
        return false;
  }
  return true;
}
static_assert(mnemonicsWellFormed(), "a mnemonic is one to three capital letters");

// A mnemonic of up to three capital letters as a number: each letter 1 to
// 26 in base 27, so that "C", "CO" and "COx" are distinct keys.
constexpr std::uint32_t kKeyCount = 27 * 27 * 27;

constexpr std::uint32_t keyOf(std::string_view name) {
  std::uint32_t key = 0;
  // "CT" gives 3 * 27 + 20 = 101. Letters count from 1 because with A as 0, "A" and "AA" would
  // share a key. "ZZZ" gives 19682, the last slot of the index.
  for (char c : name)
    key = key * 27 + static_cast<std::uint32_t>(c - 'A' + 1);
  return key;
}

// Row number plus one for every key a row has, 0 elsewhere; built from the
// table above, which stays the only list of mnemonics.
constexpr auto kRowOfKey = [] {
  struct Index {
    std::uint8_t row[kKeyCount];
  } index{};
  for (std::size_t i = 0; i < kCommandTable.size(); ++i)
    index.row[keyOf(kCommandTable[i].mnemonic)] = static_cast<std::uint8_t>(i + 1);
  return index;
}();

// Reading each row back catches two mnemonics on one key, where the later overwrites the earlier,
// and row numbers above 255, which the byte cannot hold.
constexpr bool indexMatchesTable() {
  for (std::size_t i = 0; i < kCommandTable.size(); ++i)
    if (kRowOfKey.row[keyOf(kCommandTable[i].mnemonic)] != i + 1)
      return false;
  return true;
}
static_assert(indexMatchesTable(), "every mnemonic has its own key");

} // namespace

const CommandRow *findCommand(const char *name, std::size_t length) {
  // Longer names and anything but capital letters match no row.
  if (length == 0 || length > 3)
    return nullptr;
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < length; ++i) {
    // The subtraction is unsigned, so a byte below 'A' wraps to a huge value and the single test
    // against 26 rejects both sides: '0' gives 4294967279, '[' gives 26.
    const auto letter = static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) - 'A';
    if (letter >= 26)
      return nullptr;
    key = key * 27 + letter + 1;
  }
  const std::uint8_t row = kRowOfKey.row[key];
  return row == 0 ? nullptr : &kCommandTable[row - 1u];
}

} // namespace xyw
