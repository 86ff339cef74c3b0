// One standalone HTML5 page per document. Everything taken from the
// document is escaped for where it lands: text and names as HTML, font
// names as CSS strings, graphic names as a single relative file name.
#include <cmath>
#include <cstdio>
#include <set>

#include "convert_render.h"

namespace xyw::cli {

namespace {

using host::Token;
namespace tk = host::token;

constexpr std::uint32_t kNoFont = 0xFFFFFFFFu;

// Twips as CSS points, e.g. "36pt", "-12.5pt".
std::string pt(double twips) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", twips / 20.0);
  std::string s = buf;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.')
    s.pop_back();
  if (s == "-0")
    s = "0";
  return s + "pt";
}

std::string cssColor(std::uint32_t colorref) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colorref & 0xFFu, (colorref >> 8) & 0xFFu,
                (colorref >> 16) & 0xFFu);
  return buf;
}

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
  if (n.find("courier") != std::string::npos || n.find("mono") != std::string::npos ||
      n.find("linedraw") != std::string::npos)
    generic = "monospace";
  else if (n.find("arial") != std::string::npos || n.find("helvetica") != std::string::npos ||
           n.find("sans") != std::string::npos || n.find("verdana") != std::string::npos)
    generic = "sans-serif";
  return cssString(name) + ", " + generic;
}

std::string decode1252(const std::string &bytes) {
  std::string out;
  for (unsigned char b : bytes)
    appendVisible(out, host::toUnicode(host::Encoding::Windows1252, b));
  return out;
}

struct Inline {
  bool bold = false, italic = false, underline = false, dn = false;
  std::uint32_t font = kNoFont; // a text font (never one of the special three)
  std::int32_t size = 0;
  std::uint32_t fg = 0;
  std::uint32_t bg = 0xFFFFFF;
  bool operator==(const Inline &) const = default;
};

struct Writer {
  Writer(const LoadedDocument &d, const RenderOptions &o) : doc(d), options(o) {}

  const LoadedDocument &doc;
  const RenderOptions &options;
  bool sub = false; // in a header or footer

  // Formatting state.
  tk::ParaIndent indent;
  std::int32_t spacing = 0;
  std::uint8_t lineCode = 0;
  Inline current;
  Inline base; // the body's own font and colours
  host::Encoding encoding = host::Encoding::Windows1252;
  bool layoutSeen = false, contentSeen = false;
  tk::PageLayout layout{2, 12240, 15840, 1440, 1440, 1440, 1152, {-1, -1}};

  // Output state.
  std::string out;
  bool pOpen = false, spanOpen = false;
  Inline spanState;
  bool inColumns = false;
  bool inTable = false;
  std::size_t tableColumns = 0, cell = 0;
  bool inMark = false;
  std::string markBytes;
  std::uint32_t page = 1;
  std::set<std::uint32_t> *notesPresent = nullptr;
  std::set<std::uint32_t> *marksPlaced = nullptr;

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
    if (spanOpen && spanState == current)
      return;
    closeSpan();
    std::string classes, style;
    auto addClass = [&](const char *c) {
      classes += (classes.empty() ? "" : " ") + std::string(c);
    };
    if (current.bold)
      addClass("b");
    if (current.italic)
      addClass("i");
    if (current.underline)
      addClass("u");
    if (current.dn)
      addClass("dn");
    if (current.font != base.font && current.font != kNoFont)
      style += "font-family:" + fontFamily(fontName(doc, current.font)) + ";";
    if (current.size != base.size && current.size > 0)
      style += "font-size:" + std::to_string(std::min<std::int32_t>(current.size, 1000)) + "pt;";
    if (current.fg != base.fg)
      style += "color:" + cssColor(current.fg) + ";";
    if (current.bg != base.bg)
      style += "background-color:" + cssColor(current.bg) + ";";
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

  void openParagraph() {
    if (pOpen)
      return;
    out += "<p" + paragraphStyle() + ">";
    pOpen = true;
  }

