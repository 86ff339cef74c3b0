// The collector between the mapping of tokens and a librevenge text
// interface: it keeps what is open (the page span; in each text the
// paragraph, the span and a table; in the body a section) and makes the
// interface's open and close calls in the order the interface requires:
// page span, then paragraph, then span; a header, a footer or a footnote
// opens and closes inside, as a text of its own with its own open
// paragraph and span.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <librevenge/librevenge.h>

#include "formatting.h"
#include "properties.h"
#include "property_cache.h"

namespace xyw::revenge::detail {

class Listener {
public:
  Listener(librevenge::RVNGTextInterface &out, const std::vector<std::string> &fontNames)
      : out_(out), fonts_(fontNames) {}

  void startDocument(const librevenge::RVNGPropertyList &metadata);
  void endDocument();

  // The page span, with its page width for clamping indents and its text
  // width for tab stops and tables.
  void openPageSpan(const librevenge::RVNGPropertyList &properties, double pageWidthTwips,
                    double textWidthTwips);
  void closePageSpan();

  // Headers and footers: inside an open page span, before its body. One
  // holds a paragraph at least (an empty one in this formatting), as a
  // word processor shows an even one only beside an odd one that does.
  void openHeader(bool header, const char *occurrence);
  void closeHeader(const ParagraphFormat &p, const CharacterFormat &c);

  // Inline content of the current text, in the formatting given.
  void insertText(const std::string &utf8, const ParagraphFormat &p, const CharacterFormat &c);
  void insertTab(const ParagraphFormat &p, const CharacterFormat &c);
  void insertField(const librevenge::RVNGPropertyList &field, const ParagraphFormat &p,
                   const CharacterFormat &c);
  // A frame of the graphic's size holding the image, or a text box with
  // the text given (the graphic's file name) when there is no image.
  void insertFrame(const librevenge::RVNGPropertyList &frame,
                   const librevenge::RVNGPropertyList *image, const std::string &caption,
                   const ParagraphFormat &p, const CharacterFormat &c);

  // Ends the paragraph (an empty one when none is open).
  void endParagraph(const ParagraphFormat &p, const CharacterFormat &c);
  // The next paragraph (or table) starts on a new page or column; the
  // paragraph open now ends here.
  void breakBefore(Break kind);

  // Footnotes: opened where their mark stands.
  void openFootnote(int number, const ParagraphFormat &p, const CharacterFormat &c);
  void closeFootnote();

  // Columns, as a section of the body.
  void openSection(const librevenge::RVNGPropertyList &properties);
  void closeSection();
  bool sectionOpen() const { return section_; }

  // A table of the current text, its cells as host::TableCursor says: a
  // tab moves to the next cell, nextCell (a cell break) too or to a new row
  // after the last column, a paragraph end ends the row. Gives the
  // columns as laid out (scaled when the document's did not fit).
  host::TableColumns openTable(const host::token::Table &table);
  double textWidth() const { return textWidth_; }
  void nextCell();
  void closeTable();
  bool tableOpen() const { return !texts_.empty() && texts_.back().table; }

private:
  struct Text {
    bool paragraph = false;
    bool span = false;
    CharacterFormat spanFormat;
    Break pending = Break::None;
    bool table = false;
    std::uint8_t tableFlags = 0;
    host::TableColumns tableColumns;
    std::optional<host::TableCursor> cursor;
    bool cellFilled = false; // a paragraph in the open cell
    bool filled = false;     // a paragraph in the text
    // The paragraph's last content is a character other than a space, so
    // that one space may follow as text: a space at a paragraph's start,
    // after a tab, a field or another space is dropped as text.
    bool afterCharacter = false;
  };

  // What a paragraph's properties are made from.
  struct ParagraphKey {
    ParagraphFormat format;
    Break before = Break::None;
    double pageWidth = 0, textWidth = 0;
    bool operator==(const ParagraphKey &) const = default;
  };

  Text &text() { return texts_.back(); }
  const librevenge::RVNGPropertyList &paragraphList(const ParagraphFormat &p, Break before);
  void ensureParagraph(const ParagraphFormat &p);
  void ensureSpan(const ParagraphFormat &p, const CharacterFormat &c);
  void closeSpan();
  void closeParagraph();
  void openRow();
  void openCell();
  void closeCell();
  void closeRow();
  void step(host::TableCursor::Step step);
  void closeText(); // everything open in the current text

  librevenge::RVNGTextInterface &out_;
  const std::vector<std::string> &fonts_;
  bool pageSpan_ = false;
  bool headerIsHeader_ = true;
  bool section_ = false;
  double pageWidth_ = host::token::kDefaultPage.width;
  double textWidth_ = host::token::kDefaultPage.width - host::token::kDefaultPage.left -
                      host::token::kDefaultPage.right;
  std::vector<Text> texts_{Text{}};
  PropertyCache<ParagraphKey> paragraphLists_;
  PropertyCache<CharacterFormat> spanLists_;
};

} // namespace xyw::revenge::detail
