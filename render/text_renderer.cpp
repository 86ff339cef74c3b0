// Plain text: paragraph ends are newlines, tabs tabs, page breaks form
// feeds; note marks show as "[1]".
#include "renderer.h"

#include <array>
#include <optional>

#include "encodings.h"
#include "failure_text.h"
#include "fields.h"
#include "note_section.h"
#include "running_sections.h"

namespace xyw::render {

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
        host::appendVisible(utf8, host::toUnicode(encoding, static_cast<std::uint8_t>(b)));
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
  TextWriter(const std::vector<std::string> &f, const RenderOptions &o, Spool &s,
             host::Encoding e = host::Encoding::Windows1252)
      : fonts(f), options(o), spool(s), encoding(e) {}

  const std::vector<std::string> &fonts; // by Font token index
  const RenderOptions &options;
  // `out` moves on into the spool once it grows past a chunk.
  Spool &spool;
  host::Encoding encoding;
  std::string out;
  std::uint64_t spooled = 0; // bytes of this writer already in the spool
  char spooledLast = 0;

  bool drain(bool all = false) {
    if (out.empty() || (!all && out.size() < options.spoolChunk))
      return true;
    spooled += out.size();
    spooledLast = out.back();
    const bool ok = spool.write(out);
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

  void token(const Token &t) {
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
      out += host::visibleUtf8(host::Encoding::Windows1252, t.as<tk::Graphic>().name);
      out += ']';
    }
  }
};

// The body goes into one spool, the headers and footers (each under its
// title line) into two more, and the three are put together at the end,
// since headers stand before a body that is read first. The main text
// goes through the note section's recogniser, so that each note's number
// stands on the line of its text.
class TextRenderer final : public Renderer, private host::NoteSectionListener {
public:
  TextRenderer(const std::vector<std::string> &fonts, const RenderOptions &options)
      : options_(options), fonts_(fonts), bodySpool_(options.spoolMemory),
        headers_(options.spoolMemory), footers_(options.spoolMemory),
        body_(fonts, options_, bodySpool_), noteSection_(*this) {}

  void beginSection(const Section &s) override {
    if (s.kind == Section::Kind::Main) {
      writer_ = &body_;
      return;
    }
    // Headers and footers start from the document's default formatting,
    // not from where the main text ended.
    sub_.emplace(fonts_, options_, s.kind == Section::Kind::Header ? headers_ : footers_,
                 defaultEncoding_);
    sub_->out = "--- " + runningTitle(s, announcements_.fromPage(s.stream)) + " ---\n";
    sub_->drain(true);
    sub_->spooled = 0;
    writer_ = &*sub_;
  }

  void tokens(std::span<const Token> tokens) override {
    for (const Token &t : tokens) {
      if (writer_ == &body_) {
        announcements_.token(t);
        // The default formatting ends with the main text's first Font.
        if (!defaultsSeen_ && t.is<tk::Font>()) {
          const std::uint32_t index = t.as<tk::Font>().index;
          defaultEncoding_ = host::encodingForFont(
              index < fonts_.size() ? std::string_view(fonts_[index]) : std::string_view());
          defaultsSeen_ = true;
        }
        noteSection_.token(t);
      } else {
        writer_->token(t);
        writer_->drain();
      }
    }
  }

  void endSection() override {
    if (writer_ == &body_)
      noteSection_.finish();
    writer_->endLine();
    writer_->drain(true);
    writer_ = nullptr;
    sub_.reset();
  }

  void cut(const std::string &cause) override {
    if (writer_ == &body_)
      noteSection_.finish();
    TextWriter *writer = writer_ != nullptr ? writer_ : &body_;
    writer->endLine();
    writer->out += host::cutLine(cause) + "\n";
    writer->drain(true);
    writer_ = nullptr;
    sub_.reset();
  }

  std::string spoolError() const override {
    for (const Spool *spool : {&bodySpool_, &headers_, &footers_})
      if (!spool->ok())
        return spool->error();
    return {};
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
      error = spoolError();
    return ok;
  }

private:
  // What the recogniser hands on.
  void token(const Token &t) override {
    body_.token(t);
    body_.drain();
  }

  void beginNotes() override {
    body_.endLine();
    body_.out += "\n" + std::string(20, '-') + "\n";
  }

  void beginNote(std::uint32_t number, std::span<const Token> format) override {
    for (const Token &t : format)
      body_.token(t);
    body_.out += std::to_string(number) + ". ";
  }

  void endNote() override { body_.endLine(); }

  const RenderOptions options_;
  const std::vector<std::string> &fonts_;
  Spool bodySpool_, headers_, footers_;
  TextWriter body_;
  host::NoteSectionRecogniser noteSection_;
  Announcements announcements_;
  host::Encoding defaultEncoding_ = host::Encoding::Windows1252;
  bool defaultsSeen_ = false;
  std::optional<TextWriter> sub_;
  TextWriter *writer_ = nullptr; // of the open section
};

} // namespace

std::unique_ptr<Renderer> makeTextRenderer(const std::vector<std::string> &fonts,
                                           const RenderOptions &options) {
  return std::make_unique<TextRenderer>(fonts, options);
}

} // namespace xyw::render
