/*
 * Turns one reading of a document into the bytes of an ODT or EPUB file. revenge::parse drives a
 * library generator, the generator calls back into a collector here (OdfXml for each ODF stream,
 * EpubFiles for a whole book), and packed() zips what the collectors hold. For EPUB,
 * MetadataAfterStart stands between the parser and the generator to change the order of two calls.
 * Both write functions empty the package first and fill it only after the parse, so a reading that
 * fails without salvage leaves it empty.
 */
#include "packages.h"

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <libepubgen/libepubgen.h>
#include <libodfgen/libodfgen.hxx>

#include "font_families.h"
#include "parse.h"
#include "xml_writer.h"
#include "zip_package.h"

namespace xyw::render {

namespace {

using revenge::ParseResult;
using revenge::ParseStatus;
using revenge::detail::XmlWriter;

// One XML stream of libodfgen's package.
class OdfXml final : public OdfDocumentHandler {
public:
  void startDocument() override { xml_.declaration(); }
  // Nothing to flush: the text stays in the writer until writeOdt takes it through data().
  void endDocument() override {}
  void startElement(const char *name, const librevenge::RVNGPropertyList &list) override {
    xml_.startElement(name, list);
  }
  void endElement(const char *name) override { xml_.endElement(name); }
  void characters(const librevenge::RVNGString &text) override { xml_.characters(text.cstr()); }
  // A reference, not a copy, so that writeOdt can move the text out once the parse is over.
  std::string &data() { return xml_.data(); }

private:
  XmlWriter xml_;
};

// The files libepubgen writes, in the order it opens them. Each XHTML
// file's head gets the book's title, which libepubgen leaves out (reading
// systems show it, and a head without one is a fault to EPUB's checkers).
class EpubFiles final : public libepubgen::EPUBPackage {
public:
  explicit EpubFiles(std::string title) : title_(std::move(title)) {}

  // Starts a new entry and a new writer. The XML gathers in the writer, not in the entry, until
  // closeXMLFile moves it over.
  void openXMLFile(const char *name) override {
    open(name);
    xml_ = std::make_unique<XmlWriter>(false);
    xml_->declaration();
    // The length test comes first because a name under six characters would put the comparison
    // before the start of the string. For "a.xhtml" the length is 7, the comparison starts at
    // offset 1, finds ".xhtml", and headTitled_ becomes false, so a title is still owed. Other
    // files start as true and never get one.
    const std::size_t length = std::strlen(name);
    // An NCX file has a head of its own, without a title.
    headTitled_ = length < 6 || std::strcmp(name + length - 6, ".xhtml") != 0;
  }
  void openElement(const char *name, const librevenge::RVNGPropertyList &attributes) override {
    // With no XML file open there is no writer, and the element is dropped.
    if (!xml_)
      return;
    xml_->startElement(name, attributes);
    // Once true it stays true for the rest of the file, so a title the generator writes itself
    // before the head closes is not doubled.
    headTitled_ = headTitled_ || std::strcmp(name, "title") == 0;
  }
  void closeElement(const char *name) override {
    if (!xml_)
      return;
    // The head's end is the last chance to add the title. It has to be written before the
    // endElement call below, or it would land after the head.
    if (std::strcmp(name, "head") == 0 && !headTitled_) {
      xml_->startElement("title", librevenge::RVNGPropertyList());
      xml_->characters(title_.c_str());
      xml_->endElement("title");
      // Keeps a further head end in the same file from adding a second title.
      headTitled_ = true;
    }
    xml_->endElement(name);
  }
  void insertCharacters(const librevenge::RVNGString &text) override {
    if (xml_)
      xml_->characters(text.cstr());
  }
  // Moves the finished XML into the newest entry. That is this file's own entry only as long as no
  // other file was opened since openXMLFile. Without a writer the entry is left as it is.
  void closeXMLFile() override {
    if (xml_)
      current() = std::move(xml_->data());
    // From here until the next openXMLFile, element and character calls do nothing.
    xml_.reset();
  }

