// Every token's layout as the host reads and shows it. A token is its code
// byte and then the fields that its layout function below walks, in the
// order the bytes hold them: those of its forms in xywreader/token_wire.h,
// which the reader writes through and tests/token_wire_test.cpp holds
// these functions to; integers are little-endian and unaligned, their
// width that of the member (u8, u32 or i32). Each field also says what a
// person sees of it: its key in the JSON form, its label in the one-line
// rendering, and how its value is shown. The decoder, the encoder, the JSON
// form and the rendering (token_decoder.cpp) are visitors that walk these
// functions.
//
// A layout function calls on its visitor v:
//   v.field(member, shown [, hidden when])  one number on the wire
//   v.bytes(member, shown)                  u32 count, then that many bytes
//   v.fixed(member, n, shown, filler)       n bytes; hidden when all filler
//   v.terminated(member, shown)             bytes up to a zero byte
//   v.count(n, most, shown, sentinels...)   a u32 count: read, or n written;
//                                           above `most` is malformed unless
//                                           a sentinel (never shown)
//   v.items(list, n, shown, element)        n elements, each walked by
//                                           element(v, item)
//   v.array(member, shown, hidden when)     a fixed run of u32 or i32
//   v.derive(member, value)                 decoding sets a member that the
//                                           bytes hold only implicitly
//   v.show(value, shown [, hidden when])    shown only, not on the wire
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

#include "token_model.h"
#include "xywreader/token_wire.h"

