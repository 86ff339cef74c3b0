/*
 * Turns tokens one at a time into HTML, gathered in out_ until drain() hands it to the spool.
 * Tokens for font, colour and paragraph layout write nothing: they change state that is read when
 * the next text, tab, field, graphic or note mark calls content(), which opens a paragraph and
 * span as needed. Elements nest as columns, table cell, paragraph, span, and are closed from the
 * inside out. finish() must come before the last drain(true), or open elements lack their end
 * tags.
 */
#include "html_writer.h"

#include <algorithm>
#include <cmath>

#include "convert_fields.h"
#include "html_markup.h"

namespace xyw::cli {

namespace {

namespace tk = host::token;

std::string fontNameOf(const std::vector<std::string> &fonts, std::uint32_t index) {
  return index < fonts.size() ? fonts[index] : std::string();
}

} // namespace

HtmlWriter::HtmlWriter(const std::vector<std::string> &fonts, const RenderOptions &options,
                       Spool &spool, MarkLog &marks)
    : fonts_(&fonts), options_(&options), spool_(&spool), marks_(&marks) {}

// The copy keeps the formatting, encoding and page number but none of the open elements, whose end
// tags belong to the main text's output. With marks_ null, endMark() writes a label out at once.
HtmlWriter HtmlWriter::runningWriter(Spool &spool) const {
  HtmlWriter w = *this;
  w.out_.clear();
  w.spool_ = &spool;
  w.marks_ = nullptr;
  w.running_ = true;
  w.pOpen_ = w.spanOpen_ = w.inColumns_ = w.inTable_ = w.inMark_ = false;
  return w;
}

void HtmlWriter::setBase(const Inline &base) {
  base_ = base;
  current_ = base;
}

bool HtmlWriter::drain(bool all) {
  if (out_.empty() || (!all && out_.size() < options_->spoolChunk))
    return true;
  // The buffer is emptied even when the write fails, so the caller must heed the result: those
  // bytes are not tried again.
  const bool ok = spool_->write(out_);
  out_.clear();
  return ok;
}

// Read once, as the paragraph's tag is written: a change of indent or spacing inside a paragraph
// shows from the next one on.
std::string HtmlWriter::paragraphStyle() const {
  std::string s;
  if (indent_.left != 0)
    s += "margin-left:" + cssPoints(indent_.left) + ";";
  if (indent_.right != 0)
    s += "margin-right:" + cssPoints(indent_.right) + ";";
  if (indent_.firstLine != 0)
    s += "text-indent:" + cssPoints(indent_.firstLine) + ";";
  static const char *const kAlign[4] = {nullptr, "right", "center", "justify"};
  if (indent_.alignment >= 1 && indent_.alignment <= 3)
    s += std::string("text-align:") + kAlign[indent_.alignment] + ";";
  if (spacing_ > 0)
    s += "margin-bottom:" + cssPoints(spacing_) + ";";
  if (lineCode_ == 1)
    s += "line-height:1.5;";
  else if (lineCode_ >= 2)
    s += "line-height:2;";
  return s.empty() ? std::string() : " style=\"" + s + "\"";
}

void HtmlWriter::closeSpan() {
  if (spanOpen_)
    out_ += "</span>";
  spanOpen_ = false;
}

// An open span is kept while the formatting is unchanged, so runs of text and tabs share one.
// Font, size and colours are written only where they differ from the base, the four classes
// whenever their flag is set. When that leaves nothing to write, no span is opened.
void HtmlWriter::openSpan() {
  if (spanOpen_ && spanState_ == current_)
    return;
  closeSpan();
  std::string classes, style;
  auto addClass = [&](const char *c) {
    if (!classes.empty())
      classes += ' ';
    classes += c;
  };
  if (current_.bold)
    addClass("b");
  if (current_.italic)
    addClass("i");
  if (current_.underline)
    addClass("u");
  if (current_.dn)
    addClass("dn");
  if (current_.font != base_.font && current_.font != kNoFont)
    style += "font-family:" + fontFamily(fontNameOf(*fonts_, current_.font)) + ";";
  if (current_.size != base_.size && current_.size > 0)
    style += "font-size:" + std::to_string(std::min<std::int32_t>(current_.size, 1000)) + "pt;";
  if (current_.fg != base_.fg)
    style += "color:" + cssColor(current_.fg) + ";";
  if (current_.bg != base_.bg)
    style += "background-color:" + cssColor(current_.bg) + ";";
  if (classes.empty() && style.empty())
    return;
  out_ += "<span";
  if (!classes.empty())
    out_ += " class=\"" + classes + "\"";
  if (!style.empty())
    out_ += " style=\"" + style + "\"";
  out_ += ">";
  spanOpen_ = true;
  spanState_ = current_;
}

void HtmlWriter::openParagraph() {
  if (pOpen_)
    return;
  out_ += "<p";
  out_ += paragraphStyle();
  out_ += ">";
  pOpen_ = true;
}

// Where inline content goes.
void HtmlWriter::content() {
  contentSeen_ = true;
  openParagraph();
  openSpan();
}

void HtmlWriter::closeParagraph() {
  closeSpan();
  if (pOpen_)
    out_ += "</p>\n";
  pOpen_ = false;
}

// Text followed by two paragraph ends gives one paragraph and one blank one, as the first end has
// already cleared pOpen_.
void HtmlWriter::paraEnd() {
  if (!pOpen_) {
    // An empty paragraph keeps its line.
    out_ += "<p class=\"blank\"";
    out_ += paragraphStyle();
    out_ += "><br></p>\n";
    return;
  }
  closeParagraph();
}

void HtmlWriter::closeTable() {
  if (!inTable_)
    return;
  closeParagraph();
  out_ += "</td></tr></tbody></table>\n";
  inTable_ = false;
}

void HtmlWriter::closeColumns() {
  if (!inColumns_)
    return;
  closeParagraph();
  out_ += "</div>\n";
  inColumns_ = false;
}

// The table goes before the columns because table() may open one inside them, while columns()
// closes any table first.
void HtmlWriter::closeBlocks() {
  closeParagraph();
  closeTable();
  closeColumns();
}

void HtmlWriter::text(const std::string &bytes) {
  if (inMark_) {
    markBytes_ += bytes;
    return;
  }
  content();
  const auto &table = host::encodingTable(encoding_);
  std::string utf8;
  for (unsigned char b : bytes)
    appendVisible(utf8, table[b]);
  out_ += htmlEscape(utf8);
}

void HtmlWriter::endMark() {
  inMark_ = false;
  std::uint32_t number = 0;
  // Nine digits at most keep the number within 32 bits. One other character makes numeric false
  // for good and the number 0: "12" gives 1, then 12, while "1a" ends as a plain label.
  bool numeric = !markBytes_.empty() && markBytes_.size() <= 9;
  for (char c : markBytes_) {
    numeric = numeric && c >= '0' && c <= '9';
    number = numeric ? number * 10 + static_cast<std::uint32_t>(c - '0') : 0;
  }
  // Must come before the position is taken below, since it may add tags to out_. With 5000 bytes
  // spooled and 200 in out_, the label belongs at 5200, just inside the sup element.
  content();
  const std::string label = htmlEscape(decode1252(markBytes_));
  out_ += "<sup class=\"note-ref\">";
  // A numbered mark's link is written in when the page is put together.
  if (numeric && marks_ != nullptr)
    marks_->add(spool_->size() + out_.size(), number, label);
  else
    out_ += label;
  out_ += "</sup>";
  markBytes_.clear();
}

void HtmlWriter::font(const tk::Font &f) {
  if (f.size > 0 || f.index != kNoFont)
    current_.size = f.size;
  if (f.index == kNoFont)
    return;
  // The encoding follows each named font and stays until the next one, so text() decodes a special
  // font's bytes while current_.font still names the last text font.
  encoding_ = host::encodingForFont(fontNameOf(*fonts_, f.index));
  // The special fonts' characters are decoded to Unicode and shown in the
  // text font.
  if (encoding_ == host::Encoding::Windows1252)
    current_.font = f.index;
}

void HtmlWriter::attribute(std::uint32_t code) {
  // The high bit says on or off and the rest is compared as a whole: 0x8001 turns bold on, 0x0001
  // turns it off, and 0x8003 matches no case.
  const bool on = (code & 0x8000u) != 0;
  switch (code & ~0x8000u) {
  case 1:
    current_.bold = on;
    break;
  case 2:
    current_.italic = on;
    break;
  case 4:
    current_.underline = on;
    break;
  case 8:
    current_.dn = on;
    break;
  case 0x10:
    if (on) {
      inMark_ = true;
      markBytes_.clear();
    } else if (inMark_) {
      endMark();
    }
    break;
  default:
    break;
  }
}

// A new set of columns ends the one before it, so they never nest. Of the measures only their
// number is used.
void HtmlWriter::columns(const tk::Columns &c) {
  closeBlocks();
  if (c.end || c.measures.empty())
    return;
  const double gutter = static_cast<double>(c.firstHalfGutter) + c.secondHalfGutter;
  out_ += "<div class=\"columns\" style=\"column-count:" + std::to_string(c.measures.size()) +
          ";column-gap:" + cssPoints(gutter) + "\">\n";
  inColumns_ = true;
}

void HtmlWriter::table(const tk::Table &t) {
  if (t.form == tk::Table::Form::Break) {
    if (!inTable_)
      return;
    closeParagraph();
    // With three widths cell_ runs 0, 1, 2; the third break makes it 3 and starts a new row. A
    // table without widths is not opened, so tableColumns_ is at least 1 here.
    if (++cell_ >= tableColumns_) {
      out_ += "</td></tr>\n<tr><td>";
      cell_ = 0;
    } else {
      out_ += "</td><td>";
    }
    return;
  }
  closeParagraph();
  closeTable();
  if (t.form == tk::Table::Form::End || t.widths.empty())
    return;
  out_ += "<table class=\"xy-table\"><colgroup>";
  // A width's sign is dropped; the cast comes before std::abs because the lowest 32-bit value has
  // no positive counterpart.
  for (std::int32_t w : t.widths)
    out_ += "<col style=\"width:" + cssPoints(std::abs(static_cast<double>(w))) + "\">";
  out_ += "</colgroup><tbody><tr><td>";
  inTable_ = true;
  tableColumns_ = t.widths.size();
  cell_ = 0;
}

void HtmlWriter::columnBreak() {
  if (inTable_) {
    table(tk::Table{tk::Table::Form::Break, 0, {}, 0});
    return;
  }
  closeParagraph();
  out_ += "<div class=\"column-break\"></div>\n";
}

// content() is called inside each branch so that a reference of another kind opens no paragraph.
void HtmlWriter::reference(const tk::Reference &ref) {
  if (ref.kind == XYW_REFERENCE_DATE) {
    content();
    out_ += "<span class=\"field date\">" +
            htmlEscape(formatDate(ref.pagesOrFormat, options_->date)) + "</span>";
  } else if (ref.kind == XYW_REFERENCE_PAGE_NUMBER || ref.kind == XYW_REFERENCE_PAGE_NUMBER_2) {
    content();
    // A header or footer stands for every page: it shows a placeholder.
    if (running_)
      out_ += "<span class=\"field page\" title=\"page number\">#</span>";
    else
      out_ +=
          "<span class=\"field page\">" + formatPageNumber(ref.pagesOrFormat, page_) + "</span>";
  }
}

void HtmlWriter::graphic(const tk::Graphic &g) {
  content();
  const std::string name = decode1252(g.name);
  const std::string src = graphicSource(g.name);
  out_ += "<img class=\"graphic\"";
  if (!src.empty())
    out_ += " src=\"" + htmlEscape(src) + "\"";
  out_ += " alt=\"" + htmlEscape(name) + "\"";
  if (g.width > 0 && g.height > 0)
    out_ += " style=\"width:" + cssPoints(g.width) + ";height:" + cssPoints(g.height) + "\"";
  out_ += ">";
}

void HtmlWriter::token(const host::Token &t) {
  // A mark still open is ended by the next token that is neither text nor an attribute, before
  // that token acts: at a paragraph end the mark still lands in its own paragraph.
  if (inMark_ && !t.is<tk::Text>() && !t.is<tk::Attribute>())
    endMark();
  if (t.is<tk::Text>()) {
    text(t.as<tk::Text>().bytes);
  } else if (t.is<tk::ParaEnd>()) {
    paraEnd();
  } else if (t.is<tk::Tab>()) {
    content();
    out_ += "<span class=\"tab\">\t</span>";
  } else if (t.is<tk::PageBreak>()) {
    closeParagraph();
    out_ += "<div class=\"page-break\"></div>\n";
    if (!running_)
      ++page_;
  } else if (t.is<tk::Attribute>()) {
    attribute(t.as<tk::Attribute>().code);
  } else if (t.is<tk::Font>()) {
    font(t.as<tk::Font>());
  } else if (t.is<tk::Color>()) {
    const auto &c = t.as<tk::Color>();
    (c.which == 0 ? current_.fg : current_.bg) = c.value & 0xFFFFFFu;
  } else if (t.is<tk::ParaIndent>()) {
    indent_ = t.as<tk::ParaIndent>();
  } else if (t.is<tk::ParaSpacing>()) {
    spacing_ = t.as<tk::ParaSpacing>().spacing;
  } else if (t.is<tk::LineSpacing>()) {
    lineCode_ = t.as<tk::LineSpacing>().code;
  } else if (t.is<tk::PageLayout>()) {
    // The page box takes the layout in force at the first text.
    if (!contentSeen_)
      layout_ = t.as<tk::PageLayout>();
  } else if (t.is<tk::Columns>()) {
    columns(t.as<tk::Columns>());
  } else if (t.is<tk::Table>()) {
    table(t.as<tk::Table>());
  } else if (t.is<tk::ColumnBreak>()) {
    columnBreak();
  } else if (t.is<tk::Reference>()) {
    reference(t.as<tk::Reference>());
  } else if (t.is<tk::Graphic>()) {
    graphic(t.as<tk::Graphic>());
  }
}

void HtmlWriter::finish() {
  // The mark goes first, since endMark() may open a paragraph that closeBlocks() then has to
  // close.
  if (inMark_)
    endMark();
  closeBlocks();
}

void HtmlWriter::beginNotes() {
  finish();
  out_ += "<section class=\"notes\" aria-label=\"Notes\">\n<hr>\n";
}

void HtmlWriter::beginNote(std::uint32_t number, bool backLink) {
  const std::string n = std::to_string(number);
  out_ += "<div class=\"note\" id=\"note-" + n + "\">\n";
  // The number takes the formatting in force; its paragraph is closed at once, so the note's text
  // starts a new one.
  content();
  if (backLink)
    out_ += "<a class=\"note-back\" href=\"#ref-" + n + "\">" + n + ".</a>";
  else
    out_ += n + ".";
  closeParagraph();
}

void HtmlWriter::endNote() {
  finish();
  out_ += "</div>\n";
}

void HtmlWriter::endNotes() { out_ += "</section>\n"; }

} // namespace xyw::cli
