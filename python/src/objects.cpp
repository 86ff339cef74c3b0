/*
 * Turns decoded tokens and sections into instances of the package's Python classes. bind() must
 * come first, since sections and tokens are made through classes(), which throws until then.
 * tokenObject() visits the token's variant with Fields for the positional arguments and picks the
 * class by the variant's index, so the order of the alternatives has to agree with that of the
 * classes. Text is decoded in the encoding the caller passes, which TextEncodings finds by
 * following the Font tokens in reading order.
 */
#include "objects.h"

#include <cstdio>
#include <memory>
#include <variant>

#include "token_layout.h"

namespace xyw::python {

namespace {

namespace tk = host::token;
namespace layout = host::layout;
using namespace pybind11::literals;

// Kept for the life of the process: the classes outlive every reading, and
// Python objects held in a static would be released after the interpreter.
Classes *bound = nullptr;

// A coded value by its name, or the number when it has none.
py::object named(std::span<const layout::Name> names, std::uint32_t value) {
  if (const char *name = layout::nameOf(names, value))
    return py::str(name);
  return py::int_(value);
}

py::str decoded(host::Encoding encoding, const std::string &bytes) {
  return py::str(host::decodeToUtf8(encoding, bytes));
}

template <typename List> py::tuple tupleOf(const List &values) {
  py::tuple t(std::size(values));
  std::size_t i = 0;
  for (const auto &v : values)
    t[i++] = py::int_(v);
  return t;
}

// The positional fields of each token class, in the order they are declared.
struct Fields {
  host::Encoding encoding;
  const host::FontTable &fonts;

  py::tuple operator()(const tk::Text &t) const {
    // The raw bytes go along with the decoded text, so that a user can decode them again in
    // another encoding.
    return py::make_tuple(decoded(encoding, t.bytes), py::bytes(t.bytes));
  }
  py::tuple operator()(const tk::ParaIndent &t) const {
    return py::make_tuple(t.left, t.right, t.firstLine, named(layout::kAlignments, t.alignment));
  }
  py::tuple operator()(const tk::TabStops &t) const {
    py::tuple stops(t.stops.size());
    for (std::size_t i = 0; i < t.stops.size(); ++i)
      stops[i] = classes().tabStop(named(layout::kTabKinds, t.stops[i].kind), t.stops[i].position);
    return py::make_tuple(stops);
  }
  py::tuple operator()(const tk::Tab &t) const { return py::make_tuple(t.pad); }
  py::tuple operator()(const tk::Attribute &t) const {
    return py::make_tuple(t.code, named(layout::kAttributes, t.bit()), t.on());
  }
  py::tuple operator()(const tk::ParaSpacing &t) const {
    return py::make_tuple(t.reserved, t.spacing);
  }
  py::tuple operator()(const tk::Columns &t) const {
    // The end of columns passes this one field only, so the Python class has to do without the
    // others; a Table that is not a Definition is cut short in the same way.
    if (t.end)
      return py::make_tuple(true);
    return py::make_tuple(false, tupleOf(t.measures), t.firstHalfGutter, t.etSpacing,
                          t.secondHalfGutter, t.eeSpacing, t.lead, t.tableFlag);
  }
  py::tuple operator()(const tk::Table &t) const {
    const py::object form = named(layout::kTableForms, static_cast<std::uint32_t>(t.form));
    if (t.form != tk::Table::Form::Definition)
      return py::make_tuple(form);
    return py::make_tuple(form, t.flags, tupleOf(t.widths), t.gutter);
  }
  py::tuple operator()(const tk::ColumnBreak &) const { return py::tuple(); }
  py::tuple operator()(const tk::Reference &t) const {
    const py::object kind = named(layout::kReferenceKinds, t.kind);
    // A stream reference fills the second and third fields and stops there; another kind sets
    // those two to None and fills the fourth and fifth.
    if (t.isStream())
      return py::make_tuple(kind, named(layout::kPages, t.pagesOrFormat), t.stream);
    // The field the host is to fill; the reader leaves it all filler.
    std::string field = t.field;
    // Filler is taken off the end only: filler between other characters stays, and a field of
    // nothing else becomes an empty string.
    while (!field.empty() && field.back() == layout::kFieldFiller)
      field.pop_back();
    return py::make_tuple(kind, py::none(), py::none(), t.pagesOrFormat,
                          decoded(host::Encoding::Windows1252, field));
  }
  py::tuple operator()(const tk::PageBreak &) const { return py::tuple(); }
  py::tuple operator()(const tk::ParaEnd &) const { return py::tuple(); }
  py::tuple operator()(const tk::Font &t) const {
    // With this index only the size is passed on, and TextEncodings likewise leaves the current
    // encoding as it was.
    if (t.index == 0xFFFFFFFFu)
      return py::make_tuple(py::none(), t.size, py::none());
    const std::string name = fonts.nameOfIndex(t.index);
    return py::make_tuple(t.index, t.size,
                          name.empty() ? py::object(py::none())
                                       : py::object(decoded(host::Encoding::Windows1252, name)));
  }
  py::tuple operator()(const tk::PageLayout &t) const {
    return py::make_tuple(t.form, t.width, t.length, t.left, t.top, t.right, t.bottom,
                          tupleOf(t.last));
  }
  py::tuple operator()(const tk::LineSpacing &t) const {
    return py::make_tuple(t.code, named(layout::kLineSpacings, t.code));
  }
  py::tuple operator()(const tk::Color &t) const {
    char rgb[8];
    // The lowest byte is red: 0x332211 gives "#112233". With the closing zero the text fills the 8
    // characters exactly.
    std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", t.value & 0xFFu, (t.value >> 8) & 0xFFu,
                  (t.value >> 16) & 0xFFu);
    return py::make_tuple(named(layout::kColorTargets, t.which), t.value, rgb);
  }
  py::tuple operator()(const tk::Graphic &t) const {
    // File names are Windows-1252 whatever the font.
    return py::make_tuple(decoded(host::Encoding::Windows1252, t.name), t.width, t.height,
                          tupleOf(t.rest));
  }
};

} // namespace

