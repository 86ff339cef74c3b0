// Rendering a read document as UTF-8 plain text or as one standalone
// HTML5 page.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "convert_document.h"
#include "spool.h"

namespace xyw::cli {

struct RenderOptions {
  std::tm date{};            // what date fields show
  bool placeholders = false; // text: "[page]" and "[date]" instead of values
  std::string title;         // html: the page title (the file's name)
};

// Headers (each under a "--- header 1 (all pages) ---" line), the body,
// the note section as the reader writes it, then the footers.
std::string renderText(const LoadedDocument &doc, const RenderOptions &options);

std::string renderHtml(const LoadedDocument &doc, const RenderOptions &options);

// A document converted as it is read: read() renders each fill call's
// tokens into spools (memory, then temporary files), so that memory stays
// bounded whatever the document's size; writeTo() then hands the finished
// output to a sink in chunks. The output is renderText's or renderHtml's.
class Conversion {
public:
  virtual ~Conversion() = default;
  // On failure `error` is one line naming the file; `progress` (may be
  // empty) gets the main text's percentage after each fill call.
  virtual bool read(const std::string &path, std::string &error,
                    const std::function<void(std::uint32_t)> &progress) = 0;
  // Only after a successful read. False when the sink or a spool failed;
  // `error` then holds the spool's account (empty when the sink failed).
  virtual bool writeTo(const Sink &sink, std::string &error) = 0;
};

std::unique_ptr<Conversion> makeTextConversion(const RenderOptions &options);
std::unique_ptr<Conversion> makeHtmlConversion(const RenderOptions &options);

// Escapes text for HTML content and attribute values (& < > " ').
std::string htmlEscape(const std::string &utf8);

// A CSS string literal, quoted with ', in which every character but
// letters, digits and the space is written as a CSS escape: safe in a
// style attribute and in a style element.
std::string cssString(const std::string &utf8);

// The src of a graphic's file name: a single relative file name,
// percent-encoded; empty when the name could point anywhere else (a
// scheme, a directory, "..", a leading dot, control characters).
std::string graphicSource(const std::string &name);

} // namespace xyw::cli
