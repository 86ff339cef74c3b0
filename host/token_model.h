// The reader's tokens as the host holds them: one record per kind of token,
// its fields as the token carries them, and the variant of all of them.
// token_layout.h says how each is laid out in bytes and shown;
// token_decoder.h turns bytes into these and back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "xywreader/xywreader.h"

namespace xyw::host {

namespace token {

struct Text {
  std::string bytes;
  bool operator==(const Text &) const = default;
};

struct ParaIndent {
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t firstLine = 0;
  std::uint8_t alignment = 0; // 0 left, 1 right, 2 centred, 3 justified
  bool operator==(const ParaIndent &) const = default;
};

struct TabStop {
  std::uint8_t kind = 0; // 0 left, 1 right, 2 centred, 3 decimal
  std::int32_t position = 0;
  bool operator==(const TabStop &) const = default;
};

struct TabStops {
  std::vector<TabStop> stops;
  bool operator==(const TabStops &) const = default;
};

struct Tab {
  std::uint8_t pad = 0; // always 0 from the reader
  bool operator==(const Tab &) const = default;
};

struct Attribute {
  std::uint32_t code = 0; // one of 1, 2, 4, 8, 0x10; plus 0x8000 for on
  bool on() const { return (code & 0x8000u) != 0; }
  std::uint32_t bit() const { return code & ~0x8000u; }
  bool operator==(const Attribute &) const = default;
};

struct ParaSpacing {
  std::uint32_t reserved = 0; // always 0 from the reader
  std::int32_t spacing = 0;
  bool operator==(const ParaSpacing &) const = default;
};

struct Columns {
  bool end = false; // the end form carries nothing else
  std::vector<std::int32_t> measures;
  std::uint32_t firstHalfGutter = 0;
  std::uint32_t etSpacing = 0; // twips, as ET set it
  std::uint32_t secondHalfGutter = 0;
  std::uint32_t eeSpacing = 0; // twips, as EE set it
  std::int32_t lead = 0;       // twips: CT's first field, where the columns begin
  std::uint8_t tableFlag = 0;
  bool operator==(const Columns &) const = default;
};

struct Table {
  enum class Form : std::uint8_t { Definition, End, Break };
  Form form = Form::Definition;
  std::uint8_t flags = 0;
  std::vector<std::int32_t> widths;
  std::uint32_t gutter = 0;
  bool operator==(const Table &) const = default;
};

struct ColumnBreak {
  bool operator==(const ColumnBreak &) const = default;
};

struct Reference {
  std::uint8_t kind = 0; // XywReferenceKind
  // Kinds 0 and 1: pages (0 even, 1 odd, 2 all) and the 1-based stream
  // number. Kinds 3 to 5: the format code and the host-filled field.
  std::uint8_t pagesOrFormat = 0;
  std::uint32_t stream = 0;
  std::string field;
  bool isStream() const { return kind == XYW_REFERENCE_HEADER || kind == XYW_REFERENCE_FOOTER; }
  bool operator==(const Reference &) const = default;
};

struct PageBreak {
  bool operator==(const PageBreak &) const = default;
};

struct ParaEnd {
  bool operator==(const ParaEnd &) const = default;
};

struct Font {
  std::uint32_t index = 0; // host font number less one
  std::int32_t size = 0;   // points
  bool operator==(const Font &) const = default;
};

struct PageLayout {
  std::uint8_t form = 2;
  std::int32_t width = 0;
  std::int32_t length = 0;
  std::int32_t left = 0; // left margin plus left offset
  std::int32_t top = 0;
  std::int32_t right = 0; // right margin plus right offset
  std::int32_t bottom = 0;
  std::int32_t last[2] = {-1, -1};
  bool operator==(const PageLayout &) const = default;
};

// The page a document begins with: Letter, one-inch margins (the bottom
// 0.8 inch).
inline constexpr PageLayout kDefaultPage{2, 12240, 15840, 1440, 1440, 1440, 1152, {-1, -1}};

struct LineSpacing {
  std::uint8_t code = 0; // 0 single, 1 up to one and a half, 2 more
  bool operator==(const LineSpacing &) const = default;
};

struct Color {
  std::uint8_t which = 0;  // 0 text, 1 background
  std::uint32_t value = 0; // 0x00BBGGRR
  bool operator==(const Color &) const = default;
};

struct Graphic {
  std::string name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // The twelve fixed words after the size: 1, 0, 100, 100 and eight 0.
  std::array<std::uint32_t, 12> rest{1, 0, 100, 100};
  bool operator==(const Graphic &) const = default;
};

} // namespace token

using TokenValue =
    std::variant<token::Text, token::ParaIndent, token::TabStops, token::Tab, token::Attribute,
                 token::ParaSpacing, token::Columns, token::Table, token::ColumnBreak,
                 token::Reference, token::PageBreak, token::ParaEnd, token::Font, token::PageLayout,
                 token::LineSpacing, token::Color, token::Graphic>;

struct Token {
  std::size_t offset = 0; // of the code byte in the decoded bytes
  std::size_t size = 0;   // bytes the token takes, code byte included
  TokenValue value;

  template <typename T> bool is() const { return std::holds_alternative<T>(value); }
  template <typename T> const T &as() const { return std::get<T>(value); }
  // XYW_TOKEN_* code of the token.
  std::uint8_t code() const;
};

// Limits that a well-formed stream keeps.
inline constexpr std::uint32_t kMaxTabStops = 21;
inline constexpr std::uint32_t kMaxColumns = 12;

} // namespace xyw::host
