// The HTML of a text's tokens: paragraphs with their layout, spans for
// character formatting, tables, columns, fields, graphics and note marks,
// for the main text with its notes and for each header and footer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encodings.h"
#include "html_note_links.h"
#include "html_page_area.h"
#include "line_layout.h"
#include "renderer.h"
#include "spool.h"
#include "token_model.h"

namespace xyw::render {

// Where a header's or footer's page number goes: this byte, then the
// number's format as a digit ('0' + the Reference token's format). No other
// output holds the byte (text's control characters are shown as U+FFFD).
inline constexpr char kPageNumberMark = '\x01';

// The index of no font (a Font token that sets only a size).
constexpr std::uint32_t kNoFont = 0xFFFFFFFFu;

// Character formatting.
struct Inline {
  bool bold = false, italic = false, underline = false, dn = false;
  std::uint32_t font = kNoFont; // a text font (never one of the special three)
  std::int32_t size = 0;
  std::uint32_t fg = 0;
  std::uint32_t bg = 0xFFFFFF;
  bool operator==(const Inline &) const = default;
};

class HtmlWriter {
public:
  // The main text's writer; its note marks are logged in `marks`.
  HtmlWriter(const std::vector<std::string> &fonts, const RenderOptions &options, Spool &spool,
             MarkLog &marks);

  // A header's or footer's writer, in the document's default formatting
  // (as the main text began, not as it ended); its page numbers show a
  // placeholder and its marks link nowhere.
  HtmlWriter runningWriter(Spool &spool) const;

  // Sets the body's own font and colours, which spans are told from.
  void setBase(const Inline &base);
  const Inline &base() const { return base_; }
  // The page layout in force at the first text.
  const host::token::PageLayout &layout() const { return layout_; }
  // What a reader should know of the page (a table narrowed to fit).
  const std::vector<std::string> &warnings() const { return warnings_; }
  // The pages of the main text: a page break at its very end starts no
  // page of its own (nothing would stand on it but its header and footer).
  std::uint32_t pages() const { return pageContent_ || page_ == 1 ? page_ : page_ - 1; }

  void token(const host::Token &t);
  // Ends what is open: a note mark, a paragraph, a table, columns.
  void finish();

  // The note section: its opening after the text, each note (its number
  // line, linking back to the note's first mark when there is one), its
  // end.
  void beginNotes();
  void beginNote(std::uint32_t number, bool backLink);
  void endNote();
  void endNotes();

  void write(const char *markup) { out_ += markup; }
  // Moves the output on into the spool once it has grown past a chunk, or
  // whatever there is with `all`; false when the spool failed. An open
  // paragraph stays (its tabs may still need a wrapper at its start)
  // unless it grows past kParagraphHold.
  bool drain(bool all = false);

  // How much of a paragraph is held back for the layout of its tabs; the
  // tabs of a longer one after that point are plain tabs.
  static constexpr std::size_t kParagraphHold = std::size_t{256} << 10;

private:
  std::string paragraphStyle() const;
  void closeSpan();
  void openSpan();
  void openParagraph();
  void openContent();
  void content();
  void closeParagraph();
  void tab();
  void plainTab();
  void endSegment();
  void settleParagraph();
  void advance(std::size_t characters);
  void paraEnd();
  void closeTable();
  void tableStep(host::TableCursor::Step step);
  void closeRow();
  void closeColumns();
  void closeNumber();
  void pageBreak();
  void closeBlocks();
  void text(const std::string &bytes);
  void appendText(const std::string &bytes);
  void endMark();
  void font(const host::token::Font &f);
  void attribute(std::uint32_t code);
  double fitToPage(double total) const;
  void columns(const host::token::Columns &c);
  void table(const host::token::Table &t);
  void columnBreak();
  void reference(const host::token::Reference &ref);
  void graphic(const host::token::Graphic &g);

  const std::vector<std::string> *fonts_; // by Font token index
  const RenderOptions *options_;
  Spool *spool_;
  MarkLog *marks_;       // null in headers and footers
  bool running_ = false; // a header or footer

  // Formatting state.
  struct Formatting {
    host::token::ParaIndent indent;
    std::int32_t spacing = 0;
    std::uint8_t lineCode = 0;
    Inline character;
    host::Encoding encoding = host::Encoding::Windows1252;
    std::vector<host::token::TabStop> tabs;
  };
  Formatting formatting() const {
    return {indent_, spacing_, lineCode_, current_, encoding_, tabs_};
  }
  void restore(const Formatting &f);

  host::token::ParaIndent indent_;
  std::int32_t spacing_ = 0;
  std::uint8_t lineCode_ = 0;
  Inline current_;
  Inline base_;
  host::Encoding encoding_ = host::Encoding::Windows1252;
  std::vector<host::token::TabStop> tabs_; // by position
  bool monospace_ = false;                 // the current font's letters are all as wide
  // The formatting after the main text's default tokens, which end with
  // its first Font.
  Formatting defaults_;
  bool defaultsTaken_ = false;
  bool contentSeen_ = false;
  host::token::PageLayout layout_ = host::token::kDefaultPage;

  // Output state.
  std::string out_;
  bool pOpen_ = false, spanOpen_ = false;
  Inline spanState_;
  bool inColumns_ = false;
  std::string columnsOpening_; // of the columns open, to go on with them
  std::size_t columnCount_ = 0, column_ = 0;
  bool inTable_ = false;
  std::optional<host::TableCursor> cells_;
  int tables_ = 0;
  std::vector<std::string> warnings_;
  bool inMark_ = false;
  std::string markBytes_;
  std::string notePrefix_; // a note's number, until its first paragraph opens

  // The open paragraph's tabs. A tab to a stop at X makes what stands
  // before it on the line a box at least X wide (from the line's start);
  // those boxes nest, so their openings go in at the paragraph's start
  // when it closes, innermost first in tabOpenings_. A right (or decimal)
  // stop's box aligns its text to the right, the text before the tab
  // floated to its left, so the text after the tab (up to its decimal
  // point) ends at the box's end; a centre stop's
  // text is centred on a zero-width box at X. Where the line stands is
  // estimated from the letters, for choosing each tab's stop.
  enum class Segment { None, Left, Right, Decimal, Centre };
  std::size_t paraStart_ = 0; // in out_: after the open paragraph's <p>
  bool paraHeld_ = false;     // the open paragraph is all in out_
  std::vector<std::string> tabOpenings_;
  std::vector<host::token::TabStop> lineTabs_; // the open paragraph's stops
  Segment segment_ = Segment::None;
  bool numberOpen_ = false; // a decimal stop's figure is held on one line
  double lineStart_ = 0;    // twips from the text's left edge
  double position_ = 0;     // where the line has got to
  double stop_ = 0;         // the open segment's stop
  double segmentStart_ = 0, segmentWidth_ = 0;
  struct PendingMark {
    std::size_t offset; // in out_
    std::uint32_t number;
    std::string label;
  };
  std::vector<PendingMark> pendingMarks_; // of the held paragraph
  std::uint32_t page_ = 1;
  bool pageContent_ = false; // something stands on the page begun last
};

} // namespace xyw::render
