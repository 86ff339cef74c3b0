// A document source read with the reader through the host driver, handing
// on each token as the reader writes it, section by section (the main
// text with its note section, then each announced header and footer), and
// telling, when the reading did not complete, why (failure_text.h). One
// step at a time (one fill call, or a header or footer opened or closed)
// for a program that takes the tokens when it wants them, or whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "document_source.h"
#include "driver.h"
#include "failure_text.h"
#include "host_kit.h"
#include "token_model.h"

namespace xyw::host {

struct DocumentHandlers {
  std::function<void(const Section &)> beginSection;
  // Every token decoded, those before a failure too.
  std::function<void(const Section &, const Token &)> token;
  // A section has ended, however it ended (reading.ok says whether whole);
  // with keepBytes, reading.tokens holds every byte the reader wrote for
  // it, the tokens handed on at their offsets in them.
  std::function<void(const StreamReading &)> endSection;
  // After each fill call of the main text: the percentage the reader
  // reported.
  std::function<void(std::uint32_t percent)> progress;
  bool keepBytes = false;
};

class SourceReading {
public:
  // Reads `source` (which must outlive the reading), with `memory` as the
  // reader's allocator (the kit's own when null); the fonts the reader
  // registers go to `fonts`, which must outlive it too. A source of 2 GiB
  // or more is not read (TooLarge), nor one whose stream failed already
  // (StreamFailed).
  SourceReading(DocumentSource &source, FontTable &fonts, DocumentHandlers handlers,
                HostServices *memory = nullptr);
  SourceReading(const SourceReading &) = delete;
  SourceReading &operator=(const SourceReading &) = delete;
  ~SourceReading();

  // One step; false once the reading is over: complete, or failure() says
  // why not.
  bool step();
  const DocumentFailure &failure() const { return failure_; }

private:
  class Counted;
  void finish(DocumentReading reading);

  DocumentSource &source_;
  FontTable &fonts_;
  DocumentHandlers handlers_;
  std::optional<Allocator> heap_;
  std::unique_ptr<Counted> memory_;
  std::unique_ptr<Driver> driver_;
  DocumentFailure failure_;
};

// Reads the whole source; false, with `failure`, when it did not complete.
bool readSource(DocumentSource &source, FontTable &fonts, const DocumentHandlers &handlers,
                DocumentFailure &failure, HostServices *memory = nullptr);

} // namespace xyw::host
