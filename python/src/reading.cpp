// The tokens of a document: one at a time as it is read (tokens()), or the
// whole document in its parts (read()).
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "failures.h"
#include "functions.h"
#include "note_section.h"
#include "objects.h"
#include "running_sections.h"
#include "source.h"
#include "source_reading.h"

namespace xyw::python {

namespace {

// A token as the reading gave it, with the encoding of its text.
struct Item {
  host::Token token;
  // Worked out while the token is read, because the font in use may have changed by the time the
  // Python object is made.
  host::Encoding encoding;
};

// How far opening a file got; run without the GIL.
struct Opening {
  bool ok = false;
  std::optional<host::ContentCheck> notDocument;
};

Opening open(host::FileSource &source, const std::string &path, bool check) {
  Opening r;
  r.ok = openSource(source, path, check, r.notDocument);
  return r;
}

// The exception of an opening that did not succeed (with the GIL).
py::object openingError(const Opening &r, const host::FileSource &source, const std::string &path,
                        const py::object &given) {
  if (r.notDocument)
    return notADocumentObject(*r.notDocument, path, given);
  return failureObject(source.failure(), path, given);
}

py::list objects(const std::vector<Item> &items, const py::object &section,
                 const host::FontTable &fonts) {
  py::list list;
  for (const Item &item : items)
    list.append(tokenObject(item.token, section, item.encoding, fonts));
  return list;
}

// The iterator of tokens(): each __next__ hands on a token read before, or
// makes fill calls (without the GIL) until one comes. A failure is raised
// after the tokens read before it; the iterator then ends.
class TokenStream {
public:
  TokenStream(std::string path, py::object given)
      : path_(std::move(path)), given_(std::move(given)),
        source_(std::make_unique<host::FileSource>()) {}

  void open(bool check) {
    Opening r;
    {
      py::gil_scoped_release released;
      r = python::open(*source_, path_, check);
    }
    if (!r.ok) {
      // The exception is made before close(), which destroys the source that openingError() asks
      // for the failure.
      const py::object error = openingError(r, *source_, path_, given_);
      close();
      raise(error);
    }
    host::DocumentHandlers handlers;
    // The handlers run inside step(), without the GIL, so they touch only C++ state: encodings_,
    // fonts_ and pending_. They hold this, so the stream must stay at one address once it is open.
    handlers.beginSection = [this](const host::Section &s) { encodings_.beginSection(s); };
    handlers.token = [this](const host::Section &s, const host::Token &t) {
      pending_.push_back({s, {t, encodings_.token(t, fonts_)}});
    };
    file_ = std::make_unique<host::SourceReading>(*source_, fonts_, std::move(handlers));
  }

  py::object next() {
    // The flag is read and set only with the GIL held and so needs no lock of its own; it turns
    // away a second thread that arrives while step() runs with the GIL released.
    if (busy_)
      throw py::value_error("this token iterator is already being read in another thread");
    for (;;) {
      if (!pending_.empty()) {
        const auto &[section, item] = pending_.front();
        // Successive tokens of one section share one Python Section; a new one is made only when
        // the kind or the stream changes.
        if (!sectionObject_ || section.kind != section_.kind || section.stream != section_.stream) {
          section_ = section;
          sectionObject_ = sectionObject(section);
        }
        py::object token = tokenObject(item.token, *sectionObject_, item.encoding, fonts_);
        // section and item refer into the front entry, so it is removed only after the object is
        // built.
        pending_.pop_front();
        return token;
      }
      if (error_) {
        // Taken out before it is raised, so the failure comes once; the following call finds file_
        // null and ends the iteration.
        const py::object error = std::move(*error_);
        error_.reset();
        raise(error);
      }
      if (file_ == nullptr)
        throw py::stop_iteration();
      bool more = false;
      busy_ = true;
      {
        py::gil_scoped_release released;
        more = file_->step();
      }
      busy_ = false;
      if (!more) {
        // The failure is made into an object before close() destroys the reading that holds it;
        // the next turn of the loop raises it from error_.
        if (file_->failure().failed())
          error_ = failureObject(file_->failure(), path_, given_);
        close();
      }
    }
  }

  // Ends the reading: the file closed, its copy gone, no more tokens.
  void close() {
    if (busy_)
      throw py::value_error("this token iterator is being read in another thread");
    // The reading was built on *source_, so it goes first. A second close() finds both pointers
    // null and does no harm.
    file_.reset();
    source_.reset();
    pending_.clear();
  }

private:
  std::string path_;
  py::object given_;
  host::FontTable fonts_;
  std::unique_ptr<host::FileSource> source_;
  std::unique_ptr<host::SourceReading> file_;
  TextEncodings encodings_;
  std::deque<std::pair<host::Section, Item>> pending_;
  std::optional<py::object> error_;
  host::Section section_;
  std::optional<py::object> sectionObject_;
  bool busy_ = false;
};

// The whole document, taken apart as the renderers take it: the main text
// goes through the note section's recogniser.
struct Parts final : host::NoteSectionListener {
  struct Note {
    std::uint32_t number = 0;
    std::vector<Item> format, tokens;
  };
  struct Sub {
    host::Section section;
    std::vector<Item> tokens;
  };

