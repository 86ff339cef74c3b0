#include "token_decoder.h"

// GCC 12 at -O2 and above reports "literal" + std::string&& as an
// overlapping memcpy (a known false positive of -Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <cstdio>

#include "host_kit.h"

namespace xyw::host {

namespace {

// A cursor over the bytes with bounds-checked little-endian reads. Every
// read past the end sets `cut`; the caller checks once per token.
struct Cursor {
  std::string_view bytes;
  std::size_t at = 0;
  bool cut = false;

  std::size_t left() const { return at <= bytes.size() ? bytes.size() - at : 0; }
  bool need(std::size_t n) {
    if (left() < n) {
      cut = true;
      return false;
    }
    return true;
  }
  std::uint8_t u8() {
    if (!need(1))
      return 0;
    return static_cast<std::uint8_t>(bytes[at++]);
  }
  std::uint32_t u32() {
    if (!need(4))
      return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    at += 4;
    return v;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::string take(std::size_t n) {
    if (!need(n))
      return {};
    std::string s(bytes.substr(at, n));
    at += n;
    return s;
  }
};

constexpr const char *kTokenNames[] = {
    "Text",    "ParaIndent", "TabStops",    "Tab",       "Attribute", "ParaSpacing",
    "Columns", "Table",      "ColumnBreak", "Reference", "PageBreak", "ParaEnd",
    "Font",    "PageLayout", "LineSpacing", "Color",     "Graphic"};

constexpr std::uint8_t kTokenCodes[] = {
    XYW_TOKEN_TEXT,         XYW_TOKEN_PARA_INDENT,  XYW_TOKEN_TAB_STOPS,    XYW_TOKEN_TAB,
    XYW_TOKEN_ATTRIBUTE,    XYW_TOKEN_PARA_SPACING, XYW_TOKEN_COLUMNS,      XYW_TOKEN_TABLE,
    XYW_TOKEN_COLUMN_BREAK, XYW_TOKEN_REFERENCE,    XYW_TOKEN_PAGE_BREAK,   XYW_TOKEN_PARA_END,
    XYW_TOKEN_FONT,         XYW_TOKEN_PAGE_LAYOUT,  XYW_TOKEN_LINE_SPACING, XYW_TOKEN_COLOR,
    XYW_TOKEN_GRAPHIC};

static_assert(std::size(kTokenNames) == std::variant_size_v<TokenValue>);
static_assert(std::size(kTokenCodes) == std::variant_size_v<TokenValue>);

std::string hexWord(std::uint32_t v, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, v);
  return buffer;
}

std::string numberText(std::int64_t v) { return std::to_string(v); }

const char *alignmentName(std::uint8_t a) {
  switch (a) {
  case 0:
    return "left";
  case 1:
    return "right";
  case 2:
    return "centred";
  case 3:
    return "justified";
  default:
    return nullptr;
  }
}

const char *tabKindName(std::uint8_t k) {
  switch (k) {
  case 0:
    return "left";
  case 1:
    return "right";
  case 2:
    return "centre";
  case 3:
    return "decimal";
  default:
    return nullptr;
  }
}

const char *attributeName(std::uint32_t bit) {
  switch (bit) {
  case 1:
    return "bold";
  case 2:
    return "italic";
  case 4:
    return "underline";
  case 8:
    return "dn";
  case 0x10:
    return "note-mark";
  default:
    return nullptr;
  }
}

const char *referenceKindName(std::uint8_t kind) {
  switch (kind) {
  case XYW_REFERENCE_HEADER:
    return "header";
  case XYW_REFERENCE_FOOTER:
    return "footer";
  case XYW_REFERENCE_PAGE_NUMBER:
    return "page-number";
  case XYW_REFERENCE_PAGE_NUMBER_2:
    return "page-number-2";
  case XYW_REFERENCE_DATE:
    return "date";
  default:
    return nullptr;
  }
}

const char *pagesName(std::uint8_t pages) {
  switch (pages) {
  case 0:
    return "even";
  case 1:
    return "odd";
  case 2:
    return "all";
  default:
    return nullptr;
  }
}

const char *lineSpacingName(std::uint8_t code) {
  switch (code) {
  case 0:
    return "single";
  case 1:
    return "up-to-1.5";
  case 2:
    return "more";
  default:
    return nullptr;
  }
}

std::string named(const char *name, std::uint32_t value) {
  return name != nullptr ? std::string(name) : "?" + numberText(value);
}

// #RRGGBB from the 0x00BBGGRR layout.
std::string rgbText(std::uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF,
                (v >> 16) & 0xFF);
  std::string s = buffer;
  if ((v >> 24) != 0)
    s += "(high byte " + hexWord(v >> 24, 2) + ")";
  return s;
}

std::uint32_t fieldSize(std::uint8_t kind) { return kind == XYW_REFERENCE_DATE ? 80 : 20; }

bool fieldIsFiller(const std::string &field) {
  for (char c : field)
    if (c != '\x0B')
      return false;
  return true;
}

constexpr std::array<std::uint32_t, 12> kGraphicRest{1, 0, 100, 100};

void putU8(std::string &s, std::uint32_t v) { s += static_cast<char>(v & 0xFF); }
void putU32(std::string &s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putI32(std::string &s, std::int32_t v) { putU32(s, static_cast<std::uint32_t>(v)); }

} // namespace

std::uint8_t Token::code() const { return kTokenCodes[value.index()]; }

std::string tokenName(const TokenValue &value) { return kTokenNames[value.index()]; }

std::string escapeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

Decoded decodeTokens(std::string_view bytes) {
  Decoded result;
  Cursor c{bytes};
  auto fail = [&](std::size_t tokenAt, std::size_t at, std::string message) {
    result.ok = false;
    result.error = DecodeError{at, tokenAt, std::move(message)};
    return result;
  };

  while (c.at < bytes.size()) {
    const std::size_t start = c.at;
    const std::uint8_t code = c.u8();
    TokenValue value;
    auto truncated = [&](const char *name) {
      return fail(start, bytes.size(),
                  std::string(name) + " token cut short at the end of the data");
    };

    switch (code) {
    case XYW_TOKEN_TEXT: {
      const std::size_t countAt = c.at;
      const std::uint32_t n = c.u32();
      if (c.cut)
        return truncated("Text");
      // n may be 0: a letter or roman counter at 0 writes no characters.
      token::Text t;
      t.bytes = c.take(n);
      if (c.cut)
        return fail(start, bytes.size(),
                    "Text token of " + numberText(n) + " bytes cut short after " +
                        numberText(bytes.size() - countAt - 4));
      value = std::move(t);
      break;
    }
    case XYW_TOKEN_PARA_INDENT: {
      token::ParaIndent t;
      t.left = c.i32();
      t.right = c.i32();
      t.firstLine = c.i32();
      t.alignment = c.u8();
      if (c.cut)
        return truncated("ParaIndent");
      value = t;
      break;
    }
    case XYW_TOKEN_TAB_STOPS: {
      const std::size_t countAt = c.at;
      const std::uint32_t n = c.u32();
      if (c.cut)
        return truncated("TabStops");
      if (n > kMaxTabStops)
        return fail(start, countAt,
                    "TabStops count " + numberText(n) + " above " + numberText(kMaxTabStops));
      token::TabStops t;
      for (std::uint32_t i = 0; i < n; ++i) {
        token::TabStop stop;
        stop.kind = c.u8();
        stop.position = c.i32();
        t.stops.push_back(stop);
      }
      if (c.cut)
        return truncated("TabStops");
      value = std::move(t);
      break;
    }
    case XYW_TOKEN_TAB: {
      token::Tab t;
      t.pad = c.u8();
      if (c.cut)
        return truncated("Tab");
      value = t;
      break;
    }
    case XYW_TOKEN_ATTRIBUTE: {
      token::Attribute t;
      t.code = c.u32();
      if (c.cut)
        return truncated("Attribute");
      value = t;
      break;
    }
    case XYW_TOKEN_PARA_SPACING: {
      token::ParaSpacing t;
      t.reserved = c.u32();
      t.spacing = c.i32();
      if (c.cut)
        return truncated("ParaSpacing");
      value = t;
      break;
    }
    case XYW_TOKEN_COLUMNS: {
      const std::size_t countAt = c.at;
      const std::uint32_t n = c.u32();
      if (c.cut)
        return truncated("Columns");
      token::Columns t;
      if (n == 0) {
        t.end = true;
      } else {
        if (n > kMaxColumns)
          return fail(start, countAt,
                      "Columns count " + numberText(n) + " above " + numberText(kMaxColumns));
        for (std::uint32_t i = 0; i < n; ++i)
          t.measures.push_back(c.i32());
        t.firstHalfGutter = c.u32();
        t.etValue = c.u32();
        t.secondHalfGutter = c.u32();
        t.eeValue = c.u32();
        t.ctValue = c.i32();
        t.tableFlag = c.u8();
        if (c.cut)
          return truncated("Columns");
      }
      value = std::move(t);
      break;
    }
    case XYW_TOKEN_TABLE: {
      const std::size_t countAt = c.at;
      const std::uint32_t n = c.u32();
      if (c.cut)
        return truncated("Table");
      token::Table t;
      if (n == 0) {
        t.form = token::Table::Form::End;
      } else if (n == 0xFFFFFFFFu) {
        t.form = token::Table::Form::Break;
      } else {
        if (n > kMaxColumns)
          return fail(start, countAt,
                      "Table count " + numberText(n) + " above " + numberText(kMaxColumns));
        t.flags = c.u8();
        for (std::uint32_t i = 0; i < n; ++i)
          t.widths.push_back(c.i32());
        t.gutter = c.u32();
        if (c.cut)
          return truncated("Table");
      }
      value = std::move(t);
      break;
    }
    case XYW_TOKEN_COLUMN_BREAK:
      value = token::ColumnBreak{};
      break;
    case XYW_TOKEN_REFERENCE: {
      const std::size_t kindAt = c.at;
      token::Reference t;
      t.kind = c.u8();
      if (c.cut)
        return truncated("Reference");
      if (referenceKindName(t.kind) == nullptr)
        return fail(start, kindAt, "Reference of unknown kind " + numberText(t.kind));
      t.pagesOrFormat = c.u8();
      if (t.isStream())
        t.stream = c.u32();
      else
        t.field = c.take(fieldSize(t.kind));
      if (c.cut)
        return truncated("Reference");
      value = std::move(t);
      break;
    }
    case XYW_TOKEN_PAGE_BREAK:
      value = token::PageBreak{};
      break;
    case XYW_TOKEN_PARA_END:
      value = token::ParaEnd{};
      break;
    case XYW_TOKEN_FONT: {
      token::Font t;
      t.index = c.u32();
      t.size = c.i32();
      if (c.cut)
        return truncated("Font");
      value = t;
      break;
    }
    case XYW_TOKEN_PAGE_LAYOUT: {
      token::PageLayout t;
      t.form = c.u8();
      t.width = c.i32();
      t.length = c.i32();
      t.left = c.i32();
      t.top = c.i32();
      t.right = c.i32();
      t.bottom = c.i32();
      t.last[0] = c.i32();
      t.last[1] = c.i32();
      if (c.cut)
        return truncated("PageLayout");
      value = t;
      break;
    }
    case XYW_TOKEN_LINE_SPACING: {
      token::LineSpacing t;
      t.code = c.u8();
      if (c.cut)
        return truncated("LineSpacing");
      value = t;
      break;
    }
    case XYW_TOKEN_COLOR: {
      token::Color t;
      t.which = c.u8();
      t.value = c.u32();
      if (c.cut)
        return truncated("Color");
      value = t;
      break;
    }
    case XYW_TOKEN_GRAPHIC: {
      const std::size_t nameAt = c.at;
      const std::size_t zero = bytes.find('\0', nameAt);
      if (zero == std::string_view::npos)
        return fail(start, bytes.size(), "Graphic name without its terminating zero byte");
      token::Graphic t;
      t.name = c.take(zero - nameAt);
      c.u8();
      t.width = c.i32();
      t.height = c.i32();
      for (std::uint32_t &word : t.rest)
        word = c.u32();
      if (c.cut)
        return truncated("Graphic");
      value = std::move(t);
      break;
    }
    default:
      return fail(start, start, "unknown token code " + numberText(code));
    }
    result.tokens.push_back(Token{start, c.at - start, std::move(value)});
  }
  return result;
}

std::string encodeToken(const TokenValue &value) {
  std::string s;
  putU8(s, kTokenCodes[value.index()]);
  std::visit(
      [&](const auto &t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, token::Text>) {
          putU32(s, static_cast<std::uint32_t>(t.bytes.size()));
          s += t.bytes;
        } else if constexpr (std::is_same_v<T, token::ParaIndent>) {
          putI32(s, t.left);
          putI32(s, t.right);
          putI32(s, t.firstLine);
          putU8(s, t.alignment);
        } else if constexpr (std::is_same_v<T, token::TabStops>) {
          putU32(s, static_cast<std::uint32_t>(t.stops.size()));
          for (const token::TabStop &stop : t.stops) {
            putU8(s, stop.kind);
            putI32(s, stop.position);
          }
        } else if constexpr (std::is_same_v<T, token::Tab>) {
          putU8(s, t.pad);
        } else if constexpr (std::is_same_v<T, token::Attribute>) {
          putU32(s, t.code);
        } else if constexpr (std::is_same_v<T, token::ParaSpacing>) {
          putU32(s, t.reserved);
          putI32(s, t.spacing);
        } else if constexpr (std::is_same_v<T, token::Columns>) {
          if (t.end) {
            putU32(s, 0);
          } else {
            putU32(s, static_cast<std::uint32_t>(t.measures.size()));
            for (std::int32_t m : t.measures)
              putI32(s, m);
            putU32(s, t.firstHalfGutter);
            putU32(s, t.etValue);
            putU32(s, t.secondHalfGutter);
            putU32(s, t.eeValue);
            putI32(s, t.ctValue);
            putU8(s, t.tableFlag);
          }
        } else if constexpr (std::is_same_v<T, token::Table>) {
          if (t.form == token::Table::Form::End) {
            putU32(s, 0);
          } else if (t.form == token::Table::Form::Break) {
            putU32(s, 0xFFFFFFFFu);
          } else {
            putU32(s, static_cast<std::uint32_t>(t.widths.size()));
            putU8(s, t.flags);
            for (std::int32_t w : t.widths)
              putI32(s, w);
            putU32(s, t.gutter);
          }
        } else if constexpr (std::is_same_v<T, token::Reference>) {
          putU8(s, t.kind);
          putU8(s, t.pagesOrFormat);
          if (t.isStream())
            putU32(s, t.stream);
          else
            s += t.field;
        } else if constexpr (std::is_same_v<T, token::Font>) {
          putU32(s, t.index);
          putI32(s, t.size);
        } else if constexpr (std::is_same_v<T, token::PageLayout>) {
          putU8(s, t.form);
          for (std::int32_t v :
               {t.width, t.length, t.left, t.top, t.right, t.bottom, t.last[0], t.last[1]})
            putI32(s, v);
        } else if constexpr (std::is_same_v<T, token::LineSpacing>) {
          putU8(s, t.code);
        } else if constexpr (std::is_same_v<T, token::Color>) {
          putU8(s, t.which);
          putU32(s, t.value);
        } else if constexpr (std::is_same_v<T, token::Graphic>) {
          s += t.name;
          putU8(s, 0);
          putI32(s, t.width);
          putI32(s, t.height);
          for (std::uint32_t word : t.rest)
            putU32(s, word);
        }
      },
      value);
  return s;
}

