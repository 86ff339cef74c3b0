// Plain text: paragraph ends are newlines, tabs tabs, page breaks form
// feeds; note marks show as "[1]".
#include "convert_render.h"

#include <array>
#include <optional>

namespace xyw::cli {

namespace {

using host::Token;
namespace tk = host::token;

// What appendVisible writes for each byte of each encoding, worked out once;
// `same` marks the bytes that show as themselves, so runs of them are
// copied whole.
struct VisibleByte {
  char bytes[4];
  std::uint8_t length;
  bool same;
};
using VisibleTable = std::array<VisibleByte, 256>;

const VisibleTable &visibleTable(host::Encoding encoding) {
  static const std::array<VisibleTable, 4> tables = [] {
    std::array<VisibleTable, 4> all{};
    for (std::size_t e = 0; e < all.size(); ++e) {
      const auto encoding = static_cast<host::Encoding>(e);
      for (int b = 0; b < 256; ++b) {
        std::string utf8;
        appendVisible(utf8, host::toUnicode(encoding, static_cast<std::uint8_t>(b)));
        VisibleByte &v = all[e][static_cast<std::size_t>(b)];
        v.length = static_cast<std::uint8_t>(utf8.size());
        for (std::size_t i = 0; i < utf8.size() && i < sizeof v.bytes; ++i)
          v.bytes[i] = utf8[i];
        v.same = utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) == b;
      }
    }
    return all;
  }();
  return tables[static_cast<std::size_t>(encoding)];
}

struct TextWriter {
  TextWriter(const std::vector<std::string> &f, const RenderOptions &o,
             host::Encoding e = host::Encoding::Windows1252)
      : fonts(f), options(o), encoding(e) {}

  const std::vector<std::string> &fonts; // by Font token index
  const RenderOptions &options;
  host::Encoding encoding;
  std::string out;
  // When set, `out` is moved on into the spool once it grows past a chunk.
  Spool *spool = nullptr;
  std::uint64_t spooled = 0; // bytes of this writer already in the spool
  char spooledLast = 0;

  bool drain(bool all = false) {
    if (spool == nullptr || out.empty() || (!all && out.size() < (std::size_t{64} << 10)))
      return true;
    spooled += out.size();
    spooledLast = out.back();
    const bool ok = spool->write(out);
    out.clear();
    return ok;
  }

  // Ends the last line unless the output is empty or ends a line or page.
  void endLine() {
    if (out.empty() && spooled == 0)
      return;
    const char last = out.empty() ? spooledLast : out.back();
    if (last != '\n' && last != '\f')
      out += '\n';
  }

  void text(const std::string &bytes) {
    const VisibleTable &table = visibleTable(encoding);
    const char *p = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
      std::size_t j = i;
      while (j < n && table[static_cast<unsigned char>(p[j])].same)
        ++j;
      out.append(p + i, j - i);
      if (j == n)
        break;
      const VisibleByte &v = table[static_cast<unsigned char>(p[j])];
      out.append(v.bytes, v.length);
      i = j + 1;
    }
  }

  void reference(const tk::Reference &ref) {
    if (ref.kind == XYW_REFERENCE_DATE)
      out += options.placeholders ? "[date]" : formatDate(ref.pagesOrFormat, options.date);
    else if (ref.kind == XYW_REFERENCE_PAGE_NUMBER || ref.kind == XYW_REFERENCE_PAGE_NUMBER_2)
      out += options.placeholders ? "[page]" : "#";
  }

  void run(const std::vector<Token> &tokens) {
    for (const Token &t : tokens)
      token(t);
  }

