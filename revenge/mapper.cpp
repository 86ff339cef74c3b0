#include "mapper.h"

#include <cstdio>
#include <map>
#include <optional>

#include "failure_text.h"
#include "formatting.h"
#include "listener.h"
#include "notes.h"
#include "properties.h"
#include "running_pages.h"

namespace xyw::revenge::detail {

namespace {

namespace tk = host::token;
using host::Token;
using librevenge::RVNGPropertyList;

struct PageSetup {
  tk::PageLayout layout;
  host::RunningStreams running;
  bool operator==(const PageSetup &) const = default;
};

// A run of pages that share their setup: one page span.
struct Span {
  std::size_t begin = 0; // first body token
  int pages = 1;
  PageSetup setup;
};

// Tells what puts something on the page. The first such token fixes a page's layout in plan, and a
// body without one gets an empty paragraph in run.
bool isContent(const Token &t) {
  if (t.is<tk::Reference>())
    return !t.as<tk::Reference>().isStream();
  return t.is<tk::Text>() || t.is<tk::Tab>() || t.is<tk::ParaEnd>() || t.is<tk::Graphic>();
}

// Content that fixes its page's layout: an empty paragraph does not, so
// that page commands on a line of their own before the text still set the
// page the text is on.
bool fixesLayout(const Token &t) { return isContent(t) && !t.is<tk::ParaEnd>(); }

bool startsColumns(const tk::Columns &c) { return !c.end && !c.measures.empty(); }
bool startsTable(const tk::Table &t) {
  return t.form == tk::Table::Form::Definition && !t.widths.empty();
}

class Mapper {
public:
  Mapper(const Collected &doc, librevenge::RVNGTextInterface &out, const ParseOptions &options)
      : doc_(doc), listener_(out, doc.fontNames), options_(options) {
    if (options.date)
      date_ = CalendarDate{options.date->year, options.date->month, options.date->day};
  }

  std::vector<std::string> takeWarnings() { return std::move(warnings_); }

  void run() {
    notes_ = findNotes(doc_.main);
    plan();
    RVNGPropertyList meta;
    if (!options_.title.empty())
      meta.insert("dc:title", options_.title.c_str());
    listener_.startDocument(meta);

    State body{Formatting{}, Where::Body};
    std::size_t span = 0;
    openSpan(span);
    bool content = false;
    for (std::size_t i = 0; i < notes_.bodyEnd; ++i) {
      const Token &t = doc_.main[i];
      content = content || isContent(t);
      if (t.is<tk::PageBreak>()) {
        endMark(body);
        if (span + 1 < spans_.size() && spans_[span + 1].begin == i + 1) {
          // Columns go on across the new page span, from its first column.
          const bool columns = listener_.sectionOpen();
          openSpan(++span);
          if (columns)
            listener_.openSection(section_);
          column_ = 0;
        } else if (!listener_.tableOpen())
          listener_.breakBefore(Break::Page);
        continue;
      }
      emit(body, t);
    }
    endMark(body);
    if (!doc_.cut.empty()) {
      markCut(body);
      content = true;
    }
    if (!content)
      listener_.endParagraph(body.format.paragraph, body.format.characters);
    listener_.endDocument();
  }

private:
  enum class Where { Body, Note, Running };

  struct State {
    State(const Formatting &f, Where w) : format(f), where(w) {}
    Formatting format;
    Where where;
    bool inMark = false;
    std::string mark;
  };

  // Pages, their setups, and the spans they make; the formatting at each
  // note and at the end of the main text.
  void plan() {
    Formatting format;
    host::RunningStreams running;
    host::PageBreaks breaks;
    // A page's headers and footers are the ones in force at its end: one
    // given on page 3 shows from page 3 on, and never on the pages before.
    struct Page {
      std::size_t begin = 0;
      std::optional<tk::PageLayout> layout;
      PageSetup setup;
    };
    std::vector<Page> pages(1);
    const auto closePage = [&] {
      Page &p = pages.back();
      p.setup.layout = p.layout ? *p.layout : format.layout;
      p.setup.running = running;
    };
    for (std::size_t i = 0; i < notes_.bodyEnd; ++i) {
      const Token &t = doc_.main[i];
      applyFormatting(format, t, doc_.fontNames);
      if (t.is<tk::Reference>() && t.as<tk::Reference>().isStream())
        running.set(t.as<tk::Reference>());
      if (fixesLayout(t) && !pages.back().layout)
        pages.back().layout = format.layout;
      if (breaks.startsPage(t)) {
        closePage();
        pages.push_back(Page{i + 1, std::nullopt, {}});
      }
    }
    closePage();
    for (const Page &p : pages) {
      for (int side = 0; side < 2; ++side)
        sided_ = sided_ || p.setup.running.headers[side] != 0 || p.setup.running.footers[side] != 0;
      if (spans_.empty() || !(p.setup == spans_.back().setup))
        spans_.push_back(Span{p.begin, 1, p.setup});
      else
        ++spans_.back().pages;
    }

    // The formatting each note starts from, and what headers and footers
    // start from: the main text's at its end. The notes stand after the
    // body, whose formatting at its end `format` holds.
    Formatting all = format;
    std::map<std::size_t, std::uint32_t> noteAt;
    for (const auto &[number, note] : notes_.notes)
      noteAt[note.format] = number;
    for (std::size_t i = notes_.bodyEnd; i < doc_.main.size(); ++i) {
      if (auto it = noteAt.find(i); it != noteAt.end())
        noteStart_[it->second] = all;
      applyFormatting(all, doc_.main[i], doc_.fontNames);
    }
    final_ = all;
  }

