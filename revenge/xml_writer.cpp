/*
 * Builds XML in a string, leaving a start tag without its closing bracket until a later call shows
 * what follows. endElement can then still turn it into an empty-element tag, while finishStart
 * closes it before content or a further element. Text and attribute values pass through xmlEscape;
 * names are written as given.
 */
#include "xml_writer.h"

#include <cstring>

#include "encodings.h"

namespace xyw::revenge::detail {

namespace {

// Elements that XHTML writes without an end tag.
bool voidElement(const char *name) {
  for (const char *v : {"br", "img", "hr", "meta", "link", "col", "input", "area", "base"})
    if (std::strcmp(name, v) == 0)
      return true;
  return false;
}

// The length of the well-formed UTF-8 character at s[i] that XML allows
// (no control but the tab and the line ends, neither U+FFFE nor U+FFFF),
// or 0.
std::size_t xmlCharacterAt(std::string_view s, std::size_t i) {
  char32_t cp = 0;
  const std::size_t n = host::utf8CharacterAt(s, i, cp);
  if (n == 0 || cp == 0xFFFE || cp == 0xFFFF)
    return 0;
  return cp >= 0x20 || cp == '\t' || cp == '\n' || cp == '\r' ? n : 0;
}

} // namespace

std::string xmlEscape(const char *utf8, bool quote) {
  std::string out;
  const auto *s = reinterpret_cast<const unsigned char *>(utf8);
  const std::string_view text(utf8);
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const std::size_t n = xmlCharacterAt(text, i);
    // A rejected position costs one byte and yields one U+FFFD, so scanning resumes at the very
    // next byte.
    if (n == 0) {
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
    // XML parsers normalise literal tabs and line ends in attribute values to spaces, so there
    // they are written as character references.
    case '\t':
    case '\n':
    case '\r':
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
    // Nested lists and keys without a value have no attribute form and are left out.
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
  // startOpen_ still being set means nothing was written since the start tag. Even a characters
  // call with an empty string clears it, and the element then gets an end tag.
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
