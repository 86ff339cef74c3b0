// The 61 mnemonics the command reader knows, in strcmp order: one list for
// everything outside the reader that must recognise an embedded command
// (the content check of the host kit). The command table holds the same
// names with their handlers, and checks at compile time that they are
// exactly these. The header is the host kit's, like failure.h, and is not
// installed.
#pragma once

#include <array>
#include <string_view>

namespace xyw {

inline constexpr std::array<std::string_view, 61> kMnemonics = {
    "AL", "BC", "BG", "BO", "BT", "C",  "CO", "CT", "DA", "DC",  "EC", "EE", "EL", "ET", "FC", "FD",
    "FG", "FL", "FM", "FN", "FP", "FR", "GB", "GS", "GU", "IG",  "IP", "JU", "LL", "LM", "LS", "MD",
    "NJ", "NS", "OF", "PB", "PG", "PL", "PN", "PS", "PW", "REP", "RF", "RH", "RM", "RT", "SF", "SN",
    "SP", "SS", "SZ", "TM", "TP", "TR", "TS", "UB", "UF", "UH",  "UP", "US", "UV"};

} // namespace xyw
