// The command table is the grammar of the command language: for each
// mnemonic, its handler, how many comma-separated fields its argument text
// may collect, the form of that text, and the records its values may go to
// while a style or a note format is being defined.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The row whose mnemonic is exactly the `length` bytes at `name`, or null.
const CommandRow *findCommand(const char *name, std::size_t length);

// A mnemonic of one to three capital letters as a number: each letter 1 to
// 26 in base 27, so that "C", "CO" and "COx" are distinct keys. The reader
// extends the key letter by letter as it collects a mnemonic.
inline constexpr std::uint32_t kMnemonicKeys = 27 * 27 * 27;
constexpr std::uint32_t extendKey(std::uint32_t key, std::uint8_t capital) {
  return key * 27 + static_cast<std::uint32_t>(capital - 'A' + 1);
}

// The row whose mnemonic has this key (below kMnemonicKeys), or null.
const CommandRow *commandOfKey(std::uint32_t key);

// The mnemonic at p as the command reader collects it: capital letters up
// to the first that completes a row's mnemonic (a lone "C" only before a
// digit, so that CO and CT are reached), at most 29. Returns the end of
// its letters and sets *row (null when no row matched), or returns null
// when the bytes up to end do not decide it.
const std::uint8_t *matchMnemonic(const std::uint8_t *p, const std::uint8_t *end,
                                  const CommandRow **row);

// The row of items that are passed over: unrecognised mnemonics, tab spans.
const CommandRow &skipRow();

} // namespace xyw
