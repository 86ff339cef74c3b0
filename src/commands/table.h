// The command table: one row per mnemonic, sorted in strcmp order for the
// binary search that runs after every letter of a mnemonic.
#pragma once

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

// The row whose mnemonic is exactly `name`, or null.
const CommandRow *findCommand(const char *name);

} // namespace xyw
