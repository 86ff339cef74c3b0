// XML as the generators hand it over: elements with their attributes, and
// characters, written with everything escaped. Text that is not UTF-8, or
// holds characters XML cannot carry, gets U+FFFD in their place.
#pragma once

#include <string>

#include <librevenge/librevenge.h>

namespace xyw::revenge::detail {

class XmlWriter {
public:
  // `selfClosing`: empty elements written as <name/> (otherwise only the
  // void elements of XHTML are, every other as <name></name>).
  explicit XmlWriter(bool selfClosing = true) : selfClosing_(selfClosing) {}

  void declaration();
  void startElement(const char *name, const librevenge::RVNGPropertyList &attributes);
  void endElement(const char *name);
  void characters(const char *utf8);
  void raw(const std::string &s) {
    finishStart();
    out_ += s;
  }

  std::string &data() {
    finishStart();
    return out_;
  }

private:
  void finishStart();

  std::string out_;
  bool startOpen_ = false;
  bool selfClosing_;
};

// The text made safe for XML content (quote: also for attribute values).
std::string xmlEscape(const char *utf8, bool quote);

} // namespace xyw::revenge::detail