  void openCSSFile(const char *name) override { open(name); }
  // Appends one rule as text: selector ".a" with color set to red becomes ".a {", then "  color:
  // red;" and "}" on lines of their own. A rule whose properties are all skipped still leaves its
  // empty braces.
  void insertRule(const librevenge::RVNGString &selector,
                  const librevenge::RVNGPropertyList &properties) override {
    std::string &css = current();
    css += selector.cstr();
    css += " {\n";
    librevenge::RVNGPropertyList::Iter i(properties);
    for (i.rewind(); i.next();) {
      // A property that holds a child list, or has no value, cannot be written as a single CSS
      // declaration.
      if (i.child() != nullptr || i() == nullptr)
        continue;
      css += "  ";
      css += i.key();
      css += ": ";
      css += i()->getStr().cstr();
      // The generic family follows the named font, so a reading system without that font has a
      // fallback to pick.
      if (std::strcmp(i.key(), "font-family") == 0) {
        css += ", ";
        css += genericFamily(i()->getStr().cstr());
      }
      css += ";\n";
    }
    css += "}\n";
  }
  // The rules went straight into the entry, so there is nothing to move, unlike closeXMLFile.
  void closeCSSFile() override {}

  void openBinaryFile(const char *name) override { open(name); }
  void insertBinaryData(const librevenge::RVNGBinaryData &data) override {
    // Appended by size and not as a C string, since image data may contain zero bytes.
    current().append(reinterpret_cast<const char *>(data.getDataBuffer()), data.size());
  }
  void closeBinaryFile() override {}

  void openTextFile(const char *name) override { open(name); }
  void insertText(const librevenge::RVNGString &text) override { current() += text.cstr(); }
  void insertLineBreak() override { current() += "\n"; }
  void closeTextFile() override {}

  // The package's entries: mimetype first, then the rest in their order.
  std::vector<ZipEntry> entries() {
    std::vector<ZipEntry> out;
    // Written here whatever the generator did; the loop skips a mimetype entry of the generator's
    // own, so there is exactly one and it comes first. The nameless entry that current() may
    // create is skipped as well.
    out.push_back(ZipEntry{"mimetype", "application/epub+zip"});
    for (ZipEntry &e : files_)
      if (!e.name.empty() && e.name != "mimetype")
        out.push_back(std::move(e));
    // The entries were moved out of files_, so this can be called usefully only once, after the
    // generator has finished.
    return out;
  }

private:
  void open(const char *name) { files_.push_back(ZipEntry{name, {}}); }
  // Data before any file was opened goes nowhere.
  std::string &current() {
    // An entry with an empty name takes such data, which spares the callers a check; entries()
    // leaves it out.
    if (files_.empty())
      files_.push_back(ZipEntry{"", {}});
    return files_.back().data;
  }