  explicit Parts(const host::FontTable &f) : fonts(f) {}

  void beginSection(const host::Section &s) {
    encodings.beginSection(s);
    if (s.kind != host::Section::Kind::Main)
      subs.push_back({s, {}});
  }
  void take(const host::Section &s, const host::Token &t) {
    if (s.kind != host::Section::Kind::Main) {
      // back() is the section being read, because beginSection() has pushed its entry; without
      // that call the list could be empty.
      subs.back().tokens.push_back({t, encodings.token(t, fonts)});
      return;
    }
    // The announcements get each main token directly, while the recogniser answers through token()
    // and beginNote(), which do the storing.
    announcements.token(t);
    recogniser.token(t);
  }
  void endSection(const host::Section &s) {
    if (s.kind == host::Section::Kind::Main)
      recogniser.finish();
  }

  // What the recogniser hands on.
  void token(const host::Token &t) override {
    (notes.empty() ? main : notes.back().tokens).push_back({t, encodings.token(t, fonts)});
  }
  void beginNotes() override {}
  void beginNote(std::uint32_t number, std::span<const host::Token> format) override {
    // From here on token() stores into this note. As endNote() does nothing, tokens handed on
    // after it still go to the last note begun, not back to main.
    notes.push_back({number, {}, {}});
    // The format tokens pass through encodings as well, so a Font among them decides the encoding
    // in which the note's text starts.
    for (const host::Token &t : format)
      notes.back().format.push_back({t, encodings.token(t, fonts)});
  }
  void endNote() override {}

  const host::FontTable &fonts;
  TextEncodings encodings;
  host::NoteSectionRecogniser recogniser{*this};
  render::Announcements announcements;
  std::vector<Item> main;
  std::vector<Note> notes;
  std::vector<Sub> subs;
};

py::tuple readDocument(const std::string &path, const py::object &given, bool check) {
  // Declared before parts, which keeps only a reference to it and so must not outlive it.
  host::FontTable fonts;
  Parts parts(fonts);
  host::DocumentHandlers handlers;
  handlers.beginSection = [&](const host::Section &s) { parts.beginSection(s); };
  handlers.token = [&](const host::Section &s, const host::Token &t) { parts.take(s, t); };
  handlers.endSection = [&](const host::StreamReading &r) {
    if (r.ok)
      parts.endSection(r.section);
  };
  host::FileSource source;
  Opening opening;
  host::DocumentFailure failure;
  {
    // The handlers run within this block and fill C++ containers only; Python objects are made
    // after it, once the GIL is held again.
    py::gil_scoped_release released;
    opening = open(source, path, check);
    if (opening.ok)
      host::readSource(source, fonts, handlers, failure);
  }
  if (!opening.ok)
    raise(openingError(opening, source, path, given));
  if (failure.failed())
    raise(failureObject(failure, path, given));

  // Reached only when the reading did not fail, so a caller gets the whole document or an
  // exception. Font tokens are named from the table as it stands at the end of the reading.
  const py::object mainSection = sectionObject(host::Section{});
  py::list notes;
  for (const Parts::Note &note : parts.notes)
    notes.append(py::make_tuple(note.number, objects(note.format, mainSection, fonts),
                                objects(note.tokens, mainSection, fonts)));
  py::list subs;
  for (const Parts::Sub &sub : parts.subs) {
    const py::object section = sectionObject(sub.section);
    // Asked only now, when the announcements have been given the main text, so it does not matter
    // where in the document the section stood.
    const std::optional<std::uint32_t> from = parts.announcements.fromPage(sub.section.stream);
    subs.append(py::make_tuple(section, objects(sub.tokens, section, fonts),
                               from ? py::object(py::int_(*from)) : py::object(py::none())));
  }
  py::list names;
  for (const std::string &name : fonts.names())
    names.append(py::str(host::decodeToUtf8(host::Encoding::Windows1252, name)));
  return py::make_tuple(objects(parts.main, mainSection, fonts), notes, subs, names);
}

} // namespace

void defineReading(py::module_ &m) {
  py::class_<TokenStream>(m, "TokenStream",
                          "The tokens of a document as it is read (see xywreader.tokens).")
      .def(
          "__iter__", [](TokenStream &s) -> TokenStream & { return s; },
          py::return_value_policy::reference_internal)
      .def("__next__", &TokenStream::next)
      .def("close", &TokenStream::close, "Stops reading: the file is closed, no more tokens.")
      .def(
          "__enter__", [](TokenStream &s) -> TokenStream & { return s; },
          py::return_value_policy::reference_internal)
      .def("__exit__", [](TokenStream &s, py::args) { s.close(); });
  m.def("tokens", [](const std::string &path, py::object given, bool check) {
    auto stream = std::make_unique<TokenStream>(path, std::move(given));
    // A file that cannot be opened raises here, in tokens() itself, not at the first __next__.
    // Returning the unique_ptr hands the stream to Python without moving the object its handlers
    // point to.
    stream->open(check);
    return stream;
  });
  m.def("read", &readDocument);
}

} // namespace xyw::python
