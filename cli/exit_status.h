// The exit statuses of xyw, as `xyw --help` and the README list them.
#pragma once

namespace xyw::cli {

// Every input was converted (files in folders that are no documents are
// skipped, which is no failure).
inline constexpr int kExitOk = 0;
// At least one input could not be converted or its output not written,
// or a folder gave no input it should have (it could not be listed, or
// held only folders without -r); the run went on with the others.
inline constexpr int kExitFailed = 1;
// The command line is wrong; nothing was done.
inline constexpr int kExitUsage = 2;
// With --salvage: damaged documents were written as far as they could be
// read, and nothing failed outright.
inline constexpr int kExitSalvaged = 3;

// The statuses as the help lists them.
inline constexpr char kExitStatusHelp[] = R"(Exit status:
  0  every input was converted (files in folders that are no documents are skipped)
  1  some file or folder could not be read, converted or written; the others were
  2  the command line is wrong; nothing was done
  3  with --salvage, damaged documents were written as far as they could be read)";

} // namespace xyw::cli
