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

void Listener::openPageSpan(const RVNGPropertyList &properties, double pageWidthTwips) {
  closePageSpan();
  out_.openPageSpan(properties);
  pageSpan_ = true;
  pageWidth_ = pageWidthTwips;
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

void Listener::closeHeader() {
  closeText();
  texts_.pop_back();
  if (headerIsHeader_)
    out_.closeHeader();
  else
    out_.closeFooter();
}

void Listener::ensureParagraph(const ParagraphFormat &p) {
  Text &t = text();
  if (t.paragraph)
    return;
  out_.openParagraph(paragraphProperties(p, t.pending, pageWidth_));
  t.pending = Break::None;
  t.paragraph = true;
  t.cellFilled = true;
  t.afterCharacter = false;
}

void Listener::ensureSpan(const ParagraphFormat &p, const CharacterFormat &c) {
  ensureParagraph(p);
  Text &t = text();
  if (t.span && t.spanFormat == c)
    return;
  closeSpan();
  out_.openSpan(spanProperties(c, fonts_));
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
  ensureSpan(p, c);
  // Every space that would be dropped as text (only one after a character
  // other than a space is kept) goes as a space of its own.
  Text &t = text();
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
  text().afterCharacter = false;
}

void Listener::endParagraph(const ParagraphFormat &p, const CharacterFormat &c) {
  if (!text().paragraph) {
    // An empty line keeps the height of its font.
    ensureParagraph(p);
    ensureSpan(p, c);
  }
  closeParagraph();
}

void Listener::breakBefore(Break kind) {
  closeParagraph();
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

void Listener::openCell() {
  Text &t = text();
  out_.openTableCell(cellProperties(t.tableShape, t.column, t.row));
  t.cellFilled = false;
}

// A cell holds at least one paragraph, as word processors expect.
void Listener::closeCell() {
  Text &t = text();
  if (!t.cellFilled)
    ensureParagraph(ParagraphFormat{});
  closeParagraph();
  out_.closeTableCell();
}

void Listener::openTable(const host::token::Table &table) {
  closeText();
  Text &t = text();
  out_.openTable(tableProperties(table, t.pending));
  t.pending = Break::None;
  t.table = true;
  t.tableShape = table;
  t.row = 0;
  t.column = 0;
  out_.openTableRow(RVNGPropertyList());
  openCell();
}

void Listener::nextCell() {
  Text &t = text();
  if (!t.table)
    return;
  closeCell();
  if (++t.column >= static_cast<int>(t.tableShape.widths.size())) {
    out_.closeTableRow();
    out_.openTableRow(RVNGPropertyList());
    t.column = 0;
    ++t.row;
  }
  openCell();
}

void Listener::closeTable() {
  Text &t = text();
  if (!t.table)
    return;
  // The last row gets all its cells.
  while (t.column + 1 < static_cast<int>(t.tableShape.widths.size())) {
    closeCell();
    ++t.column;
    openCell();
  }
  closeCell();
  out_.closeTableRow();
  out_.closeTable();
  t.table = false;
}

void Listener::closeText() {
  closeParagraph();
  closeTable();
}

} // namespace xyw::revenge::detail
