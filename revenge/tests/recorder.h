// A librevenge text interface that records every call as a line of text
// and checks that the calls come in the order the interface requires.
#pragma once

#include <string>
#include <vector>

#include <librevenge/librevenge.h>

namespace xyw::revenge::test {

// A test passes this to the parser as its output and afterwards looks at `calls`, `violations` and
// `text`. The callbacks fall into three groups: those checked against the stack of open elements,
// those merely logged, and those that count as a violation wherever they come. All three go
// through log, so even a rejected call appears in `calls`. State builds up for the life of the
// object and nothing resets it, so each document needs a fresh recorder.
class Recorder final : public librevenge::RVNGTextInterface {
public:
  // Every call, "openParagraph fo:text-align=center ...", properties in
  // key order, vectors as [ {..} {..} ].
  std::vector<std::string> calls;
  // Each call that came where the interface does not allow it.
  std::vector<std::string> violations;

  // All calls joined by newlines.
  std::string joined() const;
  // The calls whose line begins with `name` followed by a space or the end.
  std::vector<std::string> named(const std::string &name) const;
  // All text inserted, with "\t" for tabs and "\n" after each paragraph.
  std::string text;

  void setDocumentMetaData(const librevenge::RVNGPropertyList &p) override;
  void startDocument(const librevenge::RVNGPropertyList &p) override;
  void endDocument() override;
  // Style and font definitions are only logged. They open nothing, so the one check on them is
  // log's own, that they come between startDocument and endDocument.
  void definePageStyle(const librevenge::RVNGPropertyList &p) override {
    log("definePageStyle", p);
  }
  void defineEmbeddedFont(const librevenge::RVNGPropertyList &p) override {
    log("defineEmbeddedFont", p);
  }
  void openPageSpan(const librevenge::RVNGPropertyList &p) override;
  void closePageSpan() override;
  void openHeader(const librevenge::RVNGPropertyList &p) override;
  void closeHeader() override;
  void openFooter(const librevenge::RVNGPropertyList &p) override;
  void closeFooter() override;
  void defineParagraphStyle(const librevenge::RVNGPropertyList &p) override {
    log("defineParagraphStyle", p);
  }
  void openParagraph(const librevenge::RVNGPropertyList &p) override;
  void closeParagraph() override;
  void defineCharacterStyle(const librevenge::RVNGPropertyList &p) override {
    log("defineCharacterStyle", p);
  }
  void openSpan(const librevenge::RVNGPropertyList &p) override;
  void closeSpan() override;
  // Links are logged but not put on `open_`. Content inside a link is therefore checked against
  // the element around the link, and an unbalanced link gives no violation.
  void openLink(const librevenge::RVNGPropertyList &p) override { log("openLink", p); }
  void closeLink() override { log("closeLink"); }
  void defineSectionStyle(const librevenge::RVNGPropertyList &p) override {
    log("defineSectionStyle", p);
  }
  void openSection(const librevenge::RVNGPropertyList &p) override;
  void closeSection() override;
  void insertTab() override;
  void insertSpace() override;
  void insertText(const librevenge::RVNGString &text) override;
  void insertLineBreak() override;
  void insertField(const librevenge::RVNGPropertyList &p) override;
  // The six list callbacks share the name "list", so named("list") gathers them all, and opening
  // and closing calls cannot be told apart in `calls`.
  void openOrderedListLevel(const librevenge::RVNGPropertyList &p) override { bad("list", p); }
  void openUnorderedListLevel(const librevenge::RVNGPropertyList &p) override { bad("list", p); }
  // The closing callbacks have no properties, so an empty list is passed and the logged line is
  // the bare name.
  void closeOrderedListLevel() override { bad("list", {}); }
  void closeUnorderedListLevel() override { bad("list", {}); }
  void openListElement(const librevenge::RVNGPropertyList &p) override { bad("list", p); }
  void closeListElement() override { bad("list", {}); }
  void openFootnote(const librevenge::RVNGPropertyList &p) override;
  void closeFootnote() override;
  // Endnotes and comments never reach `open_`: their opening and closing calls each add a
  // violation, and the content between is still checked against the element outside.
  void openEndnote(const librevenge::RVNGPropertyList &p) override { bad("openEndnote", p); }
  void closeEndnote() override { bad("closeEndnote", {}); }
  void openComment(const librevenge::RVNGPropertyList &p) override { bad("openComment", p); }
  void closeComment() override { bad("closeComment", {}); }
  void openTextBox(const librevenge::RVNGPropertyList &p) override;
  void closeTextBox() override;
  void openTable(const librevenge::RVNGPropertyList &p) override;
  void openTableRow(const librevenge::RVNGPropertyList &p) override;
  void closeTableRow() override;
  void openTableCell(const librevenge::RVNGPropertyList &p) override;
  void closeTableCell() override;
  // Reported even inside a row, because the check is on the call itself and not on its place.
  void insertCoveredTableCell(const librevenge::RVNGPropertyList &p) override {
    bad("insertCoveredTableCell", p);
  }
  void closeTable() override;
  void openFrame(const librevenge::RVNGPropertyList &p) override;
  void closeFrame() override;
  void insertBinaryObject(const librevenge::RVNGPropertyList &p) override;
  void insertEquation(const librevenge::RVNGPropertyList &p) override { bad("insertEquation", p); }
  void openGroup(const librevenge::RVNGPropertyList &p) override { bad("openGroup", p); }
  void closeGroup() override { bad("closeGroup", {}); }
  void defineGraphicStyle(const librevenge::RVNGPropertyList &p) override {
    bad("defineGraphicStyle", p);
  }
  // The shape callbacks are all logged as "draw", so a test sees that something was drawn, with
  // its properties, but not which shape.
  void drawRectangle(const librevenge::RVNGPropertyList &p) override { bad("draw", p); }
  void drawEllipse(const librevenge::RVNGPropertyList &p) override { bad("draw", p); }
  void drawPolygon(const librevenge::RVNGPropertyList &p) override { bad("draw", p); }
  void drawPolyline(const librevenge::RVNGPropertyList &p) override { bad("draw", p); }
  void drawPath(const librevenge::RVNGPropertyList &p) override { bad("draw", p); }
  void drawConnector(const librevenge::RVNGPropertyList &p) override { bad("draw", p); }

private:
  // What is open, innermost last.
  enum class Open {
    // Pushed by startDocument and removed by endDocument, so it is the bottom entry of a
    // well-formed run. Page spans are the only elements allowed directly in it.
    Document,
    PageSpan,
    // Stands for footers as well as headers.
    Header,
    Section,
    Paragraph,
    Span,
    Footnote,
    Table,
    // Table, Row and Cell nest strictly: a row needs a table directly around it and a cell needs a
    // row. A cell then takes paragraphs and tables again, so tables can nest.
    Row,
    Cell,
    Frame,
    TextBox
  };
  // With the default empty list, the line in `calls` is the name alone, without a trailing space.
  void log(const std::string &name, const librevenge::RVNGPropertyList &p = {});
  // Adds its violation unconditionally, on top of those log may add, so one such call before
  // startDocument gives two.
  void bad(const std::string &name, const librevenge::RVNGPropertyList &p);
  // `what` is the kind the call opens, and `inside` lists the kinds that may be directly around
  // it. Only the innermost element counts, so a span in a footnote needs its own paragraph there.
  void push(const std::string &name, const librevenge::RVNGPropertyList &p, Open what,
            std::initializer_list<Open> inside);
  // `what` must be the kind given to the matching push, or the close is reported and the element
  // stays open.
  void pop(const std::string &name, Open what);
  bool innermost(std::initializer_list<Open> allowed) const;
  // Empty before startDocument and again after a balanced endDocument.
  std::vector<Open> open_;
  // Each flag is set at the end of its own callback, after that call has been logged and checked,
  // so a call is judged by what came before it.
  bool metadata_ = false, started_ = false, ended_ = false;
};

// A property list as "key=value ..." in key order.
std::string describe(const librevenge::RVNGPropertyList &p);

} // namespace xyw::revenge::test