  void openSpan(std::size_t index) {
    const Span &span = spans_[index];
    listener_.openPageSpan(pageSpanProperties(span.setup.layout, span.pages),
                           span.setup.layout.width, pageTextWidth(span.setup.layout));
    // An odd or even one alone has an empty one for the other pages: the
    // interface's "odd" one stands for every page unless an "even" one is
    // there, and a word processor shows the "even" one only beside an
    // "odd" one that holds a paragraph. Once any page tells odd from even
    // pages, every span does (an all-pages one given twice): a DOCX has
    // that setting for the whole document, and an even page of a section
    // that has no even header shows none.
    const host::RunningStreams &running = span.setup.running;
    const auto emitSet = [&](bool header) {
      const std::uint32_t *set = header ? running.headers : running.footers;
      if (set[0] == 0 && set[1] == 0 && set[2] == 0)
        return;
      if (set[0] == 0 && set[1] == 0 && !sided_) {
        emitRunning(header, "all", set[2]);
        return;
      }
      emitRunning(header, "odd", running.shown(header, true));
      emitRunning(header, "even", running.shown(header, false));
    };
    emitSet(true);
    emitSet(false);
  }

  // The paragraph that ends a document read only in part: at the body's
  // end, outside any table or columns, in bold, saying why.
  void markCut(State &body) {
    listener_.closeTable();
    listener_.closeSection();
    listener_.breakBefore(Break::None); // ends the paragraph open, if any
    ParagraphFormat p = body.format.paragraph;
    p.alignment = 0;
    CharacterFormat c = body.format.characters;
    c.bold = true;
    c.italic = c.underline = c.doubleUnderline = c.superscript = false;
    listener_.insertText(host::cutLine(doc_.cut), p, c);
    listener_.endParagraph(p, c);
  }

  // The header or footer of this stream number (none for 0, an empty one).
  void emitRunning(bool header, const char *occurrence, std::uint32_t stream) {
    listener_.openHeader(header, occurrence);
    State state{final_, Where::Running};
    for (const SubText &sub : doc_.subs) {
      if (stream == 0 || sub.section.stream != stream)
        continue;
      for (const Token &t : sub.tokens)
        emit(state, t);
      endMark(state);
      break;
    }
    listener_.closeHeader(state.format.paragraph, state.format.characters);
  }

  void emit(State &s, const Token &t) {
    if (s.inMark && !t.is<tk::Text>() && !t.is<tk::Attribute>())
      endMark(s);
    ParagraphFormat &p = s.format.paragraph;
    CharacterFormat &c = s.format.characters;
    if (t.is<tk::Text>()) {
      if (s.inMark)
        s.mark += t.as<tk::Text>().bytes;
      else
        listener_.insertText(host::visibleUtf8(s.format.encoding, t.as<tk::Text>().bytes), p, c);
    } else if (t.is<tk::Tab>()) {
      listener_.insertTab(p, c);
    } else if (t.is<tk::ParaEnd>()) {
      listener_.endParagraph(p, c);
    } else if (t.is<tk::PageBreak>()) {
      if (s.where == Where::Body && !listener_.tableOpen())
        listener_.breakBefore(Break::Page);
    } else if (t.is<tk::Attribute>() && t.as<tk::Attribute>().bit() == 0x10) {
      if (t.as<tk::Attribute>().on()) {
        endMark(s);
        s.inMark = true;
      } else {
        endMark(s);
      }
    } else if (applyFormatting(s.format, t, doc_.fontNames)) {
      // formatting in force from the next text on
    } else if (t.is<tk::Columns>()) {
      if (s.where != Where::Body)
        return;
      if (startsColumns(t.as<tk::Columns>())) {
        section_ = sectionProperties(t.as<tk::Columns>());
        columnCount_ = t.as<tk::Columns>().measures.size();
        column_ = 0;
        listener_.openSection(section_);
      } else {
        listener_.closeSection();
      }
    } else if (t.is<tk::ColumnBreak>()) {
      if (listener_.tableOpen())
        listener_.nextCell();
      else if (s.where == Where::Body && listener_.sectionOpen() && ++column_ >= columnCount_) {
        // Past the last column: a new row of columns below, from the first
        // (a column break there would go on to the next page).
        listener_.closeSection();
        listener_.openSection(section_);
        column_ = 0;
      } else if (s.where == Where::Body)
        listener_.breakBefore(listener_.sectionOpen() ? Break::Column : Break::None);
    } else if (t.is<tk::Table>()) {
      const auto &table = t.as<tk::Table>();
      if (table.form == tk::Table::Form::Break)
        listener_.nextCell();
      else if (startsTable(table))
        openTable(table);
      else
        listener_.closeTable();
    } else if (t.is<tk::Reference>()) {
      const auto &ref = t.as<tk::Reference>();
      if (ref.kind == XYW_REFERENCE_PAGE_NUMBER || ref.kind == XYW_REFERENCE_PAGE_NUMBER_2)
        listener_.insertField(pageNumberField(ref.pagesOrFormat), p, c);
      else if (ref.kind == XYW_REFERENCE_DATE && date_ &&
               (options_.datesAsText || s.where == Where::Running))
        // A field's date format does not reach the page styles that hold
        // headers and footers: a fixed date is written as its text there.
        listener_.insertText(host::formatDate(ref.pagesOrFormat, *date_), p, c);
      else if (ref.kind == XYW_REFERENCE_DATE)
        listener_.insertField(dateField(ref.pagesOrFormat, date_), p, c);
    } else if (t.is<tk::Graphic>()) {
      graphic(s, t.as<tk::Graphic>());
    }
  }