  // The last element is the file being written; the inserting methods reach it through current().
  std::vector<ZipEntry> files_;
  // Set only between openXMLFile and closeXMLFile.
  std::unique_ptr<XmlWriter> xml_;
  std::string title_;
  // True when the current file needs no title added: it has one already, or it is not XHTML.
  bool headTitled_ = false;
};

// libepubgen takes the metadata only once the document has started (it
// fails on the interface's own order, metadata first): this hands every
// call on, the metadata right after startDocument.
class MetadataAfterStart final : public librevenge::RVNGTextInterface {
public:
  explicit MetadataAfterStart(librevenge::RVNGTextInterface &out) : out_(out) {}
  // Only kept here. It must come before startDocument, the one place that passes it on; if it
  // comes more than once, the last list counts.
  void setDocumentMetaData(const librevenge::RVNGPropertyList &p) override { metadata_ = p; }
  // The generator gets a metadata call even when none was received, then with an empty list.
  void startDocument(const librevenge::RVNGPropertyList &p) override {
    out_.startDocument(p);
    out_.setDocumentMetaData(metadata_);
  }
  // From here on each call goes through unchanged and at once, so the order of the document's
  // content is the parser's.
  void endDocument() override { out_.endDocument(); }
  void definePageStyle(const librevenge::RVNGPropertyList &p) override { out_.definePageStyle(p); }
  void defineEmbeddedFont(const librevenge::RVNGPropertyList &p) override {
    out_.defineEmbeddedFont(p);
  }
  void openPageSpan(const librevenge::RVNGPropertyList &p) override { out_.openPageSpan(p); }
  void closePageSpan() override { out_.closePageSpan(); }
  void openHeader(const librevenge::RVNGPropertyList &p) override { out_.openHeader(p); }
  void closeHeader() override { out_.closeHeader(); }
  void openFooter(const librevenge::RVNGPropertyList &p) override { out_.openFooter(p); }
  void closeFooter() override { out_.closeFooter(); }
  void defineParagraphStyle(const librevenge::RVNGPropertyList &p) override {
    out_.defineParagraphStyle(p);
  }
  void openParagraph(const librevenge::RVNGPropertyList &p) override { out_.openParagraph(p); }
  void closeParagraph() override { out_.closeParagraph(); }
  void defineCharacterStyle(const librevenge::RVNGPropertyList &p) override {
    out_.defineCharacterStyle(p);
  }
  void openSpan(const librevenge::RVNGPropertyList &p) override { out_.openSpan(p); }
  void closeSpan() override { out_.closeSpan(); }
  void openLink(const librevenge::RVNGPropertyList &p) override { out_.openLink(p); }
  void closeLink() override { out_.closeLink(); }
  void defineSectionStyle(const librevenge::RVNGPropertyList &p) override {
    out_.defineSectionStyle(p);
  }
  void openSection(const librevenge::RVNGPropertyList &p) override { out_.openSection(p); }
  void closeSection() override { out_.closeSection(); }
  void insertTab() override { out_.insertTab(); }
  void insertSpace() override { out_.insertSpace(); }
  void insertText(const librevenge::RVNGString &s) override { out_.insertText(s); }
  void insertLineBreak() override { out_.insertLineBreak(); }
  void insertField(const librevenge::RVNGPropertyList &p) override { out_.insertField(p); }
  void openOrderedListLevel(const librevenge::RVNGPropertyList &p) override {
    out_.openOrderedListLevel(p);
  }
  void openUnorderedListLevel(const librevenge::RVNGPropertyList &p) override {
    out_.openUnorderedListLevel(p);
  }
  void closeOrderedListLevel() override { out_.closeOrderedListLevel(); }
  void closeUnorderedListLevel() override { out_.closeUnorderedListLevel(); }
  void openListElement(const librevenge::RVNGPropertyList &p) override { out_.openListElement(p); }
  void closeListElement() override { out_.closeListElement(); }
  void openFootnote(const librevenge::RVNGPropertyList &p) override { out_.openFootnote(p); }
  void closeFootnote() override { out_.closeFootnote(); }
  void openEndnote(const librevenge::RVNGPropertyList &p) override { out_.openEndnote(p); }
  void closeEndnote() override { out_.closeEndnote(); }
  void openComment(const librevenge::RVNGPropertyList &p) override { out_.openComment(p); }
  void closeComment() override { out_.closeComment(); }
  void openTextBox(const librevenge::RVNGPropertyList &p) override { out_.openTextBox(p); }
  void closeTextBox() override { out_.closeTextBox(); }
  void openTable(const librevenge::RVNGPropertyList &p) override { out_.openTable(p); }
  void openTableRow(const librevenge::RVNGPropertyList &p) override { out_.openTableRow(p); }
  void closeTableRow() override { out_.closeTableRow(); }
  void openTableCell(const librevenge::RVNGPropertyList &p) override { out_.openTableCell(p); }
  void closeTableCell() override { out_.closeTableCell(); }
  void insertCoveredTableCell(const librevenge::RVNGPropertyList &p) override {
    out_.insertCoveredTableCell(p);
  }
  void closeTable() override { out_.closeTable(); }
  void openFrame(const librevenge::RVNGPropertyList &p) override { out_.openFrame(p); }
  void closeFrame() override { out_.closeFrame(); }
  void insertBinaryObject(const librevenge::RVNGPropertyList &p) override {
    out_.insertBinaryObject(p);
  }
  void insertEquation(const librevenge::RVNGPropertyList &p) override { out_.insertEquation(p); }
  void openGroup(const librevenge::RVNGPropertyList &p) override { out_.openGroup(p); }
  void closeGroup() override { out_.closeGroup(); }
  void defineGraphicStyle(const librevenge::RVNGPropertyList &p) override {
    out_.defineGraphicStyle(p);
  }
  void drawRectangle(const librevenge::RVNGPropertyList &p) override { out_.drawRectangle(p); }
  void drawEllipse(const librevenge::RVNGPropertyList &p) override { out_.drawEllipse(p); }
  void drawPolygon(const librevenge::RVNGPropertyList &p) override { out_.drawPolygon(p); }
  void drawPolyline(const librevenge::RVNGPropertyList &p) override { out_.drawPolyline(p); }
  void drawPath(const librevenge::RVNGPropertyList &p) override { out_.drawPath(p); }
  void drawConnector(const librevenge::RVNGPropertyList &p) override { out_.drawConnector(p); }

private:
  // Not owned: the generator must outlive this object.
  librevenge::RVNGTextInterface &out_;
  librevenge::RVNGPropertyList metadata_;
};

// Zips the entries and passes the reading's result through. When zipping works the result is
// untouched, so a salvaged reading still reports its failure and message beside a filled package.
ParseResult packed(ParseResult result, const std::vector<ZipEntry> &entries, std::string &package) {
  std::string error;
  if (!zipPackage(entries, package, error)) {
    package.clear();
    result.status = ParseStatus::NoMemory;
    result.message = error;
    // A salvaged result promises a package, and there is none now. Left true,
    // PackageConversion::read would take the empty data for a document that can be written.
    result.salvaged = false;
  }
  return result;
}

} // namespace

ParseResult writeOdt(host::DocumentSource &source, const revenge::ParseOptions &options,
                     std::string &package) {
  package.clear();
  // Only running out of memory is turned into a result; any other exception passes on to the
  // caller.
  try {
    OdtGenerator generator;
    OdfXml content, styles, meta, manifest;
    // Each handler collects one stream of the package. The pairing here must agree with the entry
    // names given to packed() below.
    generator.addDocumentHandler(&content, ODF_CONTENT_XML);
    generator.addDocumentHandler(&styles, ODF_STYLES_XML);
    generator.addDocumentHandler(&meta, ODF_META_XML);
    generator.addDocumentHandler(&manifest, ODF_MANIFEST_XML);
    ParseResult result = revenge::parse(source, generator, options);
    // A failed reading goes on to packing only if it was salvaged. Otherwise the package, cleared
    // above, stays empty and the result carries the reading's reason.
    if (!result && !result.salvaged)
      return result;
    return packed(result,
                  {{"mimetype", "application/vnd.oasis.opendocument.text"},
                   {"content.xml", std::move(content.data())},
                   {"styles.xml", std::move(styles.data())},
                   {"meta.xml", std::move(meta.data())},
                   {"META-INF/manifest.xml", std::move(manifest.data())}},
                  package);
  } catch (const std::bad_alloc &) {
    package.clear();
    // The result inside the try block is gone by now, so a fresh one carries the failure.
    ParseResult result;
    result.status = ParseStatus::NoMemory;
    result.message = "out of memory while writing the document";
    return result;
  }
}

ParseResult writeEpub(host::DocumentSource &source, const revenge::ParseOptions &options,
                      std::string &package) {
  package.clear();
  try {
    // libepubgen's own title for a book without one.
    EpubFiles files(options.title.empty() ? "Unknown Title" : options.title);
    // Declared outside the inner block because it is needed after the generator is gone.
    ParseResult result;
    {
      // The block ends the generator and its wrapper before files.entries() moves the contents
      // out, so neither can write into files afterwards.
      libepubgen::EPUBTextGenerator generator(&files, 30);
      // The book is divided into separate XHTML files at the document's page breaks.
      generator.setOption(libepubgen::EPUB_GENERATOR_OPTION_SPLIT,
                          libepubgen::EPUB_SPLIT_METHOD_PAGE_BREAK);
      MetadataAfterStart reordered(generator);
      // The parser must be given the wrapper, not the generator itself, or the metadata would
      // arrive before the document starts.
      result = revenge::parse(source, reordered, options);
    }
    // As in writeOdt, only a whole or a salvaged reading is packed.
    if (!result && !result.salvaged)
      return result;
    return packed(result, files.entries(), package);
  } catch (const std::bad_alloc &) {
    package.clear();
    ParseResult result;
    result.status = ParseStatus::NoMemory;
    result.message = "out of memory while writing the document";
    return result;
  }
}

} // namespace xyw::render
