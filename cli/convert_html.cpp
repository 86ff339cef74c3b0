// One standalone HTML5 page per document. Everything taken from the
// document is escaped for where it lands: text and names as HTML, font
// names as CSS strings, graphic names as a single relative file name.
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "convert_render.h"

#include <cstring>

namespace xyw::cli {

namespace {

using host::Token;
namespace tk = host::token;

// The index of a style that sets only a size. Inline uses it too, for a text font not chosen yet,
// so that no font-family is written for it.
constexpr std::uint32_t kNoFont = 0xFFFFFFFFu;

// Twips as CSS points, e.g. "36pt", "-12.5pt".
std::string pt(double twips) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", twips / 20.0);
  std::string s = buf;
  // "%.2f" always leaves two decimals, so stripping zeros stops at the point and cannot eat whole
  // digits: 2000 twips give "100.00", then "100.", then "100"; 250 give "12.5".
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.')
    s.pop_back();
  // A negative value that rounds to zero keeps its sign in printf.
  if (s == "-0")
    s = "0";
  return s + "pt";
}

// The lowest byte is red, the reverse of the order CSS writes: 0x0000FF becomes "#ff0000".
std::string cssColor(std::uint32_t colorref) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colorref & 0xFFu, (colorref >> 8) & 0xFFu,
                (colorref >> 16) & 0xFFu);
  return buf;
}

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged.
std::string lower(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A font name as a CSS font-family list with a generic family behind it.
std::string fontFamily(const std::string &name) {
  const std::string n = lower(name);
  const char *generic = "serif";
  // The order of the tests matters: "DejaVu Sans Mono" holds both "mono" and "sans" and must come
  // out monospace. A name that matches nothing stays serif.
  if (n.find("courier") != std::string::npos || n.find("mono") != std::string::npos ||
      n.find("linedraw") != std::string::npos)
    generic = "monospace";
  else if (n.find("arial") != std::string::npos || n.find("helvetica") != std::string::npos ||
           n.find("sans") != std::string::npos || n.find("verdana") != std::string::npos)
    generic = "sans-serif";
  // The generic family stays outside the quotes, since a quoted keyword would be taken as the name
  // of a font.
  return cssString(name) + ", " + generic;
}

// For names and note marks, which are read as Windows-1252 whatever font is in force; text() uses
// the current font's encoding instead.
std::string decode1252(const std::string &bytes) {
  std::string out;
  for (unsigned char b : bytes)
    appendVisible(out, host::toUnicode(host::Encoding::Windows1252, b));
  return out;
}

// An index past the table, kNoFont included, gives an empty name instead of reading out of range.
std::string fontNameOf(const std::vector<std::string> &fonts, std::uint32_t index) {
  return index < fonts.size() ? fonts[index] : std::string();
}

// Numbers kept as runs: note and mark numbers mostly come in order, so a
// document's set is one run or a few.
class NumberSet {
public:
  // Only the last run that starts at or below n can hold it. With runs 1-3 and 7-7, 5 finds the
  // run 1-3 and fails on its end.
  bool contains(std::uint32_t n) const {
    auto it = runs_.upper_bound(n);
    if (it == runs_.begin())
      return false;
    --it;
    return n <= it->second;
  }

  // False when n was there already. Numbers stay below 10^9.
  bool insert(std::uint32_t n) {
    if (contains(n))
      return false;
    auto next = runs_.upper_bound(n);
    // n + 1 cannot wrap, as numbers stay below 10^9.
    const bool joinsNext = next != runs_.end() && next->first == n + 1;
    if (next != runs_.begin()) {
      auto prev = std::prev(next);
      if (prev->second + 1 == n) {
        // The run before grows in place and, when n fills the gap, swallows the one after: 1-3 and
        // 5-6 with 4 become 1-6.
        prev->second = joinsNext ? next->second : n;
        if (joinsNext)
          runs_.erase(next);
        return true;
      }
    }
    // A map key cannot be changed, so a run that n extends downwards is erased and entered again
    // under its new first number: 5-6 with 4 becomes 4-6.
    std::uint32_t last = n;
    if (joinsNext) {
      last = next->second;
      runs_.erase(next);
    }
    runs_.emplace(n, last);
    return true;
  }

private:
  // Runs never overlap or touch: insert() joins neighbours, and contains() relies on it by looking
  // at one run only.
  std::map<std::uint32_t, std::uint32_t> runs_; // first -> last
};

// Note marks whose link waits for the note section: where each goes in
// the main text's output, its number, whether it is the first mark of
// that number, and its label. Whether it links is known at the end.
struct MarkLog {
  // Each record is 14 bytes of head (offset 8, number 4, first flag 1, label length 1) followed by
  // the label. copyMain() reads the same layout back.
  Spool records;
  // Decides which mark is the first of its number, and later tells startNote() whether a note has
  // a mark to link back to.
  NumberSet seen;
  std::uint64_t count = 0;

  // The label's length must fit one byte; it does because endMark() logs only marks of one to nine
  // digits. The numbers are copied in the machine's own byte order, as the same process reads them
  // again.
  bool add(std::uint64_t offset, std::uint32_t number, bool first, const std::string &label) {
    char head[14];
    std::memcpy(head, &offset, 8);
    std::memcpy(head + 8, &number, 4);
    head[12] = first ? 1 : 0;
    head[13] = static_cast<char>(label.size());
    ++count;
    return records.write(head, sizeof head) && records.write(label);
  }
};

// Character formatting. Writer keeps one for the state in force, one for the body and one for the
// open span, and writes only what differs from the body.
struct Inline {
  bool bold = false, italic = false, underline = false, dn = false;
  std::uint32_t font = kNoFont; // a text font (never one of the special three)
  // In points, unlike the twips of paragraph measures. Zero means no size of its own, and the
  // body's size shows.
  std::int32_t size = 0;
  // Both colours keep red in the low byte. The defaults, black on white, match the colours that
  // pageHead() gives the body.
  std::uint32_t fg = 0;
  std::uint32_t bg = 0xFFFFFF;
  bool operator==(const Inline &) const = default;
};

// Turns tokens into HTML as a state machine. Formatting tokens mostly just change the state; tags
// are opened by content() when something is about to be shown. Blocks nest as columns, table,
// paragraph, span, and are closed from the inside out. Note links are written at once when
// notesPresent is set, or logged for later when spool and marks are set.
struct Writer {
  Writer(const std::vector<std::string> &f, const RenderOptions &o) : fonts(f), options(o) {}

  const std::vector<std::string> &fonts; // by Font token index
  const RenderOptions &options;
  bool sub = false; // in a header or footer

  // Formatting state.
  tk::ParaIndent indent;
  std::int32_t spacing = 0;
  // 0 leaves the stylesheet's line height, 1 is one and a half lines, 2 and above double.
  std::uint8_t lineCode = 0;
  Inline current;
  // Spans are written as differences from this, so it must be set before the first content and
  // agree with the base given to pageHead().
  Inline base; // the body's own font and colours
  // Follows every font change, also to a special font, while current.font keeps the last text
  // font.
  host::Encoding encoding = host::Encoding::Windows1252;
  bool layoutSeen = false, contentSeen = false;
  // Holds until a PageLayout token comes before the first content.
  tk::PageLayout layout{2, 12240, 15840, 1440, 1440, 1440, 1152, {-1, -1}};

  // Output state.
  std::string out;
  bool pOpen = false, spanOpen = false;
  // The format the open span was written for; it means something only while spanOpen is true.
  Inline spanState;
  bool inColumns = false;
  bool inTable = false;
  // cell counts from 0 within the row; table() starts a new row when it reaches tableColumns.
  std::size_t tableColumns = 0, cell = 0;
  // Between the attribute that starts a note mark and its end, text is gathered in markBytes
  // instead of being written.
  bool inMark = false;
  std::string markBytes;
  // Counts the PageBreak tokens of the main text, starting at 1; page number fields show it.
  std::uint32_t page = 1;
  // The numbers that have a note, known beforehand. When this and marks are both null, marks are
  // written as plain labels.
  std::set<std::uint32_t> *notesPresent = nullptr;
  // The numbers whose first mark already carries the id that the note links back to.
  std::set<std::uint32_t> *marksPlaced = nullptr;
  // Streaming: `out` moves on into the spool once it grows past a chunk,
  // and note marks are logged, their links written at the end.
  Spool *spool = nullptr;
  // Needs spool to be set too, since endMark() takes a mark's position from it.
  MarkLog *marks = nullptr;

  bool drain(bool all = false) {
    if (spool == nullptr || out.empty() || (!all && out.size() < (std::size_t{64} << 10)))
      return true;
    // The text is dropped even when the write fails, so memory stays bounded;
    // HtmlConversion::read() asks the spools for errors at the end.
    const bool ok = spool->write(out);
    out.clear();
    return ok;
  }

  // Writes only what departs from the stylesheet's p rule, with a leading space so that it can
  // follow the tag name directly. A left indent of 720 twips, centred, gives
  // margin-left:36pt;text-align:center;. Alignments outside 1 to 3 write nothing.
  std::string paragraphStyle() const {
    std::string s;
    if (indent.left != 0)
      s += "margin-left:" + pt(indent.left) + ";";
    if (indent.right != 0)
      s += "margin-right:" + pt(indent.right) + ";";
    if (indent.firstLine != 0)
      s += "text-indent:" + pt(indent.firstLine) + ";";
    static const char *const kAlign[4] = {nullptr, "right", "center", "justify"};
    if (indent.alignment >= 1 && indent.alignment <= 3)
      s += std::string("text-align:") + kAlign[indent.alignment] + ";";
    if (spacing > 0)
      s += "margin-bottom:" + pt(spacing) + ";";
    if (lineCode == 1)
      s += "line-height:1.5;";
    else if (lineCode >= 2)
      s += "line-height:2;";
    return s.empty() ? std::string() : " style=\"" + s + "\"";
  }

  void closeSpan() {
    if (spanOpen)
      out += "</span>";
    spanOpen = false;
  }

  void openSpan() {
    // Runs of text in one format share a span, however many Text tokens they come in.
    if (spanOpen && spanState == current)
      return;
    closeSpan();
    std::string classes, style;
    auto addClass = [&](const char *c) {
      classes += (classes.empty() ? "" : " ") + std::string(c);
    };
    // These four are not compared with base, because baseFont() sets only a font and a size there.
    if (current.bold)
      addClass("b");
    if (current.italic)
      addClass("i");
    if (current.underline)
      addClass("u");
    if (current.dn)
      addClass("dn");
    // The quoted name can stand in the style attribute unescaped: cssString() uses single quotes
    // and turns every special character into a backslash escape.
    if (current.font != base.font && current.font != kNoFont)
      style += "font-family:" + fontFamily(fontNameOf(fonts, current.font)) + ";";
    if (current.size != base.size && current.size > 0)
      style += "font-size:" + std::to_string(std::min<std::int32_t>(current.size, 1000)) + "pt;";
    if (current.fg != base.fg)
      style += "color:" + cssColor(current.fg) + ";";
    if (current.bg != base.bg)
      style += "background-color:" + cssColor(current.bg) + ";";
    // Text in the body's own format needs no span; the one before it has been closed already.
    if (classes.empty() && style.empty())
      return;
    out += "<span";
    if (!classes.empty())
      out += " class=\"" + classes + "\"";
    if (!style.empty())
      out += " style=\"" + style + "\"";
    out += ">";
    spanOpen = true;
    spanState = current;
  }

  // The paragraph's style is fixed here, at its first content. An indent or spacing token that
  // comes later in the same paragraph shows from the next one on.
  void openParagraph() {
    if (pOpen)
      return;
    out += "<p" + paragraphStyle() + ">";
    pOpen = true;
  }

  // Where inline content goes.
  void content() {
    // From here on token() ignores further page layouts. The paragraph has to be opened before the
    // span that goes inside it.
    contentSeen = true;
    openParagraph();
    openSpan();
  }

  void closeParagraph() {
    closeSpan();
    if (pOpen)
      out += "</p>\n";
    pOpen = false;
  }

  void paraEnd() {
    // No content has come since the last paragraph closed; formatting tokens alone do not count.
    // Without the line break the paragraph would have no height.
    if (!pOpen) {
      // An empty paragraph keeps its line.
      out += "<p class=\"blank\"" + paragraphStyle() + "><br></p>\n";
      return;
    }
    closeParagraph();
  }

  void closeTable() {
    if (!inTable)
      return;
    // The last cell's paragraph has to end before the cell does.
    closeParagraph();
    out += "</td></tr></tbody></table>\n";
    inTable = false;
  }

  void closeColumns() {
    if (!inColumns)
      return;
    closeParagraph();
    out += "</div>\n";
    inColumns = false;
  }

  // From the inside out: a table may stand within columns, but columns() closes any table before
  // it opens its own block.
  void closeBlocks() {
    closeParagraph();
    closeTable();
    closeColumns();
  }

  void text(const std::string &bytes) {
    // A mark can be linked only once its whole number is known, so its text waits for endMark().
    if (inMark) {
      markBytes += bytes;
      return;
    }
    content();
    // Each byte is one character in the encoding of the font in force. Escaping comes after
    // decoding, so it sees the characters that will be shown.
    const auto &table = host::encodingTable(encoding);
    std::string utf8;
    for (unsigned char b : bytes)
      appendVisible(utf8, table[b]);
    out += htmlEscape(utf8);
  }

  void endMark() {
    inMark = false;
    std::uint32_t number = 0;
    // Nine digits at most keep the number below 10^9, which fits 32 bits and is the bound
    // NumberSet counts on.
    bool numeric = !markBytes.empty() && markBytes.size() <= 9;
    for (char c : markBytes) {
      numeric = numeric && c >= '0' && c <= '9';
      number = numeric ? number * 10 + static_cast<std::uint32_t>(c - '0') : 0;
    }
    // Must come before the position is taken below, as it may write a paragraph or span tag.
    content();
    const std::string label = htmlEscape(decode1252(markBytes));
    out += "<sup class=\"note-ref\">";
    if (numeric && marks != nullptr) {
      const bool first = marks->seen.insert(number);
      // The offset points just behind the opening sup tag, counting both what is spooled and what
      // still waits in out. The label itself is not written here; copyMain() puts it there, with
      // or without a link.
      marks->add(spool->size() + out.size(), number, first, label);
    } else if (numeric && notesPresent != nullptr && notesPresent->count(number) != 0) {
      const std::string n = std::to_string(number);
      out += "<a";
      // An id may occur only once in a page, so just the first mark of a number gets one.
      if (marksPlaced != nullptr && marksPlaced->insert(number).second)
        out += " id=\"ref-" + n + "\"";
      out += " href=\"#note-" + n + "\">" + label + "</a>";
    } else {
      out += label;
    }
    out += "</sup>";
    markBytes.clear();
  }

  void font(const tk::Font &f) {
    // A token with neither size nor font leaves the size alone. One with a font but size 0 sets 0,
    // which openSpan() shows at the body's size.
    if (f.size > 0 || f.index != kNoFont)
      current.size = f.size;
    // A change of size only keeps both the font and its encoding.
    if (f.index == kNoFont)
      return;
    encoding = host::encodingForFont(fontNameOf(fonts, f.index));
    // The special fonts' characters are decoded to Unicode and shown in
    // the text font.
    if (encoding == host::Encoding::Windows1252)
      current.font = f.index;
  }

  void attribute(std::uint32_t code) {
    // The bit 0x8000 switches on, its absence off; the rest names the attribute: 0x8001 starts
    // bold, 1 ends it. The rest is compared whole, so a combination such as 3 changes nothing.
    const bool on = (code & 0x8000u) != 0;
    switch (code & ~0x8000u) {
    case 1:
      current.bold = on;
      break;
    case 2:
      current.italic = on;
      break;
    case 4:
      current.underline = on;
      break;
    case 8:
      current.dn = on;
      break;
    case 0x10:
      if (on) {
        inMark = true;
        // An end without a start is ignored; token() may already have ended the mark.
        markBytes.clear();
      } else if (inMark) {
        endMark();
      }
      break;
    default:
      break;
    }
  }

  void columns(const tk::Columns &c) {
    closeBlocks();
    if (c.end || c.measures.empty())
      return;
    // Added as doubles, so that two large halves cannot overflow. Of the measures only their
    // number is used: the browser makes the columns equally wide.
    const double gutter = static_cast<double>(c.firstHalfGutter) + c.secondHalfGutter;
    out += "<div class=\"columns\" style=\"column-count:" + std::to_string(c.measures.size()) +
           ";column-gap:" + pt(gutter) + "\">\n";
    inColumns = true;
  }

  void table(const tk::Table &t) {
    if (t.form == tk::Table::Form::Break) {
      if (!inTable)
        return;
      closeParagraph();
      // With two columns the first break moves to the second cell, and the next one makes cell 2
      // and starts a new row.
      if (++cell >= tableColumns) {
        out += "</td></tr>\n<tr><td>";
        cell = 0;
      } else {
        out += "</td><td>";
      }
      return;
    }
    // Ends a paragraph standing before the table; closeTable() does so only when a table is open.
    // Tables are not nested: a new one ends the one before.
    closeParagraph();
    closeTable();
    if (t.form == tk::Table::Form::End || t.widths.empty())
      return;
    out += "<table class=\"xy-table\"><colgroup>";
    // The sign of a width is dropped. The conversion to double comes first because the smallest
    // 32-bit integer has no positive counterpart.
    for (std::int32_t w : t.widths)
      out += "<col style=\"width:" + pt(std::abs(static_cast<double>(w))) + "\">";
    out += "</colgroup><tbody><tr><td>";
    inTable = true;
    tableColumns = t.widths.size();
    cell = 0;
  }

  void columnBreak() {
    // Within a table a column break means the next cell.
    if (inTable) {
      table(tk::Table{tk::Table::Form::Break, 0, {}, 0});
      return;
    }
    closeParagraph();
    out += "<div class=\"column-break\"></div>\n";
  }

  void reference(const tk::Reference &ref) {
    // pagesOrFormat is a date code for a date field and a number format for a page number. Other
    // kinds of reference write nothing.
    if (ref.kind == XYW_REFERENCE_DATE) {
      content();
      out += "<span class=\"field date\">" +
             htmlEscape(formatDate(ref.pagesOrFormat, options.date)) + "</span>";
    } else if (ref.kind == XYW_REFERENCE_PAGE_NUMBER || ref.kind == XYW_REFERENCE_PAGE_NUMBER_2) {
      content();
      // A header or footer stands for every page: it shows a placeholder.
      out += sub ? std::string("<span class=\"field page\" title=\"page number\">#</span>")
                 : "<span class=\"field page\">" + formatPageNumber(ref.pagesOrFormat, page) +
                       "</span>";
    }
  }

  void graphic(const tk::Graphic &g) {
    content();
    const std::string name = decode1252(g.name);
    const std::string src = graphicSource(g.name);
    out += "<img class=\"graphic\"";
    // When graphicSource() refuses the name, the image has no source and the alt text still tells
    // its name.
    if (!src.empty())
      out += " src=\"" + htmlEscape(src) + "\"";
    out += " alt=\"" + htmlEscape(name) + "\"";
    if (g.width > 0 && g.height > 0)
      out += " style=\"width:" + pt(g.width) + ";height:" + pt(g.height) + "\"";
    out += ">";
  }

  void token(const Token &t) {
    // A mark goes on only through Text and Attribute tokens. Another token ends it first, so that
    // its digits are written before whatever that token brings.
    if (inMark && !t.is<tk::Text>() && !t.is<tk::Attribute>())
      endMark();
    if (t.is<tk::Text>()) {
      text(t.as<tk::Text>().bytes);
    } else if (t.is<tk::ParaEnd>()) {
      paraEnd();
    } else if (t.is<tk::Tab>()) {
      content();
      out += "<span class=\"tab\">\t</span>";
    } else if (t.is<tk::PageBreak>()) {
      closeParagraph();
      out += "<div class=\"page-break\"></div>\n";
      if (!sub)
        ++page;
    } else if (t.is<tk::Attribute>()) {
      attribute(t.as<tk::Attribute>().code);
    } else if (t.is<tk::Font>()) {
      font(t.as<tk::Font>());
    } else if (t.is<tk::Color>()) {
      // The top byte is no part of the colour and would make equal colours compare as different.
      const auto &c = t.as<tk::Color>();
      (c.which == 0 ? current.fg : current.bg) = c.value & 0xFFFFFFu;
    } else if (t.is<tk::ParaIndent>()) {
      indent = t.as<tk::ParaIndent>();
    } else if (t.is<tk::ParaSpacing>()) {
      spacing = t.as<tk::ParaSpacing>().spacing;
    } else if (t.is<tk::LineSpacing>()) {
      lineCode = t.as<tk::LineSpacing>().code;
    } else if (t.is<tk::PageLayout>()) {
      // The page box takes the layout in force at the first text.
      if (!contentSeen) {
        layout = t.as<tk::PageLayout>();
        layoutSeen = true;
      }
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

  void run(const std::vector<Token> &tokens, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end && i < tokens.size(); ++i)
      token(tokens[i]);
  }

  // A mark still open at the end is written before the blocks close, or its text would be lost.
  void finish() {
    if (inMark)
      endMark();
    closeBlocks();
  }
};

// Whether a Font token sets the body's font: the first one of a text font.
bool baseFont(const std::vector<std::string> &fonts, const Token &t, Inline &base) {
  if (!t.is<tk::Font>())
    return false;
  const auto &f = t.as<tk::Font>();
  // Size-only tokens and special fonts are passed over, leaving base untouched.
  if (f.index == kNoFont ||
      host::encodingForFont(fontNameOf(fonts, f.index)) != host::Encoding::Windows1252)
    return false;
  base.font = f.index;
  // A font without a size counts as 10 points, the same as defaultBase().
  base.size = f.size > 0 ? f.size : 10;
  return true;
}

Inline defaultBase() {
  Inline base;
  base.size = 10;
  return base;
}

// Stops at the first text font; a document without one keeps the default, which names no font.
Inline bodyBase(const LoadedDocument &doc) {
  Inline base = defaultBase();
  for (const Token &t : doc.main)
    if (baseFont(doc.fontNames, t, base))
      break;
  return base;
}

const char *pagesName(std::uint8_t pages) {
  return pages == 0 ? "even" : pages == 1 ? "odd" : "all";
}

// The class names here are those that Writer puts out. pre-wrap keeps runs of spaces, which HTML
// would otherwise fold into one. A page break works in print and is drawn as a dashed line on
// screen.
const char kStyle[] = R"(p { margin: 0; white-space: pre-wrap; tab-size: 36pt; line-height: 1.2; }
.b { font-weight: bold; }
.i { font-style: italic; }
.u { text-decoration-line: underline; }
.dn { text-decoration-line: underline; text-decoration-style: double; }
.tab { white-space: pre; }
.page-break { break-after: page; }
@media screen { .page-break { border-top: 1px dashed #bbb; margin: 1em 0; } }
.column-break { break-after: column; }
.running { color: #333; margin-bottom: 1em; }
header.running { border-bottom: 1px solid #ddd; }
footer.running { border-top: 1px solid #ddd; margin-top: 1em; }
section.notes { margin-top: 1.5em; }
section.notes hr { width: 33%; margin: 0 0 0.5em 0; border: 0; border-top: 1px solid #000; }
sup.note-ref { line-height: 0; }
img.graphic { display: inline-block; vertical-align: top; }
table.xy-table { border-collapse: collapse; table-layout: fixed; }
table.xy-table td { vertical-align: top; padding: 0 4pt; }
)";

} // namespace

// Escapes both kinds of quote, so the result fits text as well as attribute values. The bytes of
// multi-byte characters pass through unchanged.
std::string htmlEscape(const std::string &utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string cssString(const std::string &utf8) {
  std::string out = "'";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // ASCII letters, digits and spaces stand for themselves; everything else, quotes and
    // backslashes included, becomes a numeric escape.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Decode one UTF-8 sequence (the input is our own well-formed UTF-8).
    char32_t cp = c;
    std::size_t n = 1;
    if (c >= 0xF0)
      cp = c & 0x07, n = 4;
    else if (c >= 0xE0)
      cp = c & 0x0F, n = 3;
    else if (c >= 0xC0)
      cp = c & 0x1F, n = 2;
    // Each following byte adds six bits: "ü" is C3 BC, which gives 3, then 3 * 64 + 0x3C = 0xFC.
    // The bound on i + k keeps a cut sequence from reading past the end.
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (cp == 0)
      cp = 0xFFFD;
    char buf[16];
    // Six digits are the most a CSS escape can have, so a letter such as "a" right after it is not
    // read as part of the number.
    std::snprintf(buf, sizeof buf, "\\%06X", static_cast<unsigned>(cp));
    out += buf;
  }
  return out + "'";
}

// Gives an empty string for a name that is not a plain file name, and the percent-encoded name
// otherwise.
std::string graphicSource(const std::string &name) {
  if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos)
    return {};
  // Slashes would lead into another folder, and a colon could make the start of the name a URL
  // scheme.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
      return {};
  std::string out;
  // Encodes the bytes of the UTF-8 form: "my pic.gif" becomes "my%20pic.gif", and the single byte
  // E9 becomes "%C3%A9".
  for (unsigned char c : decode1252(name)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

namespace {

// renderHtml() and HtmlConversion share these pieces, so both build the same frame. They are
// arrays because writeTo() takes their length with sizeof, less the closing zero.
const char kNotesOpen[] = "<section class=\"notes\" aria-label=\"Notes\">\n<hr>\n";
const char kNotesClose[] = "</section>\n";
const char kMainOpen[] = "<main>\n";
const char kMainClose[] = "</main>\n";
const char kPageClose[] = "</body>\n</html>\n";

// A note's number line, after its format tokens; it links back to the
// note's first mark when there is one.
void openNote(Writer &w, std::uint32_t number, bool backLink) {
  const std::string n = std::to_string(number);
  // The caller has closed every block and given the writer the note's format tokens, so the
  // paragraph that content() opens takes the note's style.
  w.out += "<div class=\"note\" id=\"note-" + n + "\">\n";
  w.content();
  if (backLink)
    w.out += "<a class=\"note-back\" href=\"#ref-" + n + "\">" + n + ".</a>";
  else
    w.out += n + ".";
  w.closeParagraph();
}

// A table or columns begun in the note must end inside its div.
void closeNote(Writer &w) {
  w.finish();
  w.out += "</div>\n";
}

// Headers and footers start in the state the text ended in.
Writer subWriter(const Writer &body) {
  Writer w = body;
  w.out.clear();
  w.sub = true;
  w.pOpen = w.spanOpen = w.inColumns = w.inTable = w.inMark = false;
  // Without these and marks, a note mark in a header or footer is a plain label. The caller may
  // set a spool of its own.
  w.notesPresent = nullptr;
  w.marksPlaced = nullptr;
  w.spool = nullptr;
  w.marks = nullptr;
  return w;
}

std::string runningOpen(const Section &s) {
  const bool header = s.kind == Section::Kind::Header;
  return std::string(header ? "<header" : "<footer") + " class=\"running\" data-pages=\"" +
         pagesName(s.pages) + "\" aria-label=\"" + htmlEscape(sectionTitle(s)) + "\">\n";
}

const char *runningClose(const Section &s) {
  return s.kind == Section::Kind::Header ? "</header>\n" : "</footer>\n";
}

// Everything up to and including <body>.
std::string pageHead(const RenderOptions &options, const tk::PageLayout &L, const Inline &base,
                     const std::vector<std::string> &fonts) {
  // Margins wider than the page still leave 72pt of text. A width of 12240 with margins of 1440 on
  // both sides gives 9360 twips, or 468pt.
  const double textWidth = std::max(1440.0, static_cast<double>(L.width) - L.left - L.right);
  // Sizes of zero or less and negative margins are raised to values that CSS accepts. The margins
  // go in the order top, right, bottom, left.
  std::string page = "@page { size: " + pt(std::max(1, L.width)) + " " + pt(std::max(1, L.length)) +
                     "; margin: " + pt(std::max(0, L.top)) + " " + pt(std::max(0, L.right)) + " " +
                     pt(std::max(0, L.bottom)) + " " + pt(std::max(0, L.left)) + "; }\n";
  std::string bodyRule = "body { margin: 0 auto; padding: 0; max-width: " + pt(textWidth) +
                         "; color: #000; background: #fff; font-size: " +
                         std::to_string(std::min<std::int32_t>(base.size, 1000)) + "pt; ";
  if (base.font != kNoFont)
    bodyRule += "font-family: " + fontFamily(fontNameOf(fonts, base.font)) + "; ";
  bodyRule += "}\n@media screen { body { padding: 2em 1em; } }\n";
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"generator\" content=\"xyw\">\n<title>" +
         htmlEscape(options.title) + "</title>\n<style>\n" + page + bodyRule + kStyle +
         "</style>\n</head>\n<body>\n";
}

bool isDigitsText(const Token &t, std::uint32_t *number = nullptr) {
  if (!t.is<tk::Text>())
    return false;
  const std::string &s = t.as<tk::Text>().bytes;
  // The same limit of nine digits as in endMark(), which keeps the value within 32 bits. On
  // failure the caller's number stays as it was.
  if (s.empty() || s.size() > 9)
    return false;
  std::uint32_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (number != nullptr)
    *number = value;
  return true;
}

bool isAttributeCode(const Token &t, std::uint32_t code) {
  return t.is<tk::Attribute>() && t.as<tk::Attribute>().code == code;
}

// Token k (0 to 7) after the ParaEnd that opens a note: its five format
// tokens, Text digits, Text ".", ParaEnd.
bool fitsNoteStart(std::size_t k, const Token &t) {
  switch (k) {
  case 0:
    return t.is<tk::ParaIndent>();
  case 1:
    return t.is<tk::ParaSpacing>();
  case 2:
    return t.is<tk::LineSpacing>();
  case 3:
    return t.is<tk::TabStops>();
  case 4:
    return t.is<tk::Font>();
  case 5:
    return isDigitsText(t);
  case 6:
    return t.is<tk::Text>() && t.as<tk::Text>().bytes == ".";
  case 7:
    return t.is<tk::ParaEnd>();
  default:
    return false;
  }
}

// Exactly twenty dashes; a longer or shorter line is ordinary text.
bool isRule(const Token &t) {
  return t.is<tk::Text>() && t.as<tk::Text>().bytes == std::string(20, '-');
}

// renderHtml as the document is read. The main text's output goes into a
// spool as its tokens come; the note section is told from the body by a
// look-ahead of a few tokens (held ParaEnds are only counted); a note
// mark's link, which depends on whether its note turns up, is logged and
// written when the spool is copied out. Headers and footers go into spools
// of their own; the page's head, which needs the first page layout and the
// body's font, is written last of all but comes first.
class HtmlConversion final : public Conversion {
public:
  explicit HtmlConversion(const RenderOptions &options)
      : options_(options), body_(fonts_.names(), options) {
    // The writer points into this very object, so a conversion must not be copied or moved.
    body_.spool = &main_;
    body_.marks = &marks_;
    body_.notesPresent = nullptr;
    body_.marksPlaced = nullptr;
  }

  bool read(const std::string &path, std::string &error,
            const std::function<void(std::uint32_t)> &progress) override {
    std::optional<Writer> sub;
    DocumentHandlers handlers;
    handlers.beginSection = [&](const Section &s) {
      if (s.kind == Section::Kind::Main)
        return;
      Spool &into = s.kind == Section::Kind::Header ? headers_ : footers_;
      into.write(runningOpen(s));
      // A fresh copy of the body's writer for each header or footer; it lives until the section
      // ends.
      sub.emplace(subWriter(body_));
      sub->spool = &into;
    };
    handlers.token = [&](const Section &s, const Token &t) {
      if (s.kind == Section::Kind::Main) {
        mainToken(t);
      } else {
        sub->token(t);
        sub->drain();
      }
    };
    handlers.endSection = [&](const Section &s) {
      if (s.kind == Section::Kind::Main) {
        finishMain();
        return;
      }
      // Closes what the section left open before its end tag. The last drain must take everything,
      // as the writer is then discarded.
      sub->finish();
      sub->out += runningClose(s);
      sub->drain(true);
      sub.reset();
    };
    if (progress)
      handlers.progress = [&](const Section &s, std::uint32_t percent) {
        if (s.kind == Section::Kind::Main)
          progress(percent);
      };
    if (!readDocumentFile(path, fonts_, handlers, error))
      return false;
    // The results of the single writes were not looked at, so this is where a failed spool turns
    // into an error.
    for (const Spool *spool : {&main_, &headers_, &footers_, &marks_.records})
      if (!spool->ok()) {
        error = path + ": " + spool->error();
        return false;
      }
    return true;
  }

  bool writeTo(const Sink &sink, std::string &error) override {
    // The layout and base font are settled only once the document is read, so read() has to come
    // first.
    const std::string head = pageHead(options_, body_.layout, body_.base, fonts_.names());
    const bool ok = sink(head.data(), head.size()) && headers_.copyAll(sink) &&
                    sink(kMainOpen, sizeof kMainOpen - 1) && copyMain(sink) &&
                    sink(kMainClose, sizeof kMainClose - 1) && footers_.copyAll(sink) &&
                    sink(kPageClose, sizeof kPageClose - 1);
    // Tells a spool's failure from the sink's: when the sink refused, error stays as the caller
    // passed it.
    if (!ok)
      for (const Spool *spool : {&main_, &headers_, &footers_, &marks_.records})
        if (!spool->ok())
          error = spool->error();
    return ok;
  }

private:
  // Body goes to Rule at a possible separator; Rule goes on to Notes or back to Body. Notes lasts
  // to the end of the main text.
  enum class Stage { Body, Rule, Notes };
  // The reader writes the body's font among its first few tokens; should
  // it not come within this many, the default stands.
  static constexpr std::size_t kBaseLookahead = 64;

  void give(const Token &t) {
    body_.token(t);
    body_.drain();
  }

  // Writes out held ParaEnds until only keep of them are left. They are all alike, so a count is
  // enough to make them again.
  void releaseEnds(std::uint64_t keep) {
    static const Token end{0, 1, tk::ParaEnd{}};
    for (; heldEnds_ > keep; --heldEnds_)
      give(end);
  }

  void mainToken(const Token &t) {
    if (baseKnown_) {
      feed(t);
      return;
    }
    // Spans are differences from the body's font, so nothing can be written until that font is
    // known.
    lookahead_.push_back(t);
    if (baseFont(fonts_.names(), t, base_) || lookahead_.size() >= kBaseLookahead)
      settleBase();
  }

  void settleBase() {
    baseKnown_ = true;
    // Both are set: were current left at its default, the first text would get a span.
    body_.base = base_;
    body_.current = base_;
    std::vector<Token> held = std::move(lookahead_);
    lookahead_.clear();
    for (const Token &t : held)
      feed(t);
  }

  void feed(const Token &t) {
    switch (stage_) {
    case Stage::Body:
      bodyToken(t);
      break;
    case Stage::Rule:
      ruleToken(t);
      break;
    case Stage::Notes:
      // A token joins the window first; drainWindow() passes on whatever can no longer open a
      // note.
      window_.push_back(t);
      drainWindow(false);
      break;
    }
  }

  // ParaEnds are held back: two of them before the rule of twenty dashes,
  // once the text has had a note mark, open the note section.
  void bodyToken(const Token &t) {
    if (t.is<tk::ParaEnd>()) {
      ++heldEnds_;
      markStep_ = 0;
      return;
    }
    if (marked_ && heldEnds_ >= 2 && isRule(t)) {
      // With four ParaEnds held, the first two are real ends of lines and are written; the last
      // two belong to the separator until it is confirmed or rejected.
      releaseEnds(2);
      stage_ = Stage::Rule;
      rule_ = t;
      ruleEnds_ = 0;
      tail_.clear();
      markStep_ = 0;
      return;
    }
    // Some other token: the held ParaEnds were text and must be written before it to keep the
    // order.
    releaseEnds(0);
    // A note mark is Attribute 0x8010, Text digits, Attribute 0x10.
    if (isAttributeCode(t, 0x8010))
      markStep_ = 1;
    else if (markStep_ == 1 && isDigitsText(t))
      markStep_ = 2;
    else if (markStep_ == 2 && isAttributeCode(t, 0x10))
      marked_ = true, markStep_ = 0;
    else
      markStep_ = 0;
    give(t);
  }

  // After the rule: ParaEnds (the last of them opens the first note), then
  // the rest of the note's opening.
  void ruleToken(const Token &t) {
    if (tail_.empty() && t.is<tk::ParaEnd>()) {
      ++ruleEnds_;
      return;
    }
    tail_.push_back(t);
    // tail_ already holds t, so its index is the size less one. Without a ParaEnd after the dashes
    // there is no note.
    if (ruleEnds_ == 0 || !fitsNoteStart(tail_.size() - 1, t)) {
      rejectRule();
      return;
    }
    if (tail_.size() < 8)
      return;
    // The text ends at the first ParaEnd before the rule; the rule and the
    // ParaEnds around it are not shown.
    heldEnds_ = 0;
    body_.finish();
    body_.out += kNotesOpen;
    stage_ = Stage::Notes;
    std::uint32_t number = 0;
    isDigitsText(tail_[5], &number);
    startNote(tail_.data(), number);
    tail_.clear();
  }

  // Not a note section after all: the held tokens are text, read again.
  void rejectRule() {
    // Must come first, since feed() goes by the stage.
    stage_ = Stage::Body;
    releaseEnds(0);
    give(rule_);
    // The ParaEnds after the dashes are held again, as they may stand before another rule.
    heldEnds_ = ruleEnds_;
    // Taken out of tail_ first, because feed() can fill it anew: when the token that did not fit
    // is itself a rule after two ParaEnds, the stage is Rule again at once.
    std::vector<Token> again = std::move(tail_);
    tail_.clear();
    for (const Token &t : again)
      feed(t);
  }

  void startNote(const Token *format, std::uint32_t number) {
    // The five format tokens go first, so that the number's line already has the note's indent and
    // font.
    for (int k = 0; k < 5; ++k)
      give(format[k]);
    // copyMain() links only the marks whose number is in this set.
    notes_.insert(number);
    lastNote_ = number;
    // The whole text before the notes has been written by now, so its marks are all logged.
    openNote(body_, number, marks_.seen.contains(number));
    body_.drain();
  }

  // In the note section a ParaEnd opens the next note when the eight
  // tokens after it fit and its number is higher than the last one's.
  void drainWindow(bool atEnd) {
    while (!window_.empty()) {
      if (window_.front().is<tk::ParaEnd>()) {
        bool fits = true;
        // Compares as many tokens as have come. While they fit but are fewer than nine (the
        // ParaEnd and eight more), the decision waits, unless the text has ended.
        for (std::size_t k = 1; fits && k < window_.size() && k <= 8; ++k)
          fits = fitsNoteStart(k - 1, window_[k]);
        if (fits && window_.size() < 9 && !atEnd)
          return;
        std::uint32_t number = 0;
        // The rising number keeps a numbered line inside a note from opening a new one: after note
        // 3, a "2." in the same form is text.
        if (fits && window_.size() >= 9 && isDigitsText(window_[6], &number) &&
            number > lastNote_) {
          closeNote(body_);
          // Copied before the erase, which removes the originals.
          const Token format[5] = {window_[1], window_[2], window_[3], window_[4], window_[5]};
          window_.erase(window_.begin(), window_.begin() + 9);
          startNote(format, number);
          continue;
        }
      }
      // The front cannot open a note. The next token is then tried in its turn, which keeps the
      // window at nine tokens or fewer.
      give(window_.front());
      window_.pop_front();
    }
  }

  void finishMain() {
    // A short text may end before its font was found; its tokens are still waiting.
    if (!baseKnown_)
      settleBase();
    // A loop, because rereading the rejected tokens can meet another rule and end in the same
    // stage.
    while (stage_ == Stage::Rule)
      rejectRule();
    if (stage_ == Stage::Body) {
      releaseEnds(0);
      body_.finish();
    } else {
      // No more tokens will come, so a half-matched opening is passed on as text of the last note.
      drainWindow(true);
      closeNote(body_);
      body_.out += kNotesClose;
    }
    body_.drain(true);
  }

  // The main text's spool with each logged mark's link written in.
  bool copyMain(const Sink &sink) {
    // How far the main spool has been copied. Marks were logged in the order of the output, so the
    // offsets never go back.
    std::uint64_t at = 0;
    // A record may be split between two chunks; the unfinished part waits here for the next one.
    std::string pending;
    bool ok = marks_.records.copyAll([&](const char *data, std::size_t size) {
      pending.append(data, size);
      std::size_t used = 0;
      while (pending.size() - used >= 14) {
        const char *r = pending.data() + used;
        // Read as unsigned, so a large length cannot turn negative.
        const std::size_t labelSize = static_cast<unsigned char>(r[13]);
        if (pending.size() - used < 14 + labelSize)
          break;
        std::uint64_t offset = 0;
        std::uint32_t number = 0;
        std::memcpy(&offset, r, 8);
        std::memcpy(&number, r + 8, 4);
        const std::string label(r + 14, labelSize);
        std::string link = label;
        // A mark without a note keeps its bare label.
        if (notes_.contains(number)) {
          const std::string n = std::to_string(number);
          link = std::string("<a") + (r[12] != 0 ? " id=\"ref-" + n + "\"" : std::string()) +
                 " href=\"#note-" + n + "\">" + label + "</a>";
        }
        // A mark logged at offset 120 sends the bytes up to there, then the link, and copying goes
        // on from 120.
        if (!main_.copy(at, offset, sink) || !sink(link.data(), link.size()))
          return false;
        at = offset;
        used += 14 + labelSize;
      }
      pending.erase(0, used);
      return true;
    });
    // What follows the last mark, or the whole text when there was none.
    return ok && main_.copy(at, main_.size(), sink);
  }

  // Kept by reference and read again in writeTo() for the title, so the options must outlive the
  // conversion.
  const RenderOptions &options_;
  // Declared before body_, whose constructor takes the table's names: members are initialised in
  // this order.
  host::FontTable fonts_;
  Writer body_;
  Spool main_, headers_, footers_;
  MarkLog marks_;
  NumberSet notes_; // numbers of the notes in the note section

  bool baseKnown_ = false;
  Inline base_ = defaultBase();
  std::vector<Token> lookahead_;

  Stage stage_ = Stage::Body;
  std::uint64_t heldEnds_ = 0;
  // How much of a note mark has been seen: 0 nothing, 1 the starting attribute, 2 the digits as
  // well. A ParaEnd or an unfitting token sets it back.
  int markStep_ = 0;
  // Stays true once a whole mark has passed; before that, twenty dashes are only text.
  bool marked_ = false;
  Token rule_;
  std::uint64_t ruleEnds_ = 0;
  std::vector<Token> tail_;
  std::deque<Token> window_;
  std::uint32_t lastNote_ = 0;
};

} // namespace

std::unique_ptr<Conversion> makeHtmlConversion(const RenderOptions &options) {
  return std::make_unique<HtmlConversion>(options);
}

// The same page from a document already in memory. The notes are found beforehand, so links are
// written directly, without spools or a log.
std::string renderHtml(const LoadedDocument &doc, const RenderOptions &options) {
  std::set<std::uint32_t> notesPresent, marksPlaced;
  const std::optional<NoteSection> notes = findNoteSection(doc.main);
  if (notes)
    for (const Note &n : notes->notes)
      notesPresent.insert(n.number);

  Writer body{doc.fontNames, options};
  body.base = bodyBase(doc);
  body.current = body.base;
  body.notesPresent = &notesPresent;
  body.marksPlaced = &marksPlaced;
  if (!notes) {
    body.run(doc.main, 0, doc.main.size());
    body.finish();
  } else {
    // The first of the two ParaEnds before the separator ends the last
    // paragraph of the text; the second and the dashes become the rule.
    body.run(doc.main, 0, notes->separator - 2);
    body.finish();
    body.out += kNotesOpen;
    for (const Note &n : notes->notes) {
      // Only the format tokens run here. The ParaEnd that opens the note, the digits, the point
      // and the ParaEnd behind them are skipped, as openNote() writes the number itself.
      body.run(doc.main, n.format, n.label);
      openNote(body, n.number, marksPlaced.count(n.number) != 0);
      body.run(doc.main, n.body, n.end);
      closeNote(body);
    }
    body.out += kNotesClose;
  }

  std::string headers, footers;
  // After the body, because subWriter() copies the state in which the text ended.
  for (const SubDocument &s : doc.subs) {
    Writer w = subWriter(body);
    w.run(s.tokens, 0, s.tokens.size());
    w.finish();
    (s.section.kind == Section::Kind::Header ? headers : footers) +=
        runningOpen(s.section) + w.out + runningClose(s.section);
  }
  return pageHead(options, body.layout, body.base, doc.fontNames) + headers + kMainOpen + body.out +
         kMainClose + footers + kPageClose;
}

} // namespace xyw::cli
