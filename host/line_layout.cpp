/*
 * Works out tab stops and column widths in twips, and tracks the cell that table content falls in.
 * The two layout functions keep no state. TableCursor holds the open row and column, and each call
 * returns the step its caller must carry out.
 */
#include "line_layout.h"

#include <algorithm>
#include <cmath>

namespace xyw::host {

std::vector<token::TabStop> lineTabStops(const std::vector<token::TabStop> &stops, double lineEnd) {
  std::vector<token::TabStop> line;
  bool clamped = false;
  for (const token::TabStop &s : stops) {
    if (s.position < 0)
      continue;
    if (s.position > lineEnd) {
      clamped = true;
      continue;
    }
    line.push_back(s);
  }
  std::stable_sort(line.begin(), line.end(), [](const token::TabStop &a, const token::TabStop &b) {
    return a.position < b.position;
  });
  if (clamped && lineEnd >= 0) {
    // With stops at 720, 9360 and 10000 and a lineEnd of 9360.5, the result is 720 and one right
    // stop at 9360.
    const auto end = static_cast<std::int32_t>(lineEnd);
    // A stop already at the line's end takes the clamped ones' place.
    while (!line.empty() && line.back().position >= end)
      line.pop_back();
    line.push_back(token::TabStop{1, end});
  }
  return line;
}

TableColumns tableColumns(const token::Table &table, double textWidth) {
  TableColumns out;
  // At least kLeastColumn, so the scale below stays above zero even for a text of no width.
  const double room = std::max(textWidth, kLeastColumn);
  double given = 0;
  for (std::size_t i = 0; i + 1 < table.widths.size(); ++i) {
    const double w = std::max(std::abs(static_cast<double>(table.widths[i])), 144.0);
    out.widths.push_back(w);
    given += w;
  }
  out.gutter = table.gutter;
  if (table.widths.empty())
    return out;
  if (given + kLeastColumn <= room) {
    out.widths.push_back(room - given);
    return out;
  }
  // The document asks for more than the line holds: its own widths, the
  // last one too, brought down to the line's width together.
  const double last = std::max(std::abs(static_cast<double>(table.widths.back())), kLeastColumn);
  out.widths.push_back(last);
  out.asked = given + last;
  // Widths 9000, 9000 and 720 on a text of 9360 ask for 18720, so the scale is 0.5 and they become
  // 4500, 4500 and 360.
  const double scale = room / out.asked;
  for (double &w : out.widths)
    w *= scale;
  out.gutter *= scale;
  out.scaled = true;
  return out;
}

TableCursor::Step TableCursor::content() {
  if (rowOpen_)
    return Step::None;
  rowOpen_ = true;
  byBreaks_ = false;
  column_ = 0;
  row_ = rows_++;
  return Step::OpenRow;
}

TableCursor::Step TableCursor::tab() {
  if (column_ + 1 >= columns_)
    return Step::PlainTab;
  ++column_;
  return Step::NextCell;
}

TableCursor::Step TableCursor::cellBreak() {
  // The column is left as it is when the row ends; content() resets it for the next row.
  if (column_ + 1 >= columns_) {
    rowOpen_ = false;
    return Step::EndRow;
  }
  ++column_;
  byBreaks_ = true;
  return Step::NextCell;
}

TableCursor::Step TableCursor::paragraphEnd() {
  if (!rowOpen_)
    return Step::None;
  // In a row of three cells moved on by breaks, a paragraph end in cell 0 or 1 stays inside it; in
  // cell 2 it ends the row.
  if (!byBreaks_ || column_ + 1 >= columns_) {
    rowOpen_ = false;
    return Step::EndRow;
  }
  return Step::Paragraph;
}

} // namespace xyw::host
