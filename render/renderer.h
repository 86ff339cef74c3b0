// Rendering a document as UTF-8 plain text or as one standalone HTML5
// page while it is read: a renderer takes the tokens, a conversion reads a
// file into one.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document_source.h"
#include "driver.h"
#include "failure_text.h"
#include "spool.h"
#include "token_model.h"

namespace xyw::render {

using host::Section;

struct RenderOptions {
  std::tm date{};            // what date fields show
  bool fixedDate = false;    // the date was chosen (--date), not taken from the clock
  bool placeholders = false; // text: "[page]" and "[date]" instead of values
  // What was read is kept when the reading fails (--salvage), for the
  // formats that must know before they read.
  bool salvage = false;
  std::string title; // html: the page title (the file's name)
  // html: the folder the page will lie in (empty: the current folder). A
  // graphic is shown from its file there (host/graphic_finder.h); a graphic
  // whose file is not there is a labelled placeholder.
  std::string pageDirectory;
  // odt, epub, docx, pdf: the document's file, beside which its graphics
  // are looked for; none for a stream.
  std::optional<std::string> documentPath;
  // How much output a spool keeps in memory before it moves to a
  // temporary file, and how much a writer gathers before it hands it on.
  std::size_t spoolMemory = std::size_t{1} << 20;
  std::size_t spoolChunk = std::size_t{64} << 10;
};

// Renders a document from its tokens as they are read: the main text with
// its note section, then each header and footer in the order the main
// text announced them, each between beginSection and endSection. Tokens
// may come in chunks of any size, the same output whatever the cut. The
// output is held in spools (memory, then temporary files), so memory stays
// bounded whatever the document's size, and handed to a sink at the end.
class Renderer {
public:
  virtual ~Renderer() = default;
  virtual void beginSection(const Section &section) = 0;
  virtual void tokens(std::span<const host::Token> tokens) = 0;
  virtual void endSection() = 0;
  // Where a reading stopped short: ends the open section (if any; else
  // the main text) with a visible mark saying that the rest could not be
  // read, and why. Instead of endSection.
  virtual void cut(const std::string &cause) = 0;
  // What the output had to do differently from the document, one phrase
  // each ("the page leaves no room for text: ...").
  virtual std::vector<std::string> warnings() const { return {}; }
  // Empty while every spool is sound; otherwise the failed spool's account.
  virtual std::string spoolError() const = 0;
  // After the last section. False when the sink or a spool failed; `error`
  // then holds the spool's account (empty when the sink failed).
  virtual bool writeTo(const Sink &sink, std::string &error) = 0;
};

// Headers (each under a "--- header 1 (all pages) ---" line), the body,
// the note section as the reader writes it, then the footers. `fonts` is
// the reading's font table by Font token index (it may grow as the tokens
// come) and must outlive the renderer.
std::unique_ptr<Renderer> makeTextRenderer(const std::vector<std::string> &fonts,
                                           const RenderOptions &options);

// The page's head and style, the headers, the body with its notes linked
// both ways, the footers.
std::unique_ptr<Renderer> makeHtmlRenderer(const std::vector<std::string> &fonts,
                                           const RenderOptions &options);

// A document converted as it is read; nothing is written until it has
// been read to the end without a fault.
class Conversion {
public:
  virtual ~Conversion() = default;
  // Reads the document from `source`; `progress` (may be empty) gets the
  // main text's percentage after each fill call. False when it could not
  // be read whole or its output could not be held: `error` then says why,
  // without the document's name ("unknown unit in PW at byte 18 (main
  // text)").
  virtual bool read(host::DocumentSource &source, std::string &error,
                    const std::function<void(std::uint32_t)> &progress) = 0;
  // Only after a successful read. False when the sink or a spool failed;
  // `error` then holds the spool's account (empty when the sink failed).
  virtual bool writeTo(const Sink &sink, std::string &error) = 0;
  // After a failed read: marks the cut with its cause where the reading
  // stopped and returns true when what was read can be written (the
  // reading had begun); false when there is nothing, or the format cannot.
  virtual bool salvage(const std::string &cause) {
    (void)cause;
    return false;
  }
  virtual std::vector<std::string> warnings() const { return {}; }
  // After a failed read: why, in parts, when the conversion can tell (the
  // cause is None when only a spool failed); null otherwise.
  virtual const host::DocumentFailure *failure() const { return nullptr; }
  // Docx and pdf (OutputFormat::needsLibreOffice), after the read: the ODT
  // read, given up for LibreOffice; then the file of LibreOffice's result,
  // which writeTo() writes.
  virtual std::string takeOdt() { return {}; }
  virtual void setOfficeResult(const std::string &path) { (void)path; }
};

std::unique_ptr<Conversion> makeTextConversion(const RenderOptions &options);
std::unique_ptr<Conversion> makeHtmlConversion(const RenderOptions &options);

} // namespace xyw::render
