/*
 * Turns inline content into nested calls on the librevenge text interface. Inserting text, tabs or
 * fields first opens the paragraph and span they need, and structural calls first close what is
 * still open. The state sits in texts_, a stack whose last entry is the current text: a header,
 * footer, footnote or caption box pushes an entry and pops it when done, so the paragraph and span
 * outside it go on unchanged. In a table the cursor decides what a tab, a paragraph end or a cell
 * break means, and step() makes the matching calls.
 */
#include "listener.h"

namespace xyw::revenge::detail {

using librevenge::RVNGPropertyList;

void Listener::startDocument(const RVNGPropertyList &metadata) {
  out_.setDocumentMetaData(metadata);
  out_.startDocument(RVNGPropertyList());
}

void Listener::endDocument() {
  closePageSpan();
  out_.endDocument();
}

void Listener::openPageSpan(const RVNGPropertyList &properties, double pageWidthTwips,
                            double textWidthTwips) {
  // Page spans do not nest. This also closes an open section, so a caller whose columns go on must
  // open the section again.
  closePageSpan();
  out_.openPageSpan(properties);
  pageSpan_ = true;
  pageWidth_ = pageWidthTwips;
  textWidth_ = textWidthTwips;
}

void Listener::closePageSpan() {
  if (!pageSpan_)
    return;
  while (texts_.size() > 1) {
    // A header or note left open: close it in order.
    closeText();
    texts_.pop_back();
  }
  closeText();
  closeSection();
  out_.closePageSpan();
  pageSpan_ = false;
  // Starts the next page span's body afresh; a break still pending is dropped with the old state.
  texts_.back() = Text{};
}

void Listener::openHeader(bool header, const char *occurrence) {
  RVNGPropertyList p;
  p.insert("librevenge:occurrence", occurrence);
  if (header)
    out_.openHeader(p);
  else
    out_.openFooter(p);
  texts_.push_back(Text{});
  headerIsHeader_ = header;
}

void Listener::closeHeader(const ParagraphFormat &p, const CharacterFormat &c) {
  closeText();
  // `filled` outlives the closing of the paragraph, so it still tells here whether the text ever
  // had one. With no table left open, endParagraph makes the empty paragraph.
  if (!text().filled)
    endParagraph(p, c);
  texts_.pop_back();
  if (headerIsHeader_)
    out_.closeHeader();
  else
    out_.closeFooter();
}

const RVNGPropertyList &Listener::paragraphList(const ParagraphFormat &p, Break before) {
  // The widths belong to the key because the list is made from them too: the same format under a
  // page span of another width needs its own list.
  return paragraphLists_.get(ParagraphKey{p, before, pageWidth_, textWidth_}, [&] {
    return paragraphProperties(p, before, pageWidth_, textWidth_);
  });
}

void Listener::ensureParagraph(const ParagraphFormat &p) {
  Text &t = text();
  if (t.paragraph)
    return;
  // Must come before the paragraph opens: the step may open a row and a cell, and openCell clears
  // cellFilled, which is set below.
  if (t.table)
    step(t.cursor->content());
  out_.openParagraph(paragraphList(p, t.pending));
  t.pending = Break::None;
  t.paragraph = true;
  t.cellFilled = true;
  t.filled = true;
  t.afterCharacter = false;
}

void Listener::ensureSpan(const ParagraphFormat &p, const CharacterFormat &c) {
  ensureParagraph(p);
  Text &t = text();
  if (t.span && t.spanFormat == c)
    return;
  closeSpan();
  out_.openSpan(spanLists_.get(c, [&] { return spanProperties(c, fonts_); }));
  t.span = true;
  t.spanFormat = c;
}

void Listener::closeSpan() {
  Text &t = text();
  if (t.span)
    out_.closeSpan();
  t.span = false;
}

void Listener::closeParagraph() {
  closeSpan();
  Text &t = text();
  if (t.paragraph)
    out_.closeParagraph();
  t.paragraph = false;
}

void Listener::insertText(const std::string &utf8, const ParagraphFormat &p,
                          const CharacterFormat &c) {
  if (utf8.empty())
    return;
  // Comes before the loop because opening a paragraph resets afterCharacter, which otherwise
  // carries over from the previous call.
  ensureSpan(p, c);
  // Every space that would be dropped as text (only one after a character
  // other than a space is kept) goes as a space of its own.
  Text &t = text();
  // `from` is the start of the text not yet handed on. For "a  b" the first space stays in the
  // run, the second sends "a " and then a space of its own, and "b" goes out after the loop.
  std::size_t from = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != ' ') {
      t.afterCharacter = true;
      continue;
    }
    if (t.afterCharacter) {
      t.afterCharacter = false;
      continue;
    }
    if (i > from)
      out_.insertText(librevenge::RVNGString(utf8.substr(from, i - from).c_str()));
    out_.insertSpace();
    from = i + 1;
  }
  if (from < utf8.size())
    out_.insertText(librevenge::RVNGString(utf8.substr(from).c_str()));
}

void Listener::insertTab(const ParagraphFormat &p, const CharacterFormat &c) {
  Text &t = text();
  if (t.table) {
    // Opens the row if need be, so that a tab at its start leaves an empty first cell behind.
    step(t.cursor->content());
    const host::TableCursor::Step s = t.cursor->tab();
    if (s != host::TableCursor::Step::PlainTab) {
      step(s);
      return;
    }
  }
  ensureSpan(p, c);
  out_.insertTab();
  text().afterCharacter = false;
}

