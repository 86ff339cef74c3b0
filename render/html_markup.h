// Putting what a document holds into HTML and CSS: escaped text, CSS
// strings, lengths, colours and font families, and file names as URLs.
#pragma once

#include <cstdint>
#include <string>

namespace xyw::render {

// Escapes text for HTML content and attribute values (& < > " ').
std::string htmlEscape(const std::string &utf8);

// A CSS string literal, quoted with ', in which every character but
// letters, digits and the space is written as a CSS escape: safe in a
// style attribute and in a style element.
std::string cssString(const std::string &utf8);

// Twips as CSS points, e.g. "36pt", "-12.5pt".
std::string cssPoints(double twips);

// A COLORREF (0x00BBGGRR) as "#rrggbb".
std::string cssColor(std::uint32_t colorref);

// A font name as a CSS font-family list with its generic family
// (font_families.h) behind it.
std::string fontFamily(const std::string &name);

// A file name (UTF-8) as a relative URL: every byte but letters, digits,
// ".", "-" and "_" percent-encoded.
std::string percentEncode(const std::string &utf8);

} // namespace xyw::render