  void openTable(const tk::Table &table) {
    const host::TableColumns columns = listener_.openTable(table);
    ++tables_;
    if (!columns.scaled)
      return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "table %d: its columns take %.2f in, more than the %.2f in of the text; "
                  "they are narrowed to fit",
                  tables_, inches(columns.asked), inches(listener_.textWidth()));
    warnings_.emplace_back(line);
  }

  void graphic(State &s, const tk::Graphic &g) {
    const std::string name = host::visibleUtf8(host::Encoding::Windows1252, g.name);
    Graphic file;
    if (options_.graphics && options_.graphics(name, file) && !file.data.empty()) {
      RVNGPropertyList image;
      image.insert("librevenge:mime-type", file.mimeType.c_str());
      image.insert("office:binary-data",
                   librevenge::RVNGBinaryData(file.data.data(), file.data.size()));
      listener_.insertFrame(frameProperties(g), &image, name, s.format.paragraph,
                            s.format.characters);
    } else {
      listener_.insertFrame(frameProperties(g), nullptr, name, s.format.paragraph,
                            s.format.characters);
    }
  }

  // A mark ends: the note's text as a footnote, when the note is there and
  // not yet placed; otherwise the mark as a raised number.
  void endMark(State &s) {
    if (!s.inMark)
      return;
    s.inMark = false;
    const std::string mark = std::move(s.mark);
    s.mark.clear();
    std::uint32_t number = 0;
    bool numeric = !mark.empty() && mark.size() <= 9;
    for (char ch : mark) {
      numeric = numeric && ch >= '0' && ch <= '9';
      number = numeric ? number * 10 + static_cast<std::uint32_t>(ch - '0') : 0;
    }
    const auto note = notes_.notes.find(number);
    if (s.where == Where::Body && numeric && note != notes_.notes.end() &&
        placed_.insert_or_assign(number, true).second) {
      listener_.openFootnote(static_cast<int>(number), s.format.paragraph, s.format.characters);
      State inner{noteStart_[number], Where::Note};
      for (std::size_t i = note->second.format; i < note->second.format + 5; ++i)
        applyFormatting(inner.format, doc_.main[i], doc_.fontNames);
      for (std::size_t i = note->second.body; i < note->second.end; ++i)
        emit(inner, doc_.main[i]);
      endMark(inner);
      listener_.closeFootnote();
      return;
    }
    CharacterFormat raised = s.format.characters;
    raised.superscript = true;
    listener_.insertText(host::visibleUtf8(host::Encoding::Windows1252, mark), s.format.paragraph,
                         raised);
  }

  const Collected &doc_;
  Listener listener_;
  const ParseOptions &options_;
  std::optional<CalendarDate> date_;
  NoteLayout notes_;
  std::vector<Span> spans_;
  std::map<std::uint32_t, Formatting> noteStart_;
  std::map<std::uint32_t, bool> placed_;
  Formatting final_;
  librevenge::RVNGPropertyList section_; // of the columns open
  std::size_t columnCount_ = 0, column_ = 0;
  bool sided_ = false; // some page has an odd or an even header or footer
  int tables_ = 0;
  std::vector<std::string> warnings_;
};

} // namespace

std::vector<std::string> mapDocument(const Collected &document, librevenge::RVNGTextInterface &out,
                                     const ParseOptions &options) {
  Mapper mapper(document, out, options);
  mapper.run();
  return mapper.takeWarnings();
}

} // namespace xyw::revenge::detail
