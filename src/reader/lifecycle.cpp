#include "reader/lifecycle.h"

#include <cstring>
#include <initializer_list>

#include "commands/targets.h"
#include "core/host.h"
#include "scanner/fill_loop.h"
#include "scanner/plain_runs.h"
#include "scanner/stages.h"
#include "tokens/formatting.h"

namespace xyw {

ReaderContext *allocateContext(std::uintptr_t fontCallbackData, XywFontCallback fontCallback,
                               HostServices *host) {
  if (host == nullptr)
    return nullptr;
  void *memory = host->alloc(&host->allocator, static_cast<std::uint32_t>(sizeof(ReaderContext)));
  if (memory == nullptr)
    return nullptr;
  // Fresh host memory is never assumed to be zero.
  std::memset(memory, 0, sizeof(ReaderContext));
  auto *ctx = static_cast<ReaderContext *>(memory);
  ctx->fontCallbackData = fontCallbackData;
  ctx->fontCallback = fontCallback;
  ctx->host = host;
  ctx->text = &ctx->main;
  ctx->runScan = runScanOfProcessor();
  bindOwnTarget(ctx->main);
  bindOwnTarget(ctx->sub);
  return ctx;
}

void releaseDocument(ReaderContext &ctx) {
  if (ctx.doc.styles != nullptr) {
    // Names exist only in records that a definition has reached: the
    // defined ones and the one a definition left open.
    const std::uint32_t used = ctx.doc.styleCapacity;
    for (std::uint32_t i = 0; i < used; ++i)
      releaseBlock(ctx, ctx.doc.styles[i].name);
    releaseBlock(ctx, ctx.doc.styles);
  }
  ctx.doc.styleCapacity = 0;
  ctx.doc.styleCount = 0;
  releaseBlock(ctx, ctx.doc.styleSlots);
  ctx.doc.styleSlotCount = 0;
  ctx.doc.styleIndexLost = 0;
  releaseBlock(ctx, ctx.doc.notes);
  ctx.doc.noteCapacity = 0;
  ctx.doc.noteCount = 0;
  releaseBlock(ctx, ctx.doc.streams);
  ctx.doc.streamCapacity = 0;
  ctx.doc.streamCount = 0;
  ctx.doc.streamRecorded = 0;
  for (CommandGroup *c : {&ctx.main.cmd, &ctx.sub.cmd}) {
    releaseBlock(ctx, c->cmdArgs);
    c->cmdArgsLength = 0;
    c->cmdArgsCapacity = 0;
  }
  ctx.text = &ctx.main;
}

bool startDocument(ReaderContext &ctx) {
  Text &main = ctx.main;
  // A length that does not fit the signed 32 bits (a file of 2 GiB or more)
  // would read as an empty document; it is refused instead.
  if (main.input.streamLength < 0) {
    recordFailure(ctx, FailureKind::StreamTooLong);
    failText(main);
    return false;
  }
  // What an earlier document on the context left is released, and
  // everything starts from its defaults.
  releaseDocument(ctx);
  ctx.doc = Document{};
  startText(main, 0, static_cast<std::uint32_t>(main.input.streamLength));
  main.format = Formatting{};
  void *records = hostAlloc(ctx, kInitialStyles * sizeof(StyleRecord));
  if (records == nullptr) {
    recordFailure(ctx, FailureKind::NoMemory);
    failText(main);
    return false;
  }
  ctx.doc.styles = static_cast<StyleRecord *>(records);
  ctx.doc.styleCapacity = kInitialStyles;
  std::memset(ctx.doc.styles, 0, kInitialStyles * sizeof(StyleRecord));
  setDocumentDefaults(ctx);
  beginText(main);
  return true;
}

std::int32_t freeContext(ReaderContext *ctx) {
  releaseDocument(*ctx);
  HostServices *host = ctx->host;
  return host->free(&host->allocator, ctx);
}

} // namespace xyw
