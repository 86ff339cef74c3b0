// The command table: one row per mnemonic, in strcmp order so that a reader
// finds a row at a glance; lookups go through an index built from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reader/context.h"

namespace xyw {

struct CommandRow {
  std::string_view mnemonic;
  CommandHandler handler;
  std::uint32_t maxFields; // most comma-separated fields of the argument text
};

inline constexpr int kCommandCount = 61;

// The row whose mnemonic is exactly the `length` bytes at `name`, or null.
const CommandRow *findCommand(const char *name, std::size_t length);

} // namespace xyw
