/*
 * Builds XML in one string, escaping character data and attribute values on the way. A start tag
 * is left without its ">" until the next call shows whether the element is empty: endElement may
 * then finish it as "/>", while other content goes through finishStart first. The writer keeps no
 * stack of names, so the caller must close elements in the right order with the right names.
 */
#include "xml_writer.h"

#include <cstring>

namespace xyw::revenge::detail {

namespace {

// Elements that XHTML writes without an end tag.
bool voidElement(const char *name) {
  for (const char *v : {"br", "img", "hr", "meta", "link", "col", "input", "area", "base"})
    if (std::strcmp(name, v) == 0)
      return true;
  return false;
}

// The length of a well-formed UTF-8 sequence of a character XML allows at
// s, or 0.
std::size_t validSequence(const unsigned char *s, std::size_t left) {
  const unsigned char c = s[0];
  if (c < 0x80)
    return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
  // The leading bits give the length: 110 means 2 bytes, 1110 means 3 and 11110 means 4. A stray
  // continuation byte gives 0.
  std::size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || n > left)
    return 0;
  // Keeps the payload bits of the first byte. For E2 82 AC, n is 3 and E2 & 0F is 2; the loop then
  // makes 0x82 and finally 0x20AC, the euro sign.
  std::uint32_t cp = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    if ((s[i] & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  // The least code point for each length, which refuses overlong forms: C0 AF decodes to 0x2F,
  // below the 0x80 that two bytes require.
  static const std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE ||
      cp == 0xFFFF)
    return 0;
  return n;
}

} // namespace

std::string xmlEscape(const char *utf8, bool quote) {
  std::string out;
  const auto *s = reinterpret_cast<const unsigned char *>(utf8);
  const std::size_t size = std::strlen(utf8);
  for (std::size_t i = 0; i < size;) {
    const std::size_t n = validSequence(s + i, size - i);
    if (n == 0) {
      // One U+FFFD for each bad byte, then a fresh try at the next one. A sequence cut to E2 82
      // gives two of them.
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    switch (s[i]) {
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
      out += quote ? "&quot;" : "\"";
      break;
    case '\t':
    case '\n':
    case '\r':
      // An XML parser turns a literal tab or line break in an attribute into a space, so these are
      // written as character references. In content they fall through and are copied as they are.
      if (quote) {
        out += s[i] == '\t' ? "&#9;" : s[i] == '\n' ? "&#10;" : "&#13;";
        break;
      }
      [[fallthrough]];
    default:
      out.append(reinterpret_cast<const char *>(s + i), n);
    }
    i += n;
  }
  return out;
}

// Has to come before the first element, since it appends without finishing an open start tag.
void XmlWriter::declaration() { out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

void XmlWriter::finishStart() {
  if (startOpen_)
    out_ += ">";
  startOpen_ = false;
}

void XmlWriter::startElement(const char *name, const librevenge::RVNGPropertyList &attributes) {
  finishStart();
  out_ += "<";
  out_ += name;
  librevenge::RVNGPropertyList::Iter i(attributes);
  for (i.rewind(); i.next();) {
    // Vector properties and missing values have no attribute form and are skipped. Keys are
    // written unescaped, so they must already be valid attribute names.
    if (i.child() != nullptr || i() == nullptr)
      continue;
    out_ += " ";
    out_ += i.key();
    out_ += "=\"";
    out_ += xmlEscape(i()->getStr().cstr(), true);
    out_ += "\"";
  }
  startOpen_ = true;
}

void XmlWriter::endElement(const char *name) {
  // `startOpen_` is still true only if nothing was written since the start tag. A void element
  // that did get content therefore takes an ordinary end tag.
  if (startOpen_ && (selfClosing_ || voidElement(name))) {
    out_ += "/>";
    startOpen_ = false;
    return;
  }
  finishStart();
  out_ += "</";
  out_ += name;
  out_ += ">";
}

void XmlWriter::characters(const char *utf8) {
  finishStart();
  out_ += xmlEscape(utf8, false);
}

} // namespace xyw::revenge::detail
