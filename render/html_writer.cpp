#include "html_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fields.h"
#include "font_families.h"
#include "graphic_finder.h"
#include "html_markup.h"
#include "html_page_area.h"

namespace xyw::render {

namespace {

namespace tk = host::token;

std::string fontNameOf(const std::vector<std::string> &fonts, std::uint32_t index) {
  return index < fonts.size() ? fonts[index] : std::string();
}

std::string lowerAscii(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Whether a browser shows pictures of this file name's kind.
bool browserShows(const std::string &name) {
  const std::string lower = lowerAscii(name);
  const std::size_t dot = lower.rfind('.');
  if (dot == std::string::npos)
    return false;
  const std::string ext = lower.substr(dot + 1);
  for (const char *shown : {"png", "gif", "jpg", "jpeg", "bmp", "webp", "svg", "ico", "avif"})
    if (ext == shown)
      return true;
  return false;
}

} // namespace

HtmlWriter::HtmlWriter(const std::vector<std::string> &fonts, const RenderOptions &options,
                       Spool &spool, MarkLog &marks)
    : fonts_(&fonts), options_(&options), spool_(&spool), marks_(&marks) {}

HtmlWriter HtmlWriter::runningWriter(Spool &spool) const {
  HtmlWriter w = *this;
  w.out_.clear();
  w.spool_ = &spool;
  w.marks_ = nullptr;
  w.running_ = true;
  w.pOpen_ = w.spanOpen_ = w.inColumns_ = w.inTable_ = w.inMark_ = w.paraHeld_ = false;
  w.numberOpen_ = false;
  w.cells_.reset();
  w.warnings_.clear();
  w.notePrefix_.clear();
  w.tabOpenings_.clear();
  w.pendingMarks_.clear();
  w.segment_ = Segment::None;
  if (defaultsTaken_)
    w.restore(defaults_);
  return w;
}

void HtmlWriter::restore(const Formatting &f) {
  indent_ = f.indent;
  spacing_ = f.spacing;
  lineCode_ = f.lineCode;
  current_ = f.character;
  encoding_ = f.encoding;
  tabs_ = f.tabs;
}

void HtmlWriter::setBase(const Inline &base) {
  base_ = base;
  current_ = base;
}

bool HtmlWriter::drain(bool all) {
  if (paraHeld_ && (all || out_.size() - paraStart_ > kParagraphHold))
    settleParagraph();
  const std::size_t ready = paraHeld_ ? paraStart_ : out_.size();
  if (ready == 0 || (!all && ready < options_->spoolChunk))
    return true;
  const bool ok = spool_->write(out_.data(), ready);
  out_.erase(0, ready);
  if (paraHeld_) {
    paraStart_ = 0;
    for (PendingMark &m : pendingMarks_)
      m.offset -= ready;
  }
  return ok;
}

std::string HtmlWriter::paragraphStyle() const {
  std::string s;
  if (indent_.left != 0)
    s += "margin-left:" + cssPoints(indent_.left) + ";";
  if (indent_.right != 0)
    s += "margin-right:" + cssPoints(indent_.right) + ";";
  // A centred or right-aligned line has no first-line indent to show.
  if (indent_.firstLine != 0 && indent_.alignment != 1 && indent_.alignment != 2)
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
  paraStart_ = out_.size();
  // Tabs are laid out at their stops on lines that start at the left of
  // the text (not in a table's cell or a column, whose left edge is
  // elsewhere and which a stop may lie beyond).
  paraHeld_ = indent_.alignment != 1 && indent_.alignment != 2 && !inTable_ && !inColumns_;
  segment_ = Segment::None;
  lineTabs_ = host::lineTabStops(tabs_, textWidth(usablePage(layout_)) -
                                            std::max<std::int32_t>(0, indent_.right));
  lineStart_ = static_cast<double>(indent_.left) + indent_.firstLine;
  position_ = lineStart_;
}

// The paragraph is open, and a note's number leads its first paragraph.
void HtmlWriter::openContent() {
  contentSeen_ = true;
  pageContent_ = true;
  if (inTable_ && !pOpen_)
    tableStep(cells_->content());
  openParagraph();
  if (!notePrefix_.empty()) {
    openSpan();
    out_ += notePrefix_;
    notePrefix_.clear();
    advance(3);
  }
}

// Where inline content goes.
void HtmlWriter::content() {
  openContent();
  openSpan();
}

// The line moves on by this many letters of the current font.
void HtmlWriter::advance(std::size_t characters) {
  const double size = current_.size > 0 ? current_.size : base_.size > 0 ? base_.size : 10;
  const double width = static_cast<double>(characters) * size * 20 * (monospace_ ? 0.6 : 0.5);
  switch (segment_) {
  case Segment::Right:
  case Segment::Decimal:
    segmentWidth_ += width;
    position_ = std::max(stop_, segmentStart_ + segmentWidth_);
    break;
  case Segment::Centre:
    segmentWidth_ += width;
    position_ = stop_ + segmentWidth_ / 2;
    break;
  default:
    position_ += width;
    break;
  }
}

void HtmlWriter::plainTab() {
  content();
  out_ += "<span class=\"tab\">\t</span>";
  // The page's own tab size.
  position_ = lineStart_ + (std::floor((position_ - lineStart_) / 720) + 1) * 720;
}

// Closes what the open segment opened at its tab.
void HtmlWriter::endSegment() {
  if (segment_ == Segment::Right || segment_ == Segment::Decimal || segment_ == Segment::Centre)
    out_ += "</span></span>";
  segment_ = Segment::None;
}

// A tab laid out at its stop keeps a tab character, of no width, for text
// copied from the page.
constexpr char kTabSeparator[] = "<span class=\"tsep\">\t</span>";

void HtmlWriter::tab() {
  if (inTable_) {
    tableStep(cells_->content());
    const host::TableCursor::Step step = cells_->tab();
    if (step != host::TableCursor::Step::PlainTab) {
      tableStep(step);
      return;
    }
  }
  openContent();
  closeNumber();
  const tk::TabStop *stop = nullptr;
  if (paraHeld_ && !inMark_)
    for (const tk::TabStop &s : lineTabs_)
      if (s.position > position_ + 0.5 && s.position > lineStart_) {
        stop = &s;
        break;
      }
  if (stop == nullptr) {
    plainTab();
    return;
  }
  closeSpan();
  endSegment();
  out_ += kTabSeparator;
  const std::string width = cssPoints(stop->position - lineStart_);
  const double before = position_;
  stop_ = stop->position;
  segmentStart_ = before;
  segmentWidth_ = 0;
  switch (stop->kind) {
  case 1: // right
  case 3: // decimal
    tabOpenings_.push_back("<span class=\"tr\" style=\"min-width:" + width +
                           "\"><span class=\"tp\">");
    out_ += "</span><span class=\"ta\">";
    segment_ = stop->kind == 1 ? Segment::Right : Segment::Decimal;
    if (stop->kind == 3) {
      // The figure's whole part (in the box) and its point and decimals
      // (after it) stay on one line.
      tabOpenings_.push_back("<span class=\"tn\">");
      numberOpen_ = true;
    }
    position_ = std::max(stop_, before);
    break;
  case 2: // centre
    tabOpenings_.push_back("<span class=\"tl\" style=\"min-width:" + width + "\">");
    out_ += "</span><span class=\"tc\"><span>";
    segment_ = Segment::Centre;
    position_ = stop_;
    break;
  default: // left
    tabOpenings_.push_back("<span class=\"tl\" style=\"min-width:" + width + "\">");
    out_ += "</span>";
    segment_ = Segment::Left;
    position_ = stop_;
    break;
  }
}

// The held paragraph's tab boxes open at its start; its marks are logged
// where they now stand.
void HtmlWriter::settleParagraph() {
  if (!paraHeld_)
    return;
  std::string openings;
  for (auto it = tabOpenings_.rbegin(); it != tabOpenings_.rend(); ++it)
    openings += *it;
  tabOpenings_.clear();
  out_.insert(paraStart_, openings);
  for (const PendingMark &m : pendingMarks_)
    marks_->add(spool_->size() + m.offset + openings.size(), m.number, m.label);
  pendingMarks_.clear();
  paraHeld_ = false;
}

void HtmlWriter::closeNumber() {
  if (!numberOpen_)
    return;
  closeSpan();
  endSegment();
  out_ += "</span>";
  numberOpen_ = false;
}

void HtmlWriter::closeParagraph() {
  closeSpan();
  if (pOpen_) {
    endSegment();
    closeNumber();
    settleParagraph();
    out_ += "</p>\n";
  }
  pOpen_ = false;
  paraHeld_ = false;
}

void HtmlWriter::paraEnd() {
  if (inTable_) {
    const host::TableCursor::Step step = cells_->paragraphEnd();
    if (step != host::TableCursor::Step::Paragraph) {
      tableStep(step);
      return;
    }
  }
  if (!pOpen_ && !notePrefix_.empty())
    content();
  if (!pOpen_) {
    // An empty paragraph keeps its line.
    pageContent_ = true;
    out_ += "<p class=\"blank\"";
    out_ += paragraphStyle();
    out_ += "><br></p>\n";
    return;
  }
  closeParagraph();
}

void HtmlWriter::closeRow() {
  closeParagraph();
  out_ += "</td>";
  for (std::size_t c = cells_->column() + 1; c < cells_->columns(); ++c)
    out_ += "<td></td>";
  out_ += "</tr>\n";
}

void HtmlWriter::tableStep(host::TableCursor::Step step) {
  using Step = host::TableCursor::Step;
  switch (step) {
  case Step::OpenRow:
    out_ += "<tr><td>";
    break;
  case Step::NextCell:
    closeParagraph();
    out_ += "</td><td>";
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

void HtmlWriter::closeTable() {
  if (!inTable_)
    return;
  closeParagraph();
  // A table has a row at least; the open one gets all its cells.
  if (!cells_->rowOpen() && !cells_->anyRow())
    tableStep(cells_->content());
  if (cells_->rowOpen())
    closeRow();
  out_ += "</tbody></table>\n";
  inTable_ = false;
  cells_.reset();
}

void HtmlWriter::closeColumns() {
  if (!inColumns_)
    return;
  closeParagraph();
  out_ += "</div>\n";
  inColumns_ = false;
}

// A page of the main text ends; the page's footer, the break and the next
// page's header are put in where the renderer copies the text out. The
// columns open go on from the first column of the next page. A page break
// inside a table starts no page.
void HtmlWriter::pageBreak() {
  if (inTable_ && marks_ != nullptr)
    return;
  closeParagraph();
  if (marks_ == nullptr) {
    out_ += "<div class=\"page-break\"></div>\n";
    return;
  }
  const bool columns = inColumns_;
  closeColumns();
  ++page_;
  pageContent_ = false;
  marks_->addPage(spool_->size() + out_.size(), page_);
  if (columns) {
    out_ += columnsOpening_;
    inColumns_ = true;
    column_ = 0;
  }
}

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
  std::size_t from = 0;
  if (segment_ == Segment::Decimal) {
    // The text after a decimal stop stands with its point at the stop.
    const std::size_t point = bytes.find('.');
    if (point != std::string::npos) {
      appendText(bytes.substr(0, point));
      closeSpan();
      endSegment();
      openSpan();
      // The decimals go with the point, up to a space.
      const std::size_t end = std::min(bytes.find(' ', point), bytes.size());
      appendText(bytes.substr(point, end - point));
      closeNumber();
      if (end < bytes.size()) {
        openSpan();
        appendText(bytes.substr(end));
      }
      return;
    }
  }
  appendText(from == 0 ? bytes : bytes.substr(from));
}

void HtmlWriter::appendText(const std::string &bytes) {
  out_ += htmlEscape(host::visibleUtf8(encoding_, bytes));
  advance(bytes.size());
}

void HtmlWriter::endMark() {
  inMark_ = false;
  std::uint32_t number = 0;
  bool numeric = !markBytes_.empty() && markBytes_.size() <= 9;
  for (char c : markBytes_) {
    numeric = numeric && c >= '0' && c <= '9';
    number = numeric ? number * 10 + static_cast<std::uint32_t>(c - '0') : 0;
  }
  content();
  const std::string label = htmlEscape(host::visibleUtf8(host::Encoding::Windows1252, markBytes_));
  out_ += "<sup class=\"note-ref\">";
  // A numbered mark's link is written in when the page is put together.
  if (numeric && marks_ != nullptr && paraHeld_)
    pendingMarks_.push_back({out_.size(), number, label});
  else if (numeric && marks_ != nullptr)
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
  encoding_ = host::encodingForFont(fontNameOf(*fonts_, f.index));
  // The special fonts' characters are decoded to Unicode and shown in the
  // text font.
  if (encoding_ == host::Encoding::Windows1252) {
    current_.font = f.index;
    monospace_ = isMonospace(fontNameOf(*fonts_, f.index));
  }
}

void HtmlWriter::attribute(std::uint32_t code) {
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

// The factor that brings `total` twips into the page's text width.
double HtmlWriter::fitToPage(double total) const {
  const double room = std::max(1440.0, textWidth(usablePage(layout_)));
  return total > room ? room / total : 1.0;
}

// As many columns as the document gives, as wide as its measures and
// gutters, and never wider than the text of the page (the whole shrunk in
// proportion when the document asks for more).
void HtmlWriter::columns(const tk::Columns &c) {
  closeBlocks();
  if (c.end || c.measures.empty())
    return;
  const std::size_t n = c.measures.size();
  const double gutter = static_cast<double>(c.firstHalfGutter) + c.secondHalfGutter;
  double total = gutter * static_cast<double>(n - 1);
  for (std::int32_t m : c.measures)
    total += std::abs(static_cast<double>(m));
  const double scale = fitToPage(total);
  columnsOpening_ = "<div class=\"columns\" style=\"column-count:" + std::to_string(n) +
                    ";column-gap:" + cssPoints(gutter * scale) +
                    ";width:" + cssPoints(total * scale) + "\">\n";
  out_ += columnsOpening_;
  inColumns_ = true;
  columnCount_ = n;
  column_ = 0;
}

void HtmlWriter::table(const tk::Table &t) {
  if (t.form == tk::Table::Form::Break) {
    if (!inTable_)
      return;
    tableStep(cells_->content());
    tableStep(cells_->cellBreak());
    return;
  }
  closeParagraph();
  closeTable();
  if (t.form == tk::Table::Form::End || t.widths.empty())
    return;
  // Each column as wide as the document says, its gutter inside it after
  // the cell's text, the last one to the text's right edge
  // (host/line_layout.h); a table that cannot fit is narrowed.
  const double room = std::max(1440.0, textWidth(usablePage(layout_)));
  const host::TableColumns columns = host::tableColumns(t, room);
  ++tables_;
  if (columns.scaled && !running_) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "table %d: its columns take %.2f in, more than the %.2f in of the text; "
                  "they are narrowed to fit",
                  tables_, columns.asked / 1440, room / 1440);
    warnings_.emplace_back(line);
  }
  double total = 0;
  for (double w : columns.widths)
    total += w;
  out_ += "<table class=\"xy-table\" style=\"width:" + cssPoints(total) +
          ";--gutter:" + cssPoints(columns.gutter) + "\"><colgroup>";
  for (double w : columns.widths)
    out_ += "<col style=\"width:" + cssPoints(w) + "\">";
  out_ += "</colgroup><tbody>";
  pageContent_ = true;
  inTable_ = true;
  cells_.emplace(columns.widths.size());
}

// In a table a cell break; in columns the next column, or past the last
// the first one of a new row of columns below; elsewhere nothing to see.
void HtmlWriter::columnBreak() {
  if (inTable_) {
    table(tk::Table{tk::Table::Form::Break, 0, {}, 0});
    return;
  }
  closeParagraph();
  if (inColumns_ && column_ + 1 >= columnCount_) {
    out_ += "</div>\n";
    out_ += columnsOpening_;
    column_ = 0;
    return;
  }
  ++column_;
  out_ += "<div class=\"column-break\"></div>\n";
}

void HtmlWriter::reference(const tk::Reference &ref) {
  if (ref.kind == XYW_REFERENCE_DATE) {
    content();
    out_ += "<span class=\"field date\">" +
            htmlEscape(formatDate(ref.pagesOrFormat, options_->date)) + "</span>";
  } else if (ref.kind == XYW_REFERENCE_PAGE_NUMBER || ref.kind == XYW_REFERENCE_PAGE_NUMBER_2) {
    content();
    // A header or footer is copied onto each of its pages, its number put
    // in there (kPageNumberMark).
    if (running_)
      out_ += std::string("<span class=\"field page\">") + kPageNumberMark +
              static_cast<char>('0' + std::min<int>(ref.pagesOrFormat, 9)) + "</span>";
    else
      out_ +=
          "<span class=\"field page\">" + formatPageNumber(ref.pagesOrFormat, page_) + "</span>";
  }
}

// A graphic whose file lies beside the page, of a kind a browser shows, is
// an image; any other is a box of the graphic's size that names it and
// says why it is not shown (linking to the file when it is there), rather
// than a broken image.
void HtmlWriter::graphic(const tk::Graphic &g) {
  content();
  const std::string name = host::visibleUtf8(host::Encoding::Windows1252, g.name);
  const std::string file = host::findGraphic(options_->pageDirectory, name);
  // A graphic that gives no size has the one a word processor's frame gets:
  // 2 by 1 inches.
  const bool sized = g.width > 0 && g.height > 0;
  const std::string size = " style=\"width:" + cssPoints(sized ? g.width : 2880) +
                           ";height:" + cssPoints(sized ? g.height : 1440) + "\"";
  if (!file.empty() && browserShows(file)) {
    out_ += "<img class=\"graphic\" src=\"" + htmlEscape(percentEncode(file)) + "\" alt=\"" +
            htmlEscape(name) + "\"" + size + ">";
    return;
  }
  const std::string why =
      file.empty() ? "not found beside this page" : "not a picture a browser shows";
  const std::string label = "graphic " + name + " (" + why + ")";
  if (file.empty())
    out_ += "<span class=\"graphic-missing\" role=\"img\"";
  else
    out_ += "<a class=\"graphic-missing\" href=\"" + htmlEscape(percentEncode(file)) + "\"";
  out_ += " aria-label=\"" + htmlEscape(label) + "\"" + size + "><span class=\"graphic-name\">" +
          htmlEscape(name) + "</span> <span class=\"graphic-why\">" + why + "</span>" +
          (file.empty() ? "</span>" : "</a>");
}

void HtmlWriter::token(const host::Token &t) {
  if (inMark_ && !t.is<tk::Text>() && !t.is<tk::Attribute>())
    endMark();
  if (t.is<tk::Text>()) {
    text(t.as<tk::Text>().bytes);
  } else if (t.is<tk::ParaEnd>()) {
    paraEnd();
  } else if (t.is<tk::Tab>()) {
    tab();
  } else if (t.is<tk::TabStops>()) {
    tabs_ = t.as<tk::TabStops>().stops;
    std::stable_sort(tabs_.begin(), tabs_.end(), [](const tk::TabStop &a, const tk::TabStop &b) {
      return a.position < b.position;
    });
  } else if (t.is<tk::PageBreak>()) {
    pageBreak();
  } else if (t.is<tk::Attribute>()) {
    attribute(t.as<tk::Attribute>().code);
  } else if (t.is<tk::Font>()) {
    font(t.as<tk::Font>());
    if (!running_ && !defaultsTaken_) {
      defaults_ = formatting();
      defaultsTaken_ = true;
    }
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
  if (inMark_)
    endMark();
  closeBlocks();
}

void HtmlWriter::beginNotes() {
  finish();
  pageContent_ = true;
  out_ += "<section class=\"notes\" aria-label=\"Notes\">\n<hr>\n";
}

void HtmlWriter::beginNote(std::uint32_t number, bool backLink) {
  const std::string n = std::to_string(number);
  out_ += "<div class=\"note\" id=\"note-" + n + "\">\n";
  notePrefix_ =
      backLink ? "<a class=\"note-back\" href=\"#ref-" + n + "\">" + n + ".</a> " : n + ". ";
}

void HtmlWriter::endNote() {
  if (!notePrefix_.empty())
    content();
  finish();
  out_ += "</div>\n";
}

void HtmlWriter::endNotes() { out_ += "</section>\n"; }

} // namespace xyw::render
