// The command table is the grammar of the command language: for each
// mnemonic, its handler, how many comma-separated fields its argument text
// may collect, the form of that text, and the records its values may go to
// while a style or a note format is being defined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "commands/item.h"

namespace xyw {

enum class ArgumentForm : std::uint8_t {
  General,      // up to 0x1A, 0xAE, 0xAF, ";" or the comma past maxFields
  TabStops,     // general, but a comma before a capital letter also ends it
  OneByte,      // exactly one byte (FM)
  FootnoteText, // up to the 0xAF that balances the command's 0xAE, nesting kept
};

// The records a command may write besides the text's own formatting.
enum Writes : std::uint8_t {
  kText = 0,
  kStyle = 1,      // the style being defined
  kNoteFormat = 2, // the note format being defined
};

struct CommandRow {
  std::string_view mnemonic;
  CommandHandler handler;
  std::uint32_t maxFields; // most comma-separated fields of the argument text
  ArgumentForm form;
  std::uint8_t writes; // Writes
};

inline constexpr int kCommandCount = 61;

// The rows, in strcmp order of their mnemonics.
std::span<const CommandRow> commandRows();

// Where a mnemonic stands after some of its letters: the key of its first
// three (each letter 1 to 26 in base 27, so that "C", "CO" and "COx" are
// distinct) and how many it has.
struct MnemonicScan {
  std::uint32_t key = 0;
  std::uint32_t length = 0;
};

// The mnemonic rule, the one account of where an item's mnemonic ends:
// capital letters up to the first that completes a row's mnemonic (a lone
// "C" only before a digit, so that CO and CT are reached), at most 29.
// Takes the letters from p on, after those `scan` has taken: returns the
// end of the mnemonic's letters and sets *row (null when no row matched),
// or returns null when the bytes up to end do not decide it, all of them
// letters, which `scan` has then taken.
const std::uint8_t *scanMnemonic(MnemonicScan &scan, const std::uint8_t *p, const std::uint8_t *end,
                                 const CommandRow **row);

// The row of items that are passed over: unrecognised mnemonics, tab spans.
const CommandRow &skipRow();

} // namespace xyw