void Listener::insertField(const RVNGPropertyList &field, const ParagraphFormat &p,
                           const CharacterFormat &c) {
  ensureSpan(p, c);
  out_.insertField(field);
  text().afterCharacter = false;
}

void Listener::insertFrame(const RVNGPropertyList &frame, const RVNGPropertyList *image,
                           const std::string &caption, const ParagraphFormat &p,
                           const CharacterFormat &c) {
  ensureParagraph(p);
  // The frame goes into the paragraph itself, not into a span; text after it opens a new span.
  closeSpan();
  out_.openFrame(frame);
  if (image != nullptr) {
    out_.insertBinaryObject(*image);
  } else {
    out_.openTextBox(RVNGPropertyList());
    texts_.push_back(Text{});
    insertText(caption, ParagraphFormat{}, c);
    closeText();
    texts_.pop_back();
    out_.closeTextBox();
  }
  out_.closeFrame();
  // Looked up afresh: push_back may move the entries of texts_, so a reference taken before it
  // could dangle.
  text().afterCharacter = false;
}

void Listener::endParagraph(const ParagraphFormat &p, const CharacterFormat &c) {
  if (text().table) {
    const host::TableCursor::Step s = text().cursor->paragraphEnd();
    if (s != host::TableCursor::Step::Paragraph) {
      step(s);
      return;
    }
  }
  if (!text().paragraph) {
    // An empty line keeps the height of its font.
    ensureParagraph(p);
    ensureSpan(p, c);
  }
  closeParagraph();
}

void Listener::breakBefore(Break kind) {
  closeParagraph();
  // The last call wins: Page followed by None leaves no break. The value waits until a paragraph
  // or table opens and takes it.
  text().pending = kind;
}

void Listener::openFootnote(int number, const ParagraphFormat &p, const CharacterFormat &c) {
  ensureSpan(p, c);
  RVNGPropertyList props;
  props.insert("librevenge:number", number);
  out_.openFootnote(props);
  texts_.push_back(Text{});
}

void Listener::closeFootnote() {
  closeText();
  texts_.pop_back();
  out_.closeFootnote();
  text().afterCharacter = false;
}

void Listener::openSection(const RVNGPropertyList &properties) {
  closeText();
  closeSection();
  out_.openSection(properties);
  section_ = true;
}

void Listener::closeSection() {
  if (!section_)
    return;
  closeText();
  out_.closeSection();
  section_ = false;
}

void Listener::openRow() { out_.openTableRow(RVNGPropertyList()); }

void Listener::openCell() {
  Text &t = text();
  // Column and row are read from the cursor, so it must already have moved to the new cell.
  out_.openTableCell(cellProperties(t.tableColumns, t.tableFlags,
                                    static_cast<int>(t.cursor->column()),
                                    static_cast<int>(t.cursor->row())));
  t.cellFilled = false;
}

// A cell holds at least one paragraph, as word processors expect.
void Listener::closeCell() {
  Text &t = text();
  if (!t.cellFilled) {
    // Opened directly rather than through ensureParagraph, which would ask the cursor for another
    // step and use up a pending break.
    out_.openParagraph(paragraphList(ParagraphFormat{}, Break::None));
    out_.closeParagraph();
    t.cellFilled = true;
  }
  closeParagraph();
  out_.closeTableCell();
}

// A row ends with all its cells.
void Listener::closeRow() {
  Text &t = text();
  closeCell();
  // With three columns and the cursor in column 0, cell 0 is closed above, then cells 1 and 2 are
  // opened and closed here, each with an empty paragraph.
  for (std::size_t c = t.cursor->column() + 1; c < t.cursor->columns(); ++c) {
    out_.openTableCell(cellProperties(t.tableColumns, t.tableFlags, static_cast<int>(c),
                                      static_cast<int>(t.cursor->row())));
    t.cellFilled = false;
    closeCell();
  }
  out_.closeTableRow();
}

void Listener::step(host::TableCursor::Step s) {
  using Step = host::TableCursor::Step;
  switch (s) {
  case Step::OpenRow:
    openRow();
    openCell();
    break;
  case Step::NextCell:
    closeCell();
    openCell();
    break;
  case Step::EndRow:
    closeRow();
    break;
  case Step::Paragraph:
  case Step::PlainTab:
  case Step::None:
    break;
  }
}

host::TableColumns Listener::openTable(const host::token::Table &table) {
  closeText();
  Text &t = text();
  t.tableColumns = host::tableColumns(table, textWidth_);
  t.tableFlags = table.flags;
  out_.openTable(tableProperties(t.tableColumns, t.pending));
  // The table has taken the break, so the first cell's paragraph must not repeat it.
  t.pending = Break::None;
  // While `table` is true the cursor holds a value; other methods test the flag before they use
  // the cursor. No row is open yet.
  t.table = true;
  t.cursor.emplace(t.tableColumns.widths.size());
  return t.tableColumns;
}

void Listener::nextCell() {
  Text &t = text();
  if (!t.table)
    return;
  step(t.cursor->content());
  step(t.cursor->cellBreak());
}

void Listener::closeTable() {
  Text &t = text();
  if (!t.table)
    return;
  closeParagraph();
  // A table has a row at least; the open one gets all its cells.
  if (!t.cursor->rowOpen() && !t.cursor->anyRow())
    step(t.cursor->content());
  if (t.cursor->rowOpen())
    closeRow();
  out_.closeTable();
  t.table = false;
  t.cursor.reset();
}

void Listener::closeText() {
  // The paragraph may stand in a cell, so it closes before the table. Calling this again with
  // nothing open does nothing.
  closeParagraph();
  closeTable();
}

} // namespace xyw::revenge::detail
