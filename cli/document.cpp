#include "document.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "reader/failure.h"

namespace xyw::cli {

namespace {

using xyw::Failure;
using xyw::FailureKind;

// A section's fill calls end at 100 per cent; a call that makes no
// progress this many times over the file size is a library fault.
std::uint64_t callLimit(std::uint64_t fileSize) { return 1000 + 4 * fileSize; }

// Frees the context on every way out.
struct ContextGuard {
  ReaderInterface &reader;
  ReaderContext *ctx;
  ~ContextGuard() {
    if (ctx != nullptr)
      reader.freeContext(ctx);
  }
};

std::string describeFailure(const std::string &path, const Section &section, std::uint64_t call,
                            std::uint32_t percent, std::uint64_t tokenBytes,
                            const host::FileStream &file, const ReaderContext *ctx) {
  std::string s = path + ": the reader failed in the " + sectionTitle(section) + " at " +
                  std::to_string(percent) + "% (fill call " + std::to_string(call) + ", " +
                  std::to_string(tokenBytes) + " bytes of tokens so far)";
  // Why and where, as the reader recorded it: "unknown unit at byte 19 (PW)".
  const Failure failure = readerFailure(*ctx);
  if (failure.kind != FailureKind::None) {
    s += std::string(": ") + failureKindName(failure.kind);
    if (failure.offset != 0 || failure.mnemonic[0] != '\0')
      s += " at byte " + std::to_string(failure.offset);
    if (failure.mnemonic[0] != '\0')
      s += std::string(" (") + failure.mnemonic + ")";
  }
  if (file.readFailed())
    s += ": read error: " + file.error();
  return s;
}

// Runs fill calls over the current stream of ctx up to 100 per cent,
// decoding and handing on each call's tokens.
bool readSection(ReaderInterface &reader, ReaderContext *ctx, const Section &section,
                 const std::string &path, std::uint64_t fileSize, const host::FileStream &file,
                 const DocumentHandlers &handlers, std::vector<Section> *announced,
                 std::string &error) {
  if (handlers.beginSection)
    handlers.beginSection(section);
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
  std::uint64_t tokenBytes = 0;
  std::uint32_t percent = 0;
  for (std::uint64_t call = 1;; ++call) {
    if (call > callLimit(fileSize)) {
      error = path + ": the reader made no end of the " + sectionTitle(section) + " after " +
              std::to_string(call - 1) + " fill calls (at " + std::to_string(percent) + "%)";
      return false;
    }
    std::uint32_t length = 0;
    const int result = reader.fillBuffer(ctx, buffer.data(), &length, &percent, 0);
    if (length > buffer.size()) {
      error = path + ": the reader claimed " + std::to_string(length) + " bytes in fill call " +
              std::to_string(call) + " of the " + sectionTitle(section);
      return false;
    }
    host::Decoded decoded =
        host::decodeTokens({reinterpret_cast<const char *>(buffer.data()), length});
    for (host::Token &token : decoded.tokens) {
      token.offset += tokenBytes;
      if (announced != nullptr && token.is<host::token::Reference>()) {
        const auto &ref = token.as<host::token::Reference>();
        if (ref.isStream())
          announced->push_back(Section{ref.kind == XYW_REFERENCE_HEADER ? Section::Kind::Header
                                                                        : Section::Kind::Footer,
                                       ref.pagesOrFormat, ref.stream});
      }
      if (handlers.token)
        handlers.token(section, token);
    }
    if (!decoded.ok) {
      error = path + ": malformed token in the " + sectionTitle(section) + " at byte " +
              std::to_string(tokenBytes + decoded.error.offset) + ": " + decoded.error.message;
      return false;
    }
    tokenBytes += length;
    if (handlers.progress)
      handlers.progress(section, percent);
    if (result == 0) {
      error = describeFailure(path, section, call, percent, tokenBytes, file, ctx);
      return false;
    }
    if (percent >= 100)
      break;
  }
  if (handlers.endSection)
    handlers.endSection(section);
  return true;
}

} // namespace

const char *sectionKindName(Section::Kind kind) {
  switch (kind) {
  case Section::Kind::Main:
    return "main";
  case Section::Kind::Header:
    return "header";
  case Section::Kind::Footer:
    return "footer";
  }
  return "?";
}

std::string sectionTitle(const Section &section) {
  if (section.kind == Section::Kind::Main)
    return "main text";
  const char *pages = section.pages == 0   ? "even pages"
                      : section.pages == 1 ? "odd pages"
                      : section.pages == 2 ? "all pages"
                                           : "pages code ?";
  return std::string(sectionKindName(section.kind)) + " " + std::to_string(section.stream) + " (" +
         pages + ")";
}

bool readDocumentFile(const std::string &path, host::FontTable &fonts,
                      const DocumentHandlers &handlers, std::string &error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    error = path + ": " +
            (ec && ec != std::errc::no_such_file_or_directory ? ec.message()
                                                              : std::string("no such file"));
    return false;
  }
  if (fs::is_directory(status)) {
    error = path + ": is a directory, not a document";
    return false;
  }
  host::FileStream file;
  if (!file.open(path)) {
    error = path + ": cannot open: " + file.error();
    return false;
  }
  std::uint64_t fileSize = 0;
  if (fs::is_regular_file(status)) {
    fileSize = fs::file_size(path, ec);
    if (ec)
      fileSize = 0;
    if (fileSize > 0x7FFFFFFFu) {
      error = path + ": too large for the reader (" + std::to_string(fileSize) + " bytes)";
      return false;
    }
  }

  ReaderInterface reader{};
  xywGetReaderInterface(&reader);
  host::Allocator allocator;
  std::uint32_t flag = 0;
  ContextGuard guard{reader, reader.allocateContext(fonts.data(), fonts.callback(), &flag,
                                                    allocator.services(), 0)};
  if (guard.ctx == nullptr) {
    error = path + ": the reader could not allocate its context";
    return false;
  }
  reader.initDoc(guard.ctx, 0, 0, file.stream());

  std::vector<Section> announced;
  if (!readSection(reader, guard.ctx, Section{}, path, fileSize, file, handlers, &announced, error))
    return false;
  for (const Section &section : announced) {
    if (reader.openStream(guard.ctx, 0, section.stream) == 0) {
      error = path + ": the reader could not open the " + sectionTitle(section);
      return false;
    }
    const bool ok =
        readSection(reader, guard.ctx, section, path, fileSize, file, handlers, nullptr, error);
    reader.closeStream(guard.ctx, 0);
    if (!ok)
      return false;
  }
  return true;
}

void reportError(const std::string &error) { std::fprintf(stderr, "xyw: %s\n", error.c_str()); }

} // namespace xyw::cli
