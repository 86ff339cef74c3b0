// The document as libodfgen writes it in one flat XML (office:document:
// styles, automatic styles, master pages, body, and the graphics inline as
// office:binary-data), gathered as text for Writer's ODF import to parse.
// Writer's import of this LibreOffice takes no element-by-element calls
// through UNO (it is a fast-parser handler whose element codes are its
// own), so the document goes over as the text of a .fodt file would,
// through a stream in memory, and is never written to disk.
#pragma once

#include <string>

#include <com/sun/star/io/XInputStream.hpp>
#include <libodfgen/libodfgen.hxx>

#include "xml_writer.h"

namespace xyw::office {

class FlatOdf final : public OdfDocumentHandler {
public:
  void startDocument() override { xml_.declaration(); }
  void endDocument() override { ended_ = true; }
  void startElement(const char *name, const librevenge::RVNGPropertyList &attributes) override {
    xml_.startElement(name, attributes);
  }
  void endElement(const char *name) override { xml_.endElement(name); }
  void characters(const librevenge::RVNGString &text) override { xml_.characters(text.cstr()); }

  // Whether the generator ended the document.
  bool ended() const { return ended_; }
  std::string &text() { return xml_.data(); }

private:
  revenge::detail::XmlWriter xml_;
  bool ended_ = false;
};

// A stream over the text (it is moved in), positioned as the import asks.
css::uno::Reference<css::io::XInputStream> textStream(std::string text);

} // namespace xyw::office
