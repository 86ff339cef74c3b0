// Rendering a read document as UTF-8 plain text or as one standalone
// HTML5 page.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "convert_document.h"

namespace xyw::cli {

struct RenderOptions {
  std::tm date{};            // what date fields show
  bool placeholders = false; // text: "[page]" and "[date]" instead of values
  std::string title;         // html: the page title (the file's name)
};

// Headers (each under a "--- header 1 (all pages) ---" line), the body,
// the note section as the reader writes it, then the footers.
std::string renderText(const LoadedDocument &doc, const RenderOptions &options);

// renderText of the document at path, rendered as it is read, without
// holding its tokens. On failure returns false with `error` as loadDocument
// gives it; `progress` as for loadDocument.
bool renderTextFile(const std::string &path, const RenderOptions &options, std::string &out,
                    std::string &error, const std::function<void(std::uint32_t)> &progress = {});

std::string renderHtml(const LoadedDocument &doc, const RenderOptions &options);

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
