/*
 * Turns values into text fit for one particular place in a page: HTML content, a CSS value or a
 * URL. The encodings are not interchangeable, so the caller chooses by where the text lands.
 * fontFamily builds on cssString; the others stand alone.
 */
#include "html_markup.h"

#include <cstdio>

#include "font_families.h"

namespace xyw::render {

std::string htmlEscape(const std::string &utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      out += "&#39;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string cssString(const std::string &utf8) {
  std::string out = "'";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Decode one UTF-8 sequence (the input is our own well-formed UTF-8).
    char32_t cp = c;
    // The lead byte gives the length and the top bits, and each further byte adds six: E2 82 AC
    // goes from 2 to 0x82 to 0x20AC.
    std::size_t n = 1;
    if (c >= 0xF0)
      cp = c & 0x07, n = 4;
    else if (c >= 0xE0)
      cp = c & 0x0F, n = 3;
    else if (c >= 0xC0)
      cp = c & 0x1F, n = 2;
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    if (cp == 0)
      cp = 0xFFFD;
    char buf[16];
    // A CSS escape ends after six hex digits. Padding to six keeps a following letter out of it: é
    // before "a" is written \0000E9a, where a short \E9a would be read as one other character.
    std::snprintf(buf, sizeof buf, "\\%06X", static_cast<unsigned>(cp));
    out += buf;
  }
  return out + "'";
}

std::string cssPoints(double twips) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", twips / 20.0);
  std::string s = buf;
  // Two decimals are always printed, so the point stops this loop before the whole part: 720 twips
  // go from "36.00" to "36." and then "36", while 250 give "12.5".
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.')
    s.pop_back();
  // A tiny negative length rounds to "-0.00", which the trimming leaves as "-0".
  if (s == "-0")
    s = "0";
  return s + "pt";
}

std::string cssColor(std::uint32_t colorref) {
  char buf[8];
  // Red is the lowest byte: 0x00FF8000 becomes "#0080ff".
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colorref & 0xFFu, (colorref >> 8) & 0xFFu,
                (colorref >> 16) & 0xFFu);
  return buf;
}

std::string fontFamily(const std::string &name) {
  return cssString(name) + ", " + genericFamily(name);
}

std::string percentEncode(const std::string &utf8) {
  std::string out;
  for (unsigned char c : utf8) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

} // namespace xyw::render
