// One standalone HTML5 page per document. Everything taken from the
// document is escaped for where it lands: text and names as HTML, font
// names as CSS strings, graphic names as a single relative file name.
//
// The main text's output goes into a spool as its tokens come, through
// the note section's recogniser; a note mark's link, which depends on
// whether its note turns up, is logged and written when the spool is
// copied out. Headers and footers go into spools of their own, one each,
// and are copied onto every page they stand on as the main text is copied
// out (running_sections.h says which); the page's head, which needs the
// first page layout and the body's font, is written last of all but comes
// first.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "encodings.h"
#include "fields.h"
#include "html_markup.h"
#include "html_note_links.h"
#include "html_page.h"
#include "html_writer.h"
#include "note_section.h"
#include "renderer.h"
#include "running_sections.h"

namespace xyw::render {

namespace {

using host::Token;
namespace tk = host::token;

// Whether a Font token sets the body's font: the first one of a text font.
bool baseFont(const std::vector<std::string> &fonts, const Token &t, Inline &base) {
  if (!t.is<tk::Font>())
    return false;
  const auto &f = t.as<tk::Font>();
  if (f.index == kNoFont ||
      host::encodingForFont(f.index < fonts.size()
                                ? std::string_view(fonts[f.index])
                                : std::string_view()) != host::Encoding::Windows1252)
    return false;
  base.font = f.index;
  base.size = f.size > 0 ? f.size : 10;
  return true;
}

Inline defaultBase() {
  Inline base;
  base.size = 10;
  return base;
}

class HtmlRenderer final : public Renderer, private host::NoteSectionListener {
public:
  HtmlRenderer(const std::vector<std::string> &fonts, const RenderOptions &options)
      : options_(options), fonts_(fonts), main_(options.spoolMemory), marks_(options.spoolMemory),
        body_(fonts, options_, main_, marks_), noteSection_(*this) {}

  void beginSection(const Section &s) override {
    section_ = s;
    open_ = true;
    if (s.kind == Section::Kind::Main)
      return;
    auto &spool = runningSpools_[s.stream];
    spool = std::make_unique<Spool>(options_.spoolMemory);
    spool->write(runningOpen(s, announcements_.fromPage(s.stream)));
    running_.emplace(body_.runningWriter(*spool));
  }

  void tokens(std::span<const Token> tokens) override {
    if (section_.kind != Section::Kind::Main) {
      for (const Token &t : tokens) {
        running_->token(t);
        running_->drain();
      }
      return;
    }
    for (const Token &t : tokens)
      mainToken(t);
  }

  void endSection() override {
    open_ = false;
    if (section_.kind == Section::Kind::Main) {
      finishMain();
      return;
    }
    running_->finish();
    running_->write(runningClose(section_));
    running_->drain(true);
    running_.reset();
  }

  void cut(const std::string &cause) override {
    const std::string note = "<p class=\"xyw-cut\" role=\"note\">The document could not be read "
                             "past this point: " +
                             htmlEscape(cause) + "</p>\n";
    if (open_ && section_.kind != Section::Kind::Main) {
      running_->finish();
      running_->write(note.c_str());
      running_->write(runningClose(section_));
      running_->drain(true);
      running_.reset();
    } else if (open_) {
      if (!baseKnown_)
        settleBase();
      noteSection_.finish();
      body_.finish();
      body_.write(note.c_str());
      if (noteSection_.inNotes())
        body_.endNotes();
      body_.drain(true);
    } else {
      // Between sections: after the main text.
      body_.write(note.c_str());
      body_.drain(true);
    }
    open_ = false;
  }

  std::vector<std::string> warnings() const override {
    std::vector<std::string> out;
    std::string page;
    usablePage(body_.layout(), &page);
    if (!page.empty())
      out.push_back(page);
    out.insert(out.end(), body_.warnings().begin(), body_.warnings().end());
    const std::uint32_t shown = runningPages();
    if (shown < body_.pages())
      out.push_back("headers and footers are shown on the first " + std::to_string(shown) + " of " +
                    std::to_string(body_.pages()) +
                    " pages only: on every page they would make the page too large");
    return out;
  }

  std::string spoolError() const override {
    for (const Spool *spool : {&main_, &marks_.records()})
      if (!spool->ok())
        return spool->error();
    for (const auto &[stream, spool] : runningSpools_)
      if (!spool->ok())
        return spool->error();
    return {};
  }

