// The HTML of a text's tokens: paragraphs with their layout, spans for
// character formatting, tables, columns, fields, graphics and note marks,
// for the main text with its notes and for each header and footer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert_render.h"
#include "encodings.h"
#include "html_note_links.h"
#include "spool.h"
#include "token_decoder.h"

namespace xyw::cli {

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

  // A header's or footer's writer, in the state the main text ended in;
  // its page numbers show a placeholder and its marks link nowhere.
  HtmlWriter runningWriter(Spool &spool) const;

  // Sets the body's own font and colours, which spans are told from.
  void setBase(const Inline &base);
  const Inline &base() const { return base_; }
  // The page layout in force at the first text.
  const host::token::PageLayout &layout() const { return layout_; }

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
  // whatever there is with `all`; false when the spool failed.
  bool drain(bool all = false);

private:
  std::string paragraphStyle() const;
  void closeSpan();
  void openSpan();
  void openParagraph();
  void content();
  void closeParagraph();
  void paraEnd();
  void closeTable();
  void closeColumns();
  void closeBlocks();
  void text(const std::string &bytes);
  void endMark();
  void font(const host::token::Font &f);
  void attribute(std::uint32_t code);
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
  host::token::ParaIndent indent_;
  std::int32_t spacing_ = 0;
  std::uint8_t lineCode_ = 0;
  Inline current_;
  Inline base_;
  host::Encoding encoding_ = host::Encoding::Windows1252;
  bool contentSeen_ = false;
  host::token::PageLayout layout_{2, 12240, 15840, 1440, 1440, 1440, 1152, {-1, -1}};

  // Output state.
  std::string out_;
  bool pOpen_ = false, spanOpen_ = false;
  Inline spanState_;
  bool inColumns_ = false;
  bool inTable_ = false;
  std::size_t tableColumns_ = 0, cell_ = 0;
  bool inMark_ = false;
  std::string markBytes_;
  std::uint32_t page_ = 1;
};

} // namespace xyw::cli
