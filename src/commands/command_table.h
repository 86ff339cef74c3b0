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

// The row of items that are passed over: unrecognised mnemonics, tab spans.
const CommandRow &skipRow();

} // namespace xyw
