// The one rule of tab stops and table columns that every output follows
// (host/line_layout.h): stops clamped at the line's end, a table's last
// column to the text's right edge, and which cell a table's content goes
// to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_layout.h"

namespace {

using xyw::host::lineTabStops;
using xyw::host::tableColumns;
using xyw::host::TableCursor;
using xyw::host::token::Table;
using xyw::host::token::TabStop;

TEST(LineTabStops, InOrderAndClampedAtTheLineEnd) {
  struct Case {
    const char *name;
    std::vector<TabStop> stops;
    double lineEnd;
    std::vector<TabStop> expected;
  };
  const std::vector<Case> cases = {
      {"within the line, sorted", {{3, 5760}, {0, 1440}}, 8640, {{0, 1440}, {3, 5760}}},
      // The price list: a decimal stop at 6.5 in on a 6 in line ends the
      // figures at the margin.
      {"past the end: a right stop there",
       {{0, 1440}, {1, 6480}, {3, 9360}},
       8640,
       {{0, 1440}, {1, 6480}, {1, 8640}}},
      {"several past the end make one",
       {{0, 720}, {0, 9000}, {2, 9500}},
       8640,
       {{0, 720}, {1, 8640}}},
      {"one at the end gives way to the clamp", {{3, 8640}, {0, 9000}}, 8640, {{1, 8640}}},
      {"exactly at the end stays", {{3, 8640}}, 8640, {{3, 8640}}},
      {"negative positions dropped", {{0, -720}, {0, 720}}, 8640, {{0, 720}}},
      {"the defaults on a 6.5 in line",
       {{0, 720}, {0, 2160}, {0, 3600}, {0, 5040}, {0, 6480}, {0, 7920}, {0, 9360}, {0, 10800}},
       9360,
       {{0, 720}, {0, 2160}, {0, 3600}, {0, 5040}, {0, 6480}, {0, 7920}, {1, 9360}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lineTabStops(c.stops, c.lineEnd), c.expected);
  }
}

TEST(TableColumns, TheLastRunsToTheTextsEdgeAndATableTooWideIsNarrowed) {
  struct Case {
    const char *name;
    std::vector<std::int32_t> widths; // as the reader gives them
    std::uint32_t gutter;
    double textWidth;
    std::vector<double> expected;
    double expectedGutter;
    bool scaled;
  };
  const std::vector<Case> cases = {
      // SN1,3,5 on Letter: the reader's last width is 2.5 in from the page's
      // edge; on a 6.5 in line that is the text's edge too.
      {"fits the line", {2880, 2880, 3600}, 144, 9360, {2880, 2880, 3600}, 144, false},
      // The same on a 6 in line (LM0.5IN): the last column takes what is left.
      {"last column to the edge", {2880, 2880, 3600}, 144, 8640, {2880, 2880, 2880}, 144, false},
      {"one column", {7920}, 144, 9360, {9360}, 144, false},
      {"too wide: narrowed with its gutter",
       {7200, 7200, 1440},
       720,
       7920,
       {3600, 3600, 720},
       360,
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto got =
        tableColumns(Table{Table::Form::Definition, 0x80, c.widths, c.gutter}, c.textWidth);
    ASSERT_EQ(got.widths.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(got.widths[i], c.expected[i], 0.01) << i;
    EXPECT_NEAR(got.gutter, c.expectedGutter, 0.01);
    EXPECT_EQ(got.scaled, c.scaled);
  }
}

// A table's content as events: t text, > tab, | cell break, / paragraph
// end; the steps it takes, as letters: R open row, N next cell, E end row,
// P paragraph in the cell, T plain tab, - nothing.
std::string steps(std::size_t columns, const std::string &events) {
  TableCursor cursor(columns);
  std::string out;
  const auto put = [&](TableCursor::Step s) {
    static const char kLetters[] = "-RNEPT";
    out += kLetters[static_cast<int>(s)];
  };
  for (char e : events) {
    if (e == 't') {
      if (cursor.content() == TableCursor::Step::OpenRow)
        put(TableCursor::Step::OpenRow);
    } else if (e == '>' || e == '|') {
      if (cursor.content() == TableCursor::Step::OpenRow)
        put(TableCursor::Step::OpenRow);
      put(e == '>' ? cursor.tab() : cursor.cellBreak());
    } else {
      put(cursor.paragraphEnd());
    }
  }
  return out;
}

TEST(TableCursor, TabsSplitCellsAndParagraphEndsRows) {
  struct Case {
    const char *name;
    std::size_t columns;
    const char *events;
    const char *expected;
  };
  const std::vector<Case> cases = {
      {"tabbed rows", 3, "t>t>t/t>t>t/", "RNNERNNE"},
      {"a tab past the last cell stays a tab", 2, "t>t>t/", "RNTE"},
      {"an empty line between rows adds none", 2, "t>t//t>t/", "RNE-RNE"},
      {"a short row ends at its paragraph end", 3, "t/t>t/", "RERNE"},
      {"cell breaks, a new row after the last", 2, "t|t|t|t", "RNERN"},
      {"a paragraph inside a cell that breaks move on", 3, "t|t/t|t/", "RNPNE"},
      {"a leading tab leaves the first cell empty", 2, ">t/", "RNE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(steps(c.columns, c.events), c.expected);
  }
}

} // namespace