void bind(py::tuple kinds, py::object tabStop, py::object section, py::object error,
          py::object notADocument, py::object readError) {
  // The checks come before anything is replaced, so a refused call leaves the classes of an
  // earlier one in force. Code and name are compared at each index because tokenObject() finds a
  // class by its position alone.
  if (kinds.size() != std::size(layout::kKinds))
    throw std::runtime_error("the package's token classes do not match the module's kinds");
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].attr("CODE").cast<int>() != layout::kKinds[i].code ||
        kinds[i].attr("__name__").cast<std::string>() != layout::kKinds[i].name)
      throw std::runtime_error(std::string("the package's token class for ") +
                               layout::kKinds[i].name + " does not match the module's");
  // References obtained from classes() end here, so none may be kept across a second bind().
  delete bound;
  bound = new Classes{std::move(kinds), std::move(tabStop),      std::move(section),
                      std::move(error), std::move(notADocument), std::move(readError)};
}

const Classes &classes() {
  if (bound == nullptr)
    throw std::runtime_error("xywreader._xywreader is used through the xywreader package");
  return *bound;
}

py::object sectionObject(const host::Section &section) {
  // The main text passes its kind alone; pages and stream are given only for the other sections.
  if (section.kind == host::Section::Kind::Main)
    return classes().section("main");
  return classes().section(host::sectionKindName(section.kind),
                           named(layout::kPages, section.pages), section.stream);
}

py::object tokenObject(const host::Token &token, const py::object &section, host::Encoding encoding,
                       const host::FontTable &fonts) {
  const py::tuple fields = std::visit(Fields{encoding, fonts}, token.value);
  return classes().kinds[token.value.index()](*fields, "section"_a = section,
                                              "offset"_a = token.offset, "nbytes"_a = token.size);
}

void TextEncodings::beginSection(const host::Section &section) {
  main_ = section.kind == host::Section::Kind::Main;
  // The font of the section before does not carry over. A header or footer begun before the main
  // text's first Font gets Windows-1252, the value default_ starts with.
  current_ = main_ ? host::Encoding::Windows1252 : default_;
}

host::Encoding TextEncodings::token(const host::Token &token, const host::FontTable &fonts) {
  if (token.is<tk::Font>()) {
    const std::uint32_t index = token.as<tk::Font>().index;
    // An index past the font table is looked up under an empty name, so the list is not read
    // outside its bounds.
    const host::Encoding encoding = host::encodingForFont(
        index < fonts.names().size() ? std::string_view(fonts.names()[index]) : std::string_view());
    if (index != 0xFFFFFFFFu)
      current_ = encoding;
    // The default formatting ends with the main text's first Font.
    if (main_ && !defaultSeen_) {
      // Set once: later Fonts of the main text change current_ but not what headers and footers
      // start in.
      default_ = encoding;
      defaultSeen_ = true;
    }
  }
  return current_;
}

py::str fsString(const std::string &bytes) {
  PyObject *s =
      PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
  if (s == nullptr)
    throw py::error_already_set();
  // The decoding returned a new reference, which is taken over here without counting it again.
  return py::reinterpret_steal<py::str>(s);
}

} // namespace xyw::python
