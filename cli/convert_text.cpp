// Plain text: paragraph ends are newlines, tabs tabs, page breaks form
// feeds; note marks show as "[1]".
#include "convert_render.h"

namespace xyw::cli {

namespace {

using host::Token;
namespace tk = host::token;

struct TextWriter {
  TextWriter(const LoadedDocument &d, const RenderOptions &o,
             host::Encoding e = host::Encoding::Windows1252)
      : doc(d), options(o), encoding(e) {}

  const LoadedDocument &doc;
  const RenderOptions &options;
  host::Encoding encoding;
  std::string out;

  void text(const std::string &bytes) {
    const auto &table = host::encodingTable(encoding);
    for (unsigned char b : bytes)
      appendVisible(out, table[b]);
  }

  void reference(const tk::Reference &ref) {
    if (ref.kind == XYW_REFERENCE_DATE)
      out += options.placeholders ? "[date]" : formatDate(ref.pagesOrFormat, options.date);
    else if (ref.kind == XYW_REFERENCE_PAGE_NUMBER || ref.kind == XYW_REFERENCE_PAGE_NUMBER_2)
      out += options.placeholders ? "[page]" : "#";
  }

  void run(const std::vector<Token> &tokens) {
    for (const Token &t : tokens) {
      if (t.is<tk::Text>()) {
        text(t.as<tk::Text>().bytes);
      } else if (t.is<tk::ParaEnd>()) {
        out += '\n';
      } else if (t.is<tk::Tab>()) {
        out += '\t';
      } else if (t.is<tk::PageBreak>()) {
        out += '\f';
      } else if (t.is<tk::ColumnBreak>()) {
        out += '\n';
      } else if (t.is<tk::Table>()) {
        if (t.as<tk::Table>().form == tk::Table::Form::Break)
          out += '\t';
      } else if (t.is<tk::Font>()) {
        const auto &f = t.as<tk::Font>();
        if (f.index != 0xFFFFFFFFu)
          encoding = host::encodingForFont(fontName(doc, f.index));
      } else if (t.is<tk::Attribute>()) {
        const std::uint32_t code = t.as<tk::Attribute>().code;
        if (code == 0x8010)
          out += '[';
        else if (code == 0x10)
          out += ']';
      } else if (t.is<tk::Reference>()) {
        reference(t.as<tk::Reference>());
      } else if (t.is<tk::Graphic>()) {
        // File names are 1252 whatever the font.
        out += "[graphic ";
        for (unsigned char b : t.as<tk::Graphic>().name)
          appendVisible(out, host::toUnicode(host::Encoding::Windows1252, b));
        out += ']';
      }
    }
  }
};

void endLine(std::string &s) {
  if (!s.empty() && s.back() != '\n' && s.back() != '\f')
    s += '\n';
}

} // namespace

std::string renderText(const LoadedDocument &doc, const RenderOptions &options) {
  TextWriter body{doc, options};
  body.run(doc.main);
  endLine(body.out);
  // Headers and footers start in the font the main text ended with.
  std::string headers, footers;
  for (const SubDocument &sub : doc.subs) {
    TextWriter w{doc, options, body.encoding};
    w.run(sub.tokens);
    endLine(w.out);
    std::string &into = sub.section.kind == Section::Kind::Header ? headers : footers;
    into += "--- " + sectionTitle(sub.section) + " ---\n" + w.out;
  }
  std::string out = headers;
  if (!headers.empty() || !footers.empty())
    out += "--- body ---\n";
  out += body.out;
  if (!footers.empty())
    out += footers;
  return out;
}

} // namespace xyw::cli
