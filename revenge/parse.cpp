// The interface's two calls: detect and parse.
#include "parse.h"

#include <new>
#include <optional>

#include "content_check.h"
#include "input_stream.h"
#include "mapper.h"
#include "reading.h"

namespace xyw::revenge {

namespace {

// detect() casts between the two enums by number; this stops the build if their top values drift
// apart.
static_assert(static_cast<int>(host::Confidence::Excellent) ==
              static_cast<int>(Confidence::Excellent));

Detection unreadable() {
  Detection d;
  d.kind = "unreadable";
  d.reason = "the stream cannot be positioned at its start";
  return d;
}

// The document's tokens, section by section, as the mapping takes them.
detail::SectionHandlers collecting(detail::Collected &doc, const ParseOptions &options) {
  detail::SectionHandlers handlers;
  handlers.begin = [&doc](const detail::Section &s) {
    if (s.kind != detail::Section::Kind::Main)
      doc.subs.push_back(detail::SubText{s, {}});
  };
  // The tokens are kept as the reader wrote them, decoded again as the
  // mapping reads them.
  handlers.token = [&doc](const host::Token &t) {
    (doc.subs.empty() ? doc.main : doc.subs.back().tokens).add(t.offset, t.size);
  };
  handlers.end = [&doc](const detail::Section &s, const std::string &bytes) {
    if (s.kind == detail::Section::Kind::Main)
      doc.main.setBytes(bytes);
    else if (!doc.subs.empty() && doc.subs.back().section.kind == s.kind &&
             doc.subs.back().section.stream == s.stream)
      doc.subs.back().tokens.setBytes(bytes);
  };
  if (options.progress)
    handlers.progress = [&options](std::uint32_t percent) { options.progress(percent); };
  return handlers;
}

// What was read before a fault of the document or of its stream is worth
// having, and a document that ends at once with the cut still says why it
// holds nothing (as a salvaged text does); after a refused allocation
// nothing can be trusted to go on.
bool salvageable(ParseStatus status) {
  return status == ParseStatus::ReaderFailed || status == ParseStatus::StreamError;
}

ParseResult outOfMemory() {
  ParseResult result;
  result.status = ParseStatus::NoMemory;
  result.message = "out of memory while reading the document";
  return result;
}

} // namespace

Detection detect(host::DocumentSource &source) {
  host::Sample sample;
  readSample(source, sample);
  const host::ContentCheck check = host::checkContent(sample.head, sample.whole);
  Detection d;
  d.confidence = static_cast<Confidence>(check.confidence);
  d.kind = host::contentKindName(check.kind);
  d.reason = check.reason;
  return d;
}

Detection detect(librevenge::RVNGInputStream &input) {
  detail::InputStreamAdapter source(input);
  if (!source.error().empty())
    return unreadable();
  const Detection d = detect(static_cast<host::DocumentSource &>(source));
  // The adapter positions the input where it reads; the caller finds it at
  // its start again.
  input.seek(0, librevenge::RVNG_SEEK_SET);
  return d;
}

ParseResult parse(host::DocumentSource &source, librevenge::RVNGTextInterface &document,
                  const ParseOptions &options) {
  ParseResult result;
  detail::Collected doc;
  try {
    host::FontTable fonts;
    const detail::Reading reading =
        detail::readSections(source, options.memory, fonts, collecting(doc, options));
    doc.fontNames = fonts.names();
    if (reading.status != ParseStatus::Ok) {
      result.status = reading.status;
      result.message = reading.message;
      result.offset = reading.offset;
      if (!options.salvage || !salvageable(result.status))
        return result;
      doc.cut = result.message;
      result.salvaged = true;
    }
  } catch (const std::bad_alloc &) {
    return outOfMemory();
  }
  result.warnings = detail::mapDocument(doc, document, options);
  return result;
}

ParseResult parse(librevenge::RVNGInputStream &input, librevenge::RVNGTextInterface &document,
                  const ParseOptions &options) {
  std::optional<detail::InputStreamAdapter> source;
  try {
    source.emplace(input);
  } catch (const std::bad_alloc &) {
    return outOfMemory();
  }
  if (source->error().empty())
    return parse(static_cast<host::DocumentSource &>(*source), document, options);
  ParseResult result;
  result.status = ParseStatus::StreamError;
  result.message = source->error();
  if (!options.salvage)
    return result;
  // Nothing could be read: the cut alone.
  detail::Collected doc;
  doc.cut = result.message;
  result.salvaged = true;
  result.warnings = detail::mapDocument(doc, document, options);
  return result;
}

} // namespace xyw::revenge