namespace {

std::string fontLabel(std::uint32_t index, const FontTable *fonts) {
  std::string s = index == 0xFFFFFFFFu ? std::string("none") : numberText(index);
  if (fonts != nullptr && index != 0xFFFFFFFFu) {
    const std::string name = fonts->nameOfIndex(index);
    if (!name.empty())
      s += " \"" + escapeBytes(name) + "\"";
  }
  return s;
}

std::string listText(const std::vector<std::int32_t> &values) {
  std::string s = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0)
      s += ' ';
    s += numberText(values[i]);
  }
  return s + "]";
}

} // namespace

std::string renderToken(const TokenValue &value, const FontTable *fonts) {
  std::string s = tokenName(value);
  std::visit(
      [&](const auto &t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, token::Text>) {
          s += " \"" + escapeBytes(t.bytes) + "\"";
        } else if constexpr (std::is_same_v<T, token::ParaIndent>) {
          s += " left=" + numberText(t.left) + " right=" + numberText(t.right) +
               " first=" + numberText(t.firstLine) +
               " align=" + named(alignmentName(t.alignment), t.alignment);
        } else if constexpr (std::is_same_v<T, token::TabStops>) {
          s += " " + numberText(static_cast<std::int64_t>(t.stops.size())) + ":";
          for (const token::TabStop &stop : t.stops)
            s += " " + named(tabKindName(stop.kind), stop.kind) + "@" + numberText(stop.position);
        } else if constexpr (std::is_same_v<T, token::Tab>) {
          if (t.pad != 0)
            s += " pad=" + numberText(t.pad);
        } else if constexpr (std::is_same_v<T, token::Attribute>) {
          const char *name = attributeName(t.bit());
          s += name != nullptr ? std::string(" ") + name : " " + hexWord(t.bit(), 4);
          s += t.on() ? " on" : " off";
        } else if constexpr (std::is_same_v<T, token::ParaSpacing>) {
          s += " " + numberText(t.spacing);
          if (t.reserved != 0)
            s += " reserved=" + numberText(t.reserved);
        } else if constexpr (std::is_same_v<T, token::Columns>) {
          if (t.end) {
            s += " end";
          } else {
            s += " " + numberText(static_cast<std::int64_t>(t.measures.size())) + " " +
                 listText(t.measures) + " gutter=" + numberText(t.firstHalfGutter) + "+" +
                 numberText(t.secondHalfGutter) + " ET=" + numberText(t.etValue) +
                 " EE=" + numberText(t.eeValue) + " CT=" + numberText(t.ctValue) +
                 " table=" + numberText(t.tableFlag);
          }
        } else if constexpr (std::is_same_v<T, token::Table>) {
          if (t.form == token::Table::Form::End)
            s += " end";
          else if (t.form == token::Table::Form::Break)
            s += " break";
          else
            s += " " + numberText(static_cast<std::int64_t>(t.widths.size())) +
                 " flags=" + hexWord(t.flags, 2) + " " + listText(t.widths) +
                 " gutter=" + numberText(t.gutter);
        } else if constexpr (std::is_same_v<T, token::Reference>) {
          s += std::string(" ") + referenceKindName(t.kind);
          if (t.isStream()) {
            s += " pages=" + named(pagesName(t.pagesOrFormat), t.pagesOrFormat) +
                 " stream=" + numberText(t.stream);
          } else {
            s += " format=" + numberText(t.pagesOrFormat);
            if (!fieldIsFiller(t.field))
              s += " field=\"" + escapeBytes(t.field) + "\"";
          }
        } else if constexpr (std::is_same_v<T, token::Font>) {
          s += " " + fontLabel(t.index, fonts) + " " + numberText(t.size) + "pt";
        } else if constexpr (std::is_same_v<T, token::PageLayout>) {
          s += " width=" + numberText(t.width) + " length=" + numberText(t.length) +
               " left=" + numberText(t.left) + " top=" + numberText(t.top) +
               " right=" + numberText(t.right) + " bottom=" + numberText(t.bottom);
          if (t.form != 2)
            s += " form=" + numberText(t.form);
          if (t.last[0] != -1 || t.last[1] != -1)
            s += " tail=" + numberText(t.last[0]) + "," + numberText(t.last[1]);
        } else if constexpr (std::is_same_v<T, token::LineSpacing>) {
          s += " " + named(lineSpacingName(t.code), t.code);
        } else if constexpr (std::is_same_v<T, token::Color>) {
          s += t.which == 0   ? " text"
               : t.which == 1 ? " background"
                              : " which=" + numberText(t.which);
          s += " " + rgbText(t.value);
        } else if constexpr (std::is_same_v<T, token::Graphic>) {
          s += " \"" + escapeBytes(t.name) + "\" " + numberText(t.width) + "x" +
               numberText(t.height);
          if (t.rest != kGraphicRest) {
            s += " rest=[";
            for (std::size_t i = 0; i < t.rest.size(); ++i) {
              if (i != 0)
                s += ' ';
              s += numberText(t.rest[i]);
            }
            s += "]";
          }
        }
      },
      value);
  return s;
}