  void token(const Token &t) {
    {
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
          encoding = host::encodingForFont(f.index < fonts.size() ? std::string_view(fonts[f.index])
                                                                  : std::string_view());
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

// Headers, then the body, then footers, as the sections are put together.
struct TextAssembly {
  TextAssembly(const std::vector<std::string> &fonts, const RenderOptions &options)
      : body(fonts, options) {}

  TextWriter body;
  std::string headers, footers;

  void endBody() { endLine(body.out); }

  // Headers and footers start in the font the main text ended with.
  void addSub(const Section &section, TextWriter &w) {
    endLine(w.out);
    std::string &into = section.kind == Section::Kind::Header ? headers : footers;
    into += "--- " + sectionTitle(section) + " ---\n";
    into += w.out;
  }

  std::string finish() {
    if (headers.empty() && footers.empty())
      return std::move(body.out);
    std::string out;
    out.reserve(headers.size() + body.out.size() + footers.size() + 16);
    out += headers;
    out += "--- body ---\n";
    out += body.out;
    out += footers;
    return out;
  }
};

} // namespace

std::string renderText(const LoadedDocument &doc, const RenderOptions &options) {
  TextAssembly text(doc.fontNames, options);
  text.body.run(doc.main);
  text.endBody();
  for (const SubDocument &sub : doc.subs) {
    TextWriter w{doc.fontNames, options, text.body.encoding};
    w.run(sub.tokens);
    text.addSub(sub.section, w);
  }
  return text.finish();
}

namespace {

// renderText as the document is read: the body goes into one spool, the
// headers and footers (each under its title line) into two more, and the
// three are put together at the end, since headers stand before a body
// that is read first.
class TextConversion final : public Conversion {
public:
  explicit TextConversion(const RenderOptions &options)
      : options_(options), body_(fonts_.names(), options) {
    body_.spool = &bodySpool_;
  }

  bool read(const std::string &path, std::string &error,
            const std::function<void(std::uint32_t)> &progress) override {
    // A Font token's index is registered before the token is written, so
    // the table already holds its name.
    std::optional<TextWriter> sub;
    bool spoolsOk = true;
    DocumentHandlers handlers;
    handlers.beginSection = [&](const Section &s) {
      if (s.kind == Section::Kind::Main)
        return;
      Spool &into = s.kind == Section::Kind::Header ? headers_ : footers_;
      // Headers and footers start in the font the main text ended with.
      sub.emplace(fonts_.names(), options_, body_.encoding);
      sub->spool = &into;
      sub->out = "--- " + sectionTitle(s) + " ---\n";
      spoolsOk = sub->drain(true) && spoolsOk;
      sub->spooled = 0;
    };
    handlers.token = [&](const Section &s, const Token &t) {
      TextWriter &w = s.kind == Section::Kind::Main ? body_ : *sub;
      w.token(t);
      spoolsOk = w.drain() && spoolsOk;
    };
    handlers.endSection = [&](const Section &s) {
      TextWriter &w = s.kind == Section::Kind::Main ? body_ : *sub;
      w.endLine();
      spoolsOk = w.drain(true) && spoolsOk;
      if (s.kind != Section::Kind::Main)
        sub.reset();
    };
    if (progress)
      handlers.progress = [&](const Section &s, std::uint32_t percent) {
        if (s.kind == Section::Kind::Main)
          progress(percent);
      };
    if (!readDocumentFile(path, fonts_, handlers, error))
      return false;
    for (const Spool *spool : {&bodySpool_, &headers_, &footers_})
      if (!spool->ok()) {
        error = path + ": " + spool->error();
        return false;
      }
    return spoolsOk;
  }

  bool writeTo(const Sink &sink, std::string &error) override {
    bool ok = true;
    if (headers_.empty() && footers_.empty()) {
      ok = bodySpool_.copyAll(sink);
    } else {
      static const char kBody[] = "--- body ---\n";
      ok = headers_.copyAll(sink) && sink(kBody, sizeof kBody - 1) && bodySpool_.copyAll(sink) &&
           footers_.copyAll(sink);
    }
    if (!ok)
      for (const Spool *spool : {&bodySpool_, &headers_, &footers_})
        if (!spool->ok())
          error = spool->error();
    return ok;
  }

private:
  const RenderOptions &options_;
  host::FontTable fonts_;
  TextWriter body_;
  Spool bodySpool_, headers_, footers_;
};

} // namespace

std::unique_ptr<Conversion> makeTextConversion(const RenderOptions &options) {
  return std::make_unique<TextConversion>(options);
}

} // namespace xyw::cli
