// Note marks whose links wait for the note section, and the places where
// one page ends and the next begins. A mark's link depends on whether its
// note turns up, which is known only at the end of the main text, and a
// page's header and footer are read after it, so each mark and page
// boundary is logged with its place in the main text's output and what
// goes there is written in as that output is copied out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "spool.h"

namespace xyw::render {

// Numbers kept as runs: note and mark numbers mostly come in order, so a
// document's set is one run or a few.
class NumberSet {
public:
  bool contains(std::uint32_t n) const;
  // False when n was there already. Numbers stay below 10^9.
  bool insert(std::uint32_t n);

private:
  std::map<std::uint32_t, std::uint32_t> runs_; // first -> last
};

// Where each mark goes in the main text's output, its number, whether it
// is the first mark of that number (which the note links back to), and its
// label (escaped HTML).
class MarkLog {
public:
  explicit MarkLog(std::size_t spoolMemory) : records_(spoolMemory) {}

  // The mark of this number at this offset of the output.
  bool add(std::uint64_t offset, std::uint32_t number, const std::string &label);
  // Page `page` (2 or more) begins at this offset, where the one before
  // it ends. Offsets are logged in order, marks and pages alike.
  bool addPage(std::uint64_t offset, std::uint32_t page);
  // Whether a mark of this number has been logged.
  bool seen(std::uint32_t number) const { return seen_.contains(number); }
  const Spool &records() const { return records_; }

  // Copies bytes [0, size) of `output` to the sink with each logged mark's
  // label at its offset: a link to its note when `notes` holds its number,
  // else the bare label; and at each page boundary what `page` writes
  // there.
  using PageWriter = std::function<bool(std::uint32_t page, const Sink &sink)>;
  bool copyWithLinks(Spool &output, const NumberSet &notes, const Sink &sink,
                     const PageWriter &page = {});

private:
  Spool records_;
  NumberSet seen_;
};

} // namespace xyw::render
