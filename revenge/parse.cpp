// The interface's two calls: detect and parse.
#include <new>

#include "content_check.h"
#include "input_stream.h"
#include "mapper.h"
#include "reading.h"
#include "xywreader/revenge.h"

namespace xyw::revenge {

Detection detect(librevenge::RVNGInputStream &input) {
  std::string sample;
  if (input.seek(0, librevenge::RVNG_SEEK_SET) != 0) {
    Detection d;
    d.kind = "unreadable";
    d.reason = "the stream cannot be positioned at its start";
    return d;
  }
  while (sample.size() < host::kContentSampleSize) {
    unsigned long got = 0;
    const unsigned char *data = input.read(host::kContentSampleSize - sample.size(), got);
    if (data == nullptr || got == 0)
      break;
    sample.append(reinterpret_cast<const char *>(data), got);
  }
  const bool whole = input.isEnd() || sample.size() < host::kContentSampleSize;
  input.seek(0, librevenge::RVNG_SEEK_SET);
  const host::ContentCheck check = host::checkContent(sample, whole);
  Detection d;
  d.confidence = static_cast<Confidence>(check.confidence);
  d.kind = host::contentKindName(check.kind);
  d.reason = check.reason;
  return d;
}

static_assert(static_cast<int>(host::Confidence::Excellent) ==
              static_cast<int>(Confidence::Excellent));

ParseResult parse(librevenge::RVNGInputStream &input, librevenge::RVNGTextInterface &document,
                  const ParseOptions &options) {
  ParseResult result;
  detail::Collected doc;
  try {
    detail::InputStreamAdapter adapter(input);
    if (!adapter.error().empty()) {
      result.status = ParseStatus::StreamError;
      result.message = adapter.error();
      return result;
    }
    host::FontTable fonts;
    detail::SectionHandlers handlers;
    handlers.begin = [&](const detail::Section &s) {
      if (s.kind != detail::Section::Kind::Main)
        doc.subs.push_back(detail::SubText{s, {}});
    };
    // The tokens are kept as the reader wrote them, decoded again as the
    // mapping reads them.
    handlers.token = [&](const host::Token &t) {
      (doc.subs.empty() ? doc.main : doc.subs.back().tokens).add(t.offset, t.size);
    };
    handlers.end = [&](const detail::Section &s, const std::string &bytes) {
      if (s.kind == detail::Section::Kind::Main)
        doc.main.setBytes(bytes);
      else if (!doc.subs.empty() && doc.subs.back().section.kind == s.kind &&
               doc.subs.back().section.stream == s.stream)
        doc.subs.back().tokens.setBytes(bytes);
    };
    if (options.progress)
      handlers.progress = [&](std::uint32_t percent) { options.progress(percent); };
    const detail::Reading reading =
        detail::readSections(adapter.stream(), adapter.size(), options.memory, fonts, handlers);
    doc.fontNames = fonts.names();
    if (reading.status != ParseStatus::Ok) {
      result.status = reading.status;
      result.message = reading.message;
      result.offset = reading.offset;
      // The reader's account says where; the stream's is the same fault.
      if (!adapter.error().empty())
        result.status = ParseStatus::StreamError;
      // What was read before a fault of the document or of its stream is
      // worth having, and a document that ends at once with the cut still
      // says why it holds nothing (as a salvaged text does); after a refused
      // allocation nothing can be trusted to go on.
      const bool salvageable =
          result.status == ParseStatus::ReaderFailed || result.status == ParseStatus::StreamError;
      if (!options.salvage || !salvageable)
        return result;
      doc.cut = result.message;
      result.salvaged = true;
    }
  } catch (const std::bad_alloc &) {
    result = ParseResult{};
    result.status = ParseStatus::NoMemory;
    result.message = "out of memory while reading the document";
    return result;
  }
  result.warnings = detail::mapDocument(doc, document, options);
  return result;
}

} // namespace xyw::revenge
