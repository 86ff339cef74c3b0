#include "commands/table.h"

#include <array>

#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

namespace {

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

constexpr bool sortedForSearch() {
  for (std::size_t i = 1; i < kCommandTable.size(); ++i)
    if (!(kCommandTable[i - 1].mnemonic < kCommandTable[i].mnemonic))
      return false;
  return true;
}
static_assert(sortedForSearch(), "the command table must be in strcmp order");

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

} // namespace

const CommandRow *findCommand(const char *name) {
  const std::string_view key(name);
  int low = 0;
  int high = kCommandCount - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int order = kCommandTable[mid].mnemonic.compare(key);
    if (order == 0)
      return &kCommandTable[mid];
    if (order > 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return nullptr;
}

} // namespace xyw
