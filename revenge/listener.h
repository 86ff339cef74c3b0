// The collector between the mapping of tokens and a librevenge text
// interface: it keeps what is open (the page span; in each text the
// paragraph, the span and a table; in the body a section) and makes the
// interface's open and close calls in the order the interface requires:
// page span, then paragraph, then span; a header, a footer or a footnote
// opens and closes inside, as a text of its own with its own open
// paragraph and span.
#pragma once

#include <string>
#include <vector>

#include <librevenge/librevenge.h>

#include "formatting.h"
#include "properties.h"

namespace xyw::revenge::detail {

class Listener {
public:
  Listener(librevenge::RVNGTextInterface &out, const std::vector<std::string> &fontNames)
      : out_(out), fonts_(fontNames) {}

  void startDocument(const librevenge::RVNGPropertyList &metadata);
  void endDocument();

  // The page span, with its page width for clamping indents.
  void openPageSpan(const librevenge::RVNGPropertyList &properties, double pageWidthTwips);
  void closePageSpan();
  bool pageSpanOpen() const { return pageSpan_; }

  // Headers and footers: inside an open page span, before its body.
  void openHeader(bool header, const char *occurrence);
  void closeHeader();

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

  // A table of the current text; nextCell moves on, a new row after the
  // last column.
  void openTable(const host::token::Table &table);
  void nextCell();
  void closeTable();
  bool tableOpen() const { return !texts_.empty() && texts_.back().table; }

  // Whether the current text is the body (not a header, footer or note).
  bool inBody() const { return texts_.size() == 1; }

private:
  struct Text {
    bool paragraph = false;
    bool span = false;
    CharacterFormat spanFormat;
    Break pending = Break::None;
    bool table = false;
    host::token::Table tableShape;
    int row = 0, column = 0;
    bool cellFilled = false; // a paragraph in the open cell
    // The paragraph's last content is a character other than a space, so
    // that one space may follow as text: a space at a paragraph's start,
    // after a tab, a field or another space is dropped as text.
    bool afterCharacter = false;
  };

  Text &text() { return texts_.back(); }
  void ensureParagraph(const ParagraphFormat &p);
  void ensureSpan(const ParagraphFormat &p, const CharacterFormat &c);
  void closeSpan();
  void closeParagraph();
  void openCell();
  void closeCell();
  void closeText(); // everything open in the current text

  librevenge::RVNGTextInterface &out_;
  const std::vector<std::string> &fonts_;
  bool pageSpan_ = false;
  bool headerIsHeader_ = true;
  bool section_ = false;
  double pageWidth_ = 12240;
  std::vector<Text> texts_{Text{}};
};

} // namespace xyw::revenge::detail