  // Where inline content goes.
  void content() {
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

  void closeBlocks() {
    closeParagraph();
    closeTable();
    closeColumns();
  }

  void text(const std::string &bytes) {
    if (inMark) {
      markBytes += bytes;
      return;
    }
    content();
    const auto &table = host::encodingTable(encoding);
    std::string utf8;
    for (unsigned char b : bytes)
      appendVisible(utf8, table[b]);
    out += htmlEscape(utf8);
  }

  void endMark() {
    inMark = false;
    std::uint32_t number = 0;
    bool numeric = !markBytes.empty() && markBytes.size() <= 9;
    for (char c : markBytes) {
      numeric = numeric && c >= '0' && c <= '9';
      number = numeric ? number * 10 + static_cast<std::uint32_t>(c - '0') : 0;
    }
    content();
    const std::string label = htmlEscape(decode1252(markBytes));
    out += "<sup class=\"note-ref\">";
    if (numeric && notesPresent != nullptr && notesPresent->count(number) != 0) {
      const std::string n = std::to_string(number);
      out += "<a";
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
    if (f.size > 0 || f.index != kNoFont)
      current.size = f.size;
    if (f.index == kNoFont)
      return;
    encoding = host::encodingForFont(fontName(doc, f.index));
    // The special fonts' characters are decoded to Unicode and shown in
    // the text font.
    if (encoding == host::Encoding::Windows1252)
      current.font = f.index;
  }

  void attribute(std::uint32_t code) {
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
      if (++cell >= tableColumns) {
        out += "</td></tr>\n<tr><td>";
        cell = 0;
      } else {
        out += "</td><td>";
      }
      return;
    }
    closeParagraph();
    closeTable();
    if (t.form == tk::Table::Form::End || t.widths.empty())
      return;
    out += "<table class=\"xy-table\"><colgroup>";
    for (std::int32_t w : t.widths)
      out += "<col style=\"width:" + pt(std::abs(static_cast<double>(w))) + "\">";
    out += "</colgroup><tbody><tr><td>";
    inTable = true;
    tableColumns = t.widths.size();
    cell = 0;
  }

  void columnBreak() {
    if (inTable) {
      table(tk::Table{tk::Table::Form::Break, 0, {}, 0});
      return;
    }
    closeParagraph();
    out += "<div class=\"column-break\"></div>\n";
  }

  void reference(const tk::Reference &ref) {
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
    if (!src.empty())
      out += " src=\"" + htmlEscape(src) + "\"";
    out += " alt=\"" + htmlEscape(name) + "\"";
    if (g.width > 0 && g.height > 0)
      out += " style=\"width:" + pt(g.width) + ";height:" + pt(g.height) + "\"";
    out += ">";
  }

  void token(const Token &t) {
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

  void finish() {
    if (inMark)
      endMark();
    closeBlocks();
  }
};

// The body's font: the first Font token of a text font, with its size.
Inline bodyBase(const LoadedDocument &doc) {
  Inline base;
  base.size = 10;
  for (const Token &t : doc.main) {
    if (!t.is<tk::Font>())
      continue;
    const auto &f = t.as<tk::Font>();
    if (f.index != kNoFont &&
        host::encodingForFont(fontName(doc, f.index)) == host::Encoding::Windows1252) {
      base.font = f.index;
      base.size = f.size > 0 ? f.size : 10;
      break;
    }
  }
  return base;
}

const char *pagesName(std::uint8_t pages) {
  return pages == 0 ? "even" : pages == 1 ? "odd" : "all";
}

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
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (cp == 0)
      cp = 0xFFFD;
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\%06X", static_cast<unsigned>(cp));
    out += buf;
  }
  return out + "'";
}

std::string graphicSource(const std::string &name) {
  if (name.empty() || name[0] == '.' || name.find("..") != std::string::npos)
    return {};
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
      return {};
  std::string out;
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

std::string renderHtml(const LoadedDocument &doc, const RenderOptions &options) {
  std::set<std::uint32_t> notesPresent, marksPlaced;
  const std::optional<NoteSection> notes = findNoteSection(doc.main);
  if (notes)
    for (const Note &n : notes->notes)
      notesPresent.insert(n.number);

  Writer body{doc, options};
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
    body.out += "<section class=\"notes\" aria-label=\"Notes\">\n<hr>\n";
    for (const Note &n : notes->notes) {
      const std::string number = std::to_string(n.number);
      body.run(doc.main, n.format, n.label);
      body.out += "<div class=\"note\" id=\"note-" + number + "\">\n";
      body.content();
      if (marksPlaced.count(n.number) != 0)
        body.out += "<a class=\"note-back\" href=\"#ref-" + number + "\">" + number + ".</a>";
      else
        body.out += number + ".";
      body.closeParagraph();
      body.run(doc.main, n.body, n.end);
      body.finish();
      body.out += "</div>\n";
    }
    body.out += "</section>\n";
  }

  std::string headers, footers;
  for (const SubDocument &s : doc.subs) {
    Writer w = body; // headers and footers start in the state the text ended in
    w.out.clear();
    w.sub = true;
    w.pOpen = w.spanOpen = w.inColumns = w.inTable = w.inMark = false;
    w.notesPresent = nullptr;
    w.marksPlaced = nullptr;
    w.run(s.tokens, 0, s.tokens.size());
    w.finish();
    const bool header = s.section.kind == Section::Kind::Header;
    std::string block = std::string(header ? "<header" : "<footer") +
                        " class=\"running\" data-pages=\"" + pagesName(s.section.pages) +
                        "\" aria-label=\"" + htmlEscape(sectionTitle(s.section)) + "\">\n" + w.out +
                        (header ? "</header>\n" : "</footer>\n");
    (header ? headers : footers) += block;
  }

  const tk::PageLayout &L = body.layout;
  const double textWidth = std::max(1440.0, static_cast<double>(L.width) - L.left - L.right);
  std::string page = "@page { size: " + pt(std::max(1, L.width)) + " " + pt(std::max(1, L.length)) +
                     "; margin: " + pt(std::max(0, L.top)) + " " + pt(std::max(0, L.right)) + " " +
                     pt(std::max(0, L.bottom)) + " " + pt(std::max(0, L.left)) + "; }\n";
  std::string bodyRule = "body { margin: 0 auto; padding: 0; max-width: " + pt(textWidth) +
                         "; color: #000; background: #fff; font-size: " +
                         std::to_string(std::min<std::int32_t>(body.base.size, 1000)) + "pt; ";
  if (body.base.font != kNoFont)
    bodyRule += "font-family: " + fontFamily(fontName(doc, body.base.font)) + "; ";
  bodyRule += "}\n@media screen { body { padding: 2em 1em; } }\n";

  std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta name=\"generator\" content=\"xyw\">\n<title>" +
                     htmlEscape(options.title) + "</title>\n<style>\n" + page + bodyRule + kStyle +
                     "</style>\n</head>\n<body>\n" + headers + "<main>\n" + body.out + "</main>\n" +
                     footers + "</body>\n</html>\n";
  return html;
}

} // namespace xyw::cli