namespace xyw::host::layout {

// The name of one value of a field.
struct Name {
  std::uint32_t value;
  const char *name;
};

enum class Show : std::uint8_t {
  Number,     // decimal
  Named,      // its name from Shown::names; "?n" for a value without one
  NamedOrHex, // its name, or 0xNNNN for a value without one
  Hex,        // 0xNN in the rendering, a number in JSON
  Quoted,     // bytes between quotes, escaped (see escapeBytes)
  Rgb,        // #RRGGBB from 0x00BBGGRR
  FontIndex,  // "none" for 0xFFFFFFFF; the host's font name after it
  FontName,   // the host's name of the font index, when it has one
  OnOff,      // "on" or "off" in the rendering, true or false in JSON
  Flag,       // the label alone when true, nothing when false; JSON bool
};

// How a field is shown. Fields appear in order of rank, then in layout
// order; a null key keeps a field out of JSON, a null label out of the
// rendering.
struct Shown {
  const char *key = nullptr;
  const char *label = nullptr;
  Show show = Show::Number;
  std::span<const Name> names = {};
  const char *suffix = "";
  const char *separator = " "; // between the elements of items and arrays
  std::uint8_t rank = 0;
  bool strict = false; // decoding: a value without a name is malformed
};

inline constexpr Name kAlignments[] = {{0, "left"}, {1, "right"}, {2, "centred"}, {3, "justified"}};
inline constexpr Name kTabKinds[] = {{0, "left"}, {1, "right"}, {2, "centre"}, {3, "decimal"}};
inline constexpr Name kAttributes[] = {
    {1, "bold"}, {2, "italic"}, {4, "underline"}, {8, "dn"}, {0x10, "note-mark"}};
inline constexpr Name kReferenceKinds[] = {{XYW_REFERENCE_HEADER, "header"},
                                           {XYW_REFERENCE_FOOTER, "footer"},
                                           {XYW_REFERENCE_PAGE_NUMBER, "page-number"},
                                           {XYW_REFERENCE_PAGE_NUMBER_2, "page-number-2"},
                                           {XYW_REFERENCE_DATE, "date"}};
inline constexpr Name kPages[] = {{0, "even"}, {1, "odd"}, {2, "all"}};
inline constexpr Name kLineSpacings[] = {{0, "single"}, {1, "up-to-1.5"}, {2, "more"}};
inline constexpr Name kColorTargets[] = {{0, "text"}, {1, "background"}};
inline constexpr Name kTableForms[] = {
    {static_cast<std::uint32_t>(token::Table::Form::Definition), "definition"},
    {static_cast<std::uint32_t>(token::Table::Form::End), "end"},
    {static_cast<std::uint32_t>(token::Table::Form::Break), "break"}};

// The name of a value, or null.
constexpr const char *nameOf(std::span<const Name> names, std::uint32_t value) {
  for (const Name &n : names)
    if (n.value == value)
      return n.name;
  return nullptr;
}

// The host-filled field of a page number (kinds 3 and 4) or date (5).
constexpr std::uint32_t referenceFieldSize(std::uint8_t kind) { return wire::fieldSize(kind); }
inline constexpr char kFieldFiller = static_cast<char>(wire::fieldFiller);

inline constexpr std::array<std::uint32_t, 12> kGraphicRest{1, 0, 100, 100};
inline constexpr std::int32_t kNoTail[2] = {-1, -1};

// T is Token, possibly const: the same function serves the visitors that
// read a token and the one that fills it.
template <typename T, typename Token>
concept Of = std::is_same_v<std::remove_const_t<T>, Token>;

template <typename V, Of<token::Text> T> void walk(V &v, T &t) {
  v.bytes(t.bytes, {.key = "text", .label = " \"", .show = Show::Quoted, .suffix = "\""});
  v.show(static_cast<std::uint32_t>(t.bytes.size()), {.key = "length"});
}

template <typename V, Of<token::ParaIndent> T> void walk(V &v, T &t) {
  v.field(t.left, {.key = "left", .label = " left="});
  v.field(t.right, {.key = "right", .label = " right="});
  v.field(t.firstLine, {.key = "firstLine", .label = " first="});
  v.field(t.alignment,
          {.key = "alignment", .label = " align=", .show = Show::Named, .names = kAlignments});
}

template <typename V, Of<token::TabStops> T> void walk(V &v, T &t) {
  const std::uint32_t n = v.count(static_cast<std::uint32_t>(t.stops.size()), kMaxTabStops,
                                  {.label = " ", .suffix = ":"});
  v.items(t.stops, n, {.key = "stops", .label = "", .separator = ""}, [](auto &e, auto &stop) {
    e.field(stop.kind, {.key = "kind", .label = " ", .show = Show::Named, .names = kTabKinds});
    e.field(stop.position, {.key = "position", .label = "@"});
  });
}

template <typename V, Of<token::Tab> T> void walk(V &v, T &t) {
  v.field(t.pad, {.key = "pad", .label = " pad="}, std::uint8_t{0});
}

template <typename V, Of<token::Attribute> T> void walk(V &v, T &t) {
  v.field(t.code, {.key = "code", .rank = 2});
  v.show(t.bit(), {.key = "attribute",
                   .label = " ",
                   .show = Show::NamedOrHex,
                   .names = kAttributes,
                   .rank = 1});
  v.show(t.on(), {.key = "on", .label = " ", .show = Show::OnOff, .rank = 1});
}

template <typename V, Of<token::ParaSpacing> T> void walk(V &v, T &t) {
  v.field(t.reserved, {.key = "reserved", .label = " reserved=", .rank = 1}, std::uint32_t{0});
  v.field(t.spacing, {.key = "spacing", .label = " "});
}

template <typename V, Of<token::Columns> T> void walk(V &v, T &t) {
  // A count of 0 is the end form, which carries nothing else.
  const std::uint32_t n = v.count(t.end ? 0u : static_cast<std::uint32_t>(t.measures.size()),
                                  kMaxColumns, {.label = " "}, 0u);
  v.derive(t.end, n == 0);
  v.show(t.end, {.key = "end", .label = " end", .show = Show::Flag});
  if (t.end)
    return;
  v.items(t.measures, n, {.key = "measures", .label = " [", .suffix = "]"},
          [](auto &e, auto &measure) { e.field(measure, {.label = ""}); });
  // Shown with the two half gutters side by side.
  v.field(t.firstHalfGutter, {.key = "firstHalfGutter", .label = " gutter=", .rank = 1});
  v.field(t.etSpacing, {.key = "ET", .label = " ET=", .rank = 3});
  v.field(t.secondHalfGutter, {.key = "secondHalfGutter", .label = "+", .rank = 2});
  v.field(t.eeSpacing, {.key = "EE", .label = " EE=", .rank = 4});
  v.field(t.lead, {.key = "CT", .label = " CT=", .rank = 5});
  v.field(t.tableFlag, {.key = "tableFlag", .label = " table=", .rank = 6});
}

template <typename V, Of<token::Table> T> void walk(V &v, T &t) {
  using Form = token::Table::Form;
  // A count of 0 ends the table, 0xFFFFFFFF breaks it; neither carries more.
  const std::uint32_t count = t.form == Form::End     ? 0u
                              : t.form == Form::Break ? 0xFFFFFFFFu
                                                      : static_cast<std::uint32_t>(t.widths.size());
  const std::uint32_t n = v.count(count, kMaxColumns, {.label = " "}, 0u, 0xFFFFFFFFu);
  v.derive(t.form, n == 0 ? Form::End : n == 0xFFFFFFFFu ? Form::Break : Form::Definition);
  v.show(static_cast<std::uint32_t>(t.form),
         {.key = "form", .show = Show::Named, .names = kTableForms});
  v.show(static_cast<std::uint32_t>(t.form),
         {.label = " ", .show = Show::Named, .names = kTableForms},
         static_cast<std::uint32_t>(Form::Definition));
  if (t.form != Form::Definition)
    return;
  v.field(t.flags, {.key = "flags", .label = " flags=", .show = Show::Hex});
  v.items(t.widths, n, {.key = "widths", .label = " [", .suffix = "]"},
          [](auto &e, auto &width) { e.field(width, {.label = ""}); });
  v.field(t.gutter, {.key = "gutter", .label = " gutter="});
}

template <typename V, Of<token::ColumnBreak> T> void walk(V &, T &) {}

template <typename V, Of<token::Reference> T> void walk(V &v, T &t) {
  // The kind must be one of the five; it decides what follows.
  v.field(
      t.kind,
      {.key = "kind", .label = " ", .show = Show::Named, .names = kReferenceKinds, .strict = true});
  if (t.isStream()) {
    v.field(t.pagesOrFormat,
            {.key = "pages", .label = " pages=", .show = Show::Named, .names = kPages});
    v.field(t.stream, {.key = "stream", .label = " stream="});
  } else {
    v.field(t.pagesOrFormat, {.key = "format", .label = " format="});
    v.fixed(t.field, referenceFieldSize(t.kind),
            {.key = "field", .label = " field=\"", .show = Show::Quoted, .suffix = "\""},
            kFieldFiller);
  }
}

template <typename V, Of<token::PageBreak> T> void walk(V &, T &) {}

template <typename V, Of<token::ParaEnd> T> void walk(V &, T &) {}

template <typename V, Of<token::Font> T> void walk(V &v, T &t) {
  v.field(t.index, {.key = "index", .label = " ", .show = Show::FontIndex});
  v.field(t.size, {.key = "size", .label = " ", .suffix = "pt"});
  v.show(t.index, {.key = "name", .show = Show::FontName});
}

template <typename V, Of<token::PageLayout> T> void walk(V &v, T &t) {
  v.field(t.form, {.key = "form", .label = " form=", .rank = 1}, std::uint8_t{2});
  v.field(t.width, {.key = "width", .label = " width="});
  v.field(t.length, {.key = "length", .label = " length="});
  v.field(t.left, {.key = "left", .label = " left="});
  v.field(t.top, {.key = "top", .label = " top="});
  v.field(t.right, {.key = "right", .label = " right="});
  v.field(t.bottom, {.key = "bottom", .label = " bottom="});
  v.array(t.last, {.key = "tail", .label = " tail=", .separator = ",", .rank = 2}, kNoTail);
}

template <typename V, Of<token::LineSpacing> T> void walk(V &v, T &t) {
  v.field(t.code, {.key = "code"});
  v.show(t.code, {.key = "spacing", .label = " ", .show = Show::Named, .names = kLineSpacings});
}

template <typename V, Of<token::Color> T> void walk(V &v, T &t) {
  v.field(t.which, {.key = "which", .label = " ", .show = Show::Named, .names = kColorTargets});
  v.field(t.value, {.key = "value"});
  v.show(t.value, {.key = "rgb", .label = " ", .show = Show::Rgb});
}

template <typename V, Of<token::Graphic> T> void walk(V &v, T &t) {
  v.terminated(t.name, {.key = "name", .label = " \"", .show = Show::Quoted, .suffix = "\""});
  v.field(t.width, {.key = "width", .label = " "});
  v.field(t.height, {.key = "height", .label = "x"});
  v.array(t.rest, {.key = "rest", .label = " rest=[", .suffix = "]"}, kGraphicRest);
}

// Code and name of each token kind, in the order of TokenValue.
struct Kind {
  std::uint8_t code;
  const char *name;
};

inline constexpr Kind kKinds[] = {
    {XYW_TOKEN_TEXT, "Text"},
    {XYW_TOKEN_PARA_INDENT, "ParaIndent"},
    {XYW_TOKEN_TAB_STOPS, "TabStops"},
    {XYW_TOKEN_TAB, "Tab"},
    {XYW_TOKEN_ATTRIBUTE, "Attribute"},
    {XYW_TOKEN_PARA_SPACING, "ParaSpacing"},
    {XYW_TOKEN_COLUMNS, "Columns"},
    {XYW_TOKEN_TABLE, "Table"},
    {XYW_TOKEN_COLUMN_BREAK, "ColumnBreak"},
    {XYW_TOKEN_REFERENCE, "Reference"},
    {XYW_TOKEN_PAGE_BREAK, "PageBreak"},
    {XYW_TOKEN_PARA_END, "ParaEnd"},
    {XYW_TOKEN_FONT, "Font"},
    {XYW_TOKEN_PAGE_LAYOUT, "PageLayout"},
    {XYW_TOKEN_LINE_SPACING, "LineSpacing"},
    {XYW_TOKEN_COLOR, "Color"},
    {XYW_TOKEN_GRAPHIC, "Graphic"},
};
static_assert(std::size(kKinds) == std::variant_size_v<TokenValue>);

} // namespace xyw::host::layout
