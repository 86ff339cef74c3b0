// Where a line's tab stops and a table's columns stand, one rule for every
// output (HTML, and the librevenge interface behind ODT, DOCX and EPUB).
//
// Tab stops count from the left margin: the text's left edge that the
// PageLayout token gives (the left offset and LM, which the token carries
// as one sum). A stop past the line's end (the text's width less the
// paragraph's right indent) is clamped to it and becomes a right stop
// there, so that what follows the tab ends at the margin instead of
// running past it or being dropped; the tab still separates.
//
// A table starts at the text's left edge. Its columns have the widths the
// Table token gives but the last, which runs to the text's right edge: the
// reader measures that one from the page's left edge, so a table taken as
// it comes ends an offset's width past the margin. When the other columns
// leave the last less than kLeastColumn, the whole table is scaled down to
// the text's width.
#pragma once

#include <cstdint>
#include <vector>

#include "token_model.h"

namespace xyw::host {

// The stops of a line, by position, in twips from the left margin; the
// kinds are the TabStop's (0 left, 1 right, 2 centred, 3 decimal). Stops at
// negative positions are dropped; the stops past `lineEnd` make one right
// stop at `lineEnd`.
std::vector<token::TabStop> lineTabStops(const std::vector<token::TabStop> &stops, double lineEnd);

// The narrowest last column a table keeps without being scaled: a quarter
// inch.
inline constexpr double kLeastColumn = 360;

struct TableColumns {
  std::vector<double> widths; // twips; they add up to at most the text's width
  double gutter = 0;          // twips, scaled as the widths are
  bool scaled = false;        // the document's widths did not fit
  double asked = 0;           // twips: what they add up to, when scaled
};

// The columns of a table definition on a text `textWidth` twips wide.
TableColumns tableColumns(const token::Table &table, double textWidth);

// Which cell a table's content goes to. Tabs separate the cells of a row
// and a paragraph end ends the row; a cell break (BC, CO) moves to the next
// cell, to a new row after the last, and in a row that cell breaks move on
// a paragraph end is a paragraph of its cell (but in the last cell). A row
// opens with its first content, so no empty row is added at a table's end
// or between rows.
class TableCursor {
public:
  enum class Step {
    None,      // nothing to do (an empty line between rows)
    OpenRow,   // open a row and its first cell, then go on
    NextCell,  // close the cell, open the next one
    EndRow,    // close the cell and the row
    Paragraph, // end the paragraph inside the cell
    PlainTab,  // a tab inside the last cell
  };

  explicit TableCursor(std::size_t columns) : columns_(columns == 0 ? 1 : columns) {}

  // What content needs first: OpenRow when no row is open, else None.
  Step content();
  // A tab, a cell break, a paragraph end: the step it takes once a row is
  // open (content() first for a tab or a break).
  Step tab();
  Step cellBreak();
  Step paragraphEnd();

  bool rowOpen() const { return rowOpen_; }
  std::size_t column() const { return column_; }
  std::size_t row() const { return row_; }
  std::size_t columns() const { return columns_; }
  // Whether any row was opened.
  bool anyRow() const { return rows_ > 0; }

private:
  std::size_t columns_;
  std::size_t column_ = 0;
  std::size_t row_ = 0; // of the open row, or of the last
  std::size_t rows_ = 0;
  bool rowOpen_ = false;
  bool byBreaks_ = false; // a cell break moved the open row on
};

} // namespace xyw::host