std::string renderToken(const Token &token, const FontTable *fonts) {
  return renderToken(token.value, fonts);
}

nlohmann::ordered_json tokenJson(const Token &token, const FontTable *fonts) {
  nlohmann::ordered_json j;
  j["offset"] = token.offset;
  j["type"] = tokenName(token.value);
  std::visit(
      [&](const auto &t) {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, token::Text>) {
          j["text"] = escapeBytes(t.bytes);
          j["length"] = t.bytes.size();
        } else if constexpr (std::is_same_v<T, token::ParaIndent>) {
          j["left"] = t.left;
          j["right"] = t.right;
          j["firstLine"] = t.firstLine;
          j["alignment"] = named(alignmentName(t.alignment), t.alignment);
        } else if constexpr (std::is_same_v<T, token::TabStops>) {
          nlohmann::ordered_json stops = nlohmann::ordered_json::array();
          for (const token::TabStop &stop : t.stops)
            stops.push_back(
                {{"kind", named(tabKindName(stop.kind), stop.kind)}, {"position", stop.position}});
          j["stops"] = std::move(stops);
        } else if constexpr (std::is_same_v<T, token::Tab>) {
          if (t.pad != 0)
            j["pad"] = t.pad;
        } else if constexpr (std::is_same_v<T, token::Attribute>) {
          const char *name = attributeName(t.bit());
          j["attribute"] = name != nullptr ? std::string(name) : hexWord(t.bit(), 4);
          j["on"] = t.on();
          j["code"] = t.code;
        } else if constexpr (std::is_same_v<T, token::ParaSpacing>) {
          j["spacing"] = t.spacing;
          if (t.reserved != 0)
            j["reserved"] = t.reserved;
        } else if constexpr (std::is_same_v<T, token::Columns>) {
          j["end"] = t.end;
          if (!t.end) {
            j["measures"] = t.measures;
            j["firstHalfGutter"] = t.firstHalfGutter;
            j["secondHalfGutter"] = t.secondHalfGutter;
            j["ET"] = t.etValue;
            j["EE"] = t.eeValue;
            j["CT"] = t.ctValue;
            j["tableFlag"] = t.tableFlag;
          }
        } else if constexpr (std::is_same_v<T, token::Table>) {
          j["form"] = t.form == token::Table::Form::End     ? "end"
                      : t.form == token::Table::Form::Break ? "break"
                                                            : "definition";
          if (t.form == token::Table::Form::Definition) {
            j["flags"] = t.flags;
            j["widths"] = t.widths;
            j["gutter"] = t.gutter;
          }
        } else if constexpr (std::is_same_v<T, token::Reference>) {
          j["kind"] = referenceKindName(t.kind);
          if (t.isStream()) {
            j["pages"] = named(pagesName(t.pagesOrFormat), t.pagesOrFormat);
            j["stream"] = t.stream;
          } else {
            j["format"] = t.pagesOrFormat;
            if (!fieldIsFiller(t.field))
              j["field"] = escapeBytes(t.field);
          }
        } else if constexpr (std::is_same_v<T, token::Font>) {
          j["index"] = t.index;
          j["size"] = t.size;
          if (fonts != nullptr && t.index != 0xFFFFFFFFu) {
            const std::string name = fonts->nameOfIndex(t.index);
            if (!name.empty())
              j["name"] = escapeBytes(name);
          }
        } else if constexpr (std::is_same_v<T, token::PageLayout>) {
          j["width"] = t.width;
          j["length"] = t.length;
          j["left"] = t.left;
          j["top"] = t.top;
          j["right"] = t.right;
          j["bottom"] = t.bottom;
          if (t.form != 2)
            j["form"] = t.form;
          if (t.last[0] != -1 || t.last[1] != -1)
            j["tail"] = {t.last[0], t.last[1]};
        } else if constexpr (std::is_same_v<T, token::LineSpacing>) {
          j["code"] = t.code;
          j["spacing"] = named(lineSpacingName(t.code), t.code);
        } else if constexpr (std::is_same_v<T, token::Color>) {
          j["which"] = t.which == 0 ? "text" : t.which == 1 ? "background" : "?";
          j["value"] = t.value;
          j["rgb"] = rgbText(t.value);
        } else if constexpr (std::is_same_v<T, token::Graphic>) {
          j["name"] = escapeBytes(t.name);
          j["width"] = t.width;
          j["height"] = t.height;
          if (t.rest != kGraphicRest)
            j["rest"] = t.rest;
        }
      },
      token.value);
  return j;
}

std::string describeTokens(std::string_view bytes, const FontTable *fonts) {
  const Decoded decoded = decodeTokens(bytes);
  std::string s;
  for (const Token &t : decoded.tokens)
    s += "@" + numberText(static_cast<std::int64_t>(t.offset)) + " " + renderToken(t, fonts) + "\n";
  if (!decoded.ok)
    s += "error at byte " + numberText(static_cast<std::int64_t>(decoded.error.offset)) + ": " +
         decoded.error.message + "\n";
  return s;
}

} // namespace xyw::host