  bool writeTo(const Sink &sink, std::string &error) override {
    const std::string head = pageHead(options_.title, body_.layout(), body_.base(), fonts_);
    const std::uint32_t shown = runningPages();
    const auto running = [&](bool header, std::uint32_t page) {
      if (page > shown)
        return true;
      const auto it = runningSpools_.find(header ? announcements_.headerOf(page)
                                                 : announcements_.footerOf(page));
      return it == runningSpools_.end() || copyRunning(*it->second, page, sink);
    };
    const std::uint32_t pages = body_.pages();
    const auto boundary = [&](std::uint32_t page, const Sink &to) {
      if (page > pages)
        return true;
      const std::string pageBreak =
          "<div class=\"page-break\" id=\"page-" + std::to_string(page) + "\"></div>\n";
      return running(false, page - 1) && to(pageBreak.data(), pageBreak.size()) &&
             running(true, page);
    };
    const bool ok = sink(head.data(), head.size()) && sink(kMainOpen, sizeof kMainOpen - 1) &&
                    running(true, 1) && marks_.copyWithLinks(main_, noteNumbers_, sink, boundary) &&
                    running(false, pages) && sink(kMainClose, sizeof kMainClose - 1) &&
                    sink(kPageClose, sizeof kPageClose - 1);
    if (!ok)
      error = spoolError();
    return ok;
  }

private:
  // The reader writes the body's font among its first few tokens; should
  // it not come within this many, the default stands.
  static constexpr std::size_t kBaseLookahead = 64;
  // The most bytes of headers and footers copied onto the pages: a long
  // header on many thousand pages would make a page no browser opens.
  static constexpr std::uint64_t kRunningBudget = std::uint64_t{32} << 20;

  // A header's or footer's output onto page `page`, its page numbers put
  // in (a mark and a format digit each, which a chunk may cut apart).
  static bool copyRunning(Spool &spool, std::uint32_t page, const Sink &sink) {
    bool marked = false; // the chunk before ended on the mark
    std::string out;
    const bool copied = spool.copyAll([&](const char *data, std::size_t size) {
      out.clear();
      for (std::size_t i = 0; i < size; ++i) {
        if (marked) {
          out += formatPageNumber(static_cast<std::uint32_t>(data[i] - '0'), page);
          marked = false;
        } else if (data[i] == kPageNumberMark) {
          marked = true;
        } else {
          out += data[i];
        }
      }
      return sink(out.data(), out.size());
    });
    return copied;
  }

  // How many pages, from the first, get their headers and footers.
  std::uint32_t runningPages() const {
    std::uint64_t spent = 0;
    const auto size = [&](std::uint32_t stream) -> std::uint64_t {
      const auto it = runningSpools_.find(stream);
      return it == runningSpools_.end() ? 0 : it->second->size();
    };
    for (std::uint32_t page = 1; page <= body_.pages(); ++page) {
      spent += size(announcements_.headerOf(page)) + size(announcements_.footerOf(page));
      if (spent > kRunningBudget)
        return page - 1;
    }
    return body_.pages();
  }

  void mainToken(const Token &t) {
    announcements_.token(t);
    if (baseKnown_) {
      noteSection_.token(t);
      return;
    }
    lookahead_.push_back(t);
    if (baseFont(fonts_, t, base_) || lookahead_.size() >= kBaseLookahead)
      settleBase();
  }

  void settleBase() {
    baseKnown_ = true;
    body_.setBase(base_);
    std::vector<Token> held = std::move(lookahead_);
    lookahead_.clear();
    for (const Token &t : held)
      noteSection_.token(t);
  }

  void finishMain() {
    if (!baseKnown_)
      settleBase();
    noteSection_.finish();
    if (noteSection_.inNotes())
      body_.endNotes();
    else
      body_.finish();
    body_.drain(true);
  }

  // What the recogniser hands on.
  void token(const Token &t) override {
    body_.token(t);
    body_.drain();
  }

  void beginNotes() override { body_.beginNotes(); }

  void beginNote(std::uint32_t number, std::span<const Token> format) override {
    for (const Token &t : format)
      body_.token(t);
    noteNumbers_.insert(number);
    body_.beginNote(number, marks_.seen(number));
    body_.drain();
  }

  void endNote() override { body_.endNote(); }

  const RenderOptions options_;
  const std::vector<std::string> &fonts_;
  Spool main_;
  std::map<std::uint32_t, std::unique_ptr<Spool>> runningSpools_; // by stream number
  MarkLog marks_;
  HtmlWriter body_;
  host::NoteSectionRecogniser noteSection_;
  NumberSet noteNumbers_; // of the notes in the note section
  Announcements announcements_;
  Section section_;
  bool open_ = false;                 // section_ has begun and not ended
  std::optional<HtmlWriter> running_; // of the open header or footer

  bool baseKnown_ = false;
  Inline base_ = defaultBase();
  std::vector<Token> lookahead_;
};

} // namespace

std::unique_ptr<Renderer> makeHtmlRenderer(const std::vector<std::string> &fonts,
                                           const RenderOptions &options) {
  return std::make_unique<HtmlRenderer>(fonts, options);
}

} // namespace xyw::render
