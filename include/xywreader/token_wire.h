// The bytes of every token, written once: each form a token takes, with its
// code and its fields in the order the bytes hold them (u8, u32 or i32 as
// the field's type says; little-endian and unaligned). A token of several
// parts (a count and what it counts) is a form for its head and a run for
// each part after it. The reader writes every token through these forms
// (src/tokens/writers.h); the host kit's layouts (host/token_layout.h),
// which also say how a person sees each field, are held to them field by
// field (tests/token_wire_test.cpp). The header is the host kit's, like
// failure.h, and is not installed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "xywreader/xywreader.h"

namespace xyw::wire {

using u8 = std::uint8_t;
using u32 = std::uint32_t;
using i32 = std::int32_t;

template <typename T> inline std::uint8_t *store(std::uint8_t *p, T value) {
  static_assert(std::is_same_v<T, u8> || std::is_same_v<T, u32> || std::is_same_v<T, i32>,
                "fields are u8, u32 or i32");
  if constexpr (sizeof(T) == 1) {
    *p = value;
  } else if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &value, 4);
  } else {
    const auto v = static_cast<u32>(value);
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
    p[2] = static_cast<u8>(v >> 16);
    p[3] = static_cast<u8>(v >> 24);
  }
  return p + sizeof(T);
}

// Fields one after another, without a code.
template <typename... Fields> struct Run {
  static constexpr std::size_t size = (std::size_t{0} + ... + sizeof(Fields));
  // Stores one value of each field's own type at p; returns the end.
  template <typename... Values> static std::uint8_t *put(std::uint8_t *p, Values... values) {
    static_assert(sizeof...(Values) == sizeof...(Fields), "one value for each field");
    static_assert((std::is_same_v<Fields, Values> && ...), "each value of its field's type");
    ((p = store<Fields>(p, values)), ...);
    return p;
  }
};

// A token's code and the fields after it.
template <std::uint8_t Code, typename... Fields> struct Form {
  static constexpr std::uint8_t code = Code;
  static constexpr std::size_t size = 1 + Run<Fields...>::size;
  template <typename... Values> static std::uint8_t *put(std::uint8_t *p, Values... values) {
    *p = Code;
    return Run<Fields...>::put(p + 1, values...);
  }
};

// The count, then that many bytes.
using Text = Form<XYW_TOKEN_TEXT, u32>;
// Left, right and first-line indent; the alignment.
using ParaIndent = Form<XYW_TOKEN_PARA_INDENT, i32, i32, i32, u8>;
// The count, then that many stops: the kind and the position.
using TabStops = Form<XYW_TOKEN_TAB_STOPS, u32>;
using TabStop = Run<u8, i32>;
// Always 0.
using Tab = Form<XYW_TOKEN_TAB, u8>;
// The code, 0x8000 added for on.
using Attribute = Form<XYW_TOKEN_ATTRIBUTE, u32>;
// Always 0; the spacing.
using ParaSpacing = Form<XYW_TOKEN_PARA_SPACING, u32, i32>;
// The count of measures (0: the end form, nothing follows), the measures,
// then the half gutters with ET and EE between them, CT's value and the
// table flag.
using Columns = Form<XYW_TOKEN_COLUMNS, u32>;
using ColumnMeasure = Run<i32>;
using ColumnsTail = Run<u32, u32, u32, u32, i32, u8>;
// The count of widths (0 ends the table, 0xFFFFFFFF breaks it: nothing
// follows), the flags, the widths, the gutter.
using Table = Form<XYW_TOKEN_TABLE, u32>;
using TableFlags = Run<u8>;
using TableWidth = Run<i32>;
using TableGutter = Run<u32>;
using ColumnBreak = Form<XYW_TOKEN_COLUMN_BREAK>;
// A header or footer: the kind (0 or 1), the pages, the stream's number.
using StreamReference = Form<XYW_TOKEN_REFERENCE, u8, u8, u32>;
// A page number (kinds 3, 4) or date (5): the kind, the format, then the
// field the host fills, fieldSize(kind) bytes of fieldFiller.
using FieldReference = Form<XYW_TOKEN_REFERENCE, u8, u8>;
using PageBreak = Form<XYW_TOKEN_PAGE_BREAK>;
using ParaEnd = Form<XYW_TOKEN_PARA_END>;
// The host's font number less one; the size in points.
using Font = Form<XYW_TOKEN_FONT, u32, i32>;
// Always 2; width, length, left, top, right, bottom; two words of -1.
using PageLayout = Form<XYW_TOKEN_PAGE_LAYOUT, u8, i32, i32, i32, i32, i32, i32, i32, i32>;
// 0 single, 1 up to one and a half, 2 more.
using LineSpacing = Form<XYW_TOKEN_LINE_SPACING, u8>;
// 0 text, 1 background; 0x00BBGGRR.
using Color = Form<XYW_TOKEN_COLOR, u8, u32>;
// The file's name and a zero byte, then the width and height and the
// twelve words 1, 0, 100, 100 and eight 0.
using Graphic = Form<XYW_TOKEN_GRAPHIC>;
using GraphicTail = Run<i32, i32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32>;

inline constexpr std::uint8_t fieldFiller = 0x0B;
constexpr std::uint32_t fieldSize(std::uint8_t kind) {
  return kind == XYW_REFERENCE_DATE ? 80 : 20;
}

} // namespace xyw::wire
