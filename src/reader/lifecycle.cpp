#include "reader/lifecycle.h"

#include <cstring>

#include "reader/host.h"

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
  return ctx;
}

void releaseDocument(ReaderContext &ctx) {
  if (ctx.styles != nullptr) {
    // Names exist only in records that a definition has reached: the
    // defined ones and the one a definition left open.
    const std::uint32_t used = ctx.styleCapacity;
    for (std::uint32_t i = 0; i < used; ++i)
      releaseBlock(ctx, ctx.styles[i].name);
    releaseBlock(ctx, ctx.styles);
  }
  ctx.styleCapacity = 0;
  ctx.styleCount = 0;
  releaseBlock(ctx, ctx.styleSlots);
  ctx.styleSlotCount = 0;
  ctx.styleIndexLost = 0;
  releaseBlock(ctx, ctx.page.notes);
  ctx.page.noteCapacity = 0;
  ctx.page.noteCount = 0;
  releaseBlock(ctx, ctx.streams);
  ctx.streamCapacity = 0;
  ctx.streamCount = 0;
  ctx.streamRecorded = 0;
  releaseBlock(ctx, ctx.cmd.cmdArgs);
  ctx.cmd.cmdArgsLength = 0;
  ctx.cmd.cmdArgsCapacity = 0;
  releaseBlock(ctx, ctx.save.savedCommand.cmdArgs);
  ctx.inSubStream = 0;
}

std::int32_t freeContext(ReaderContext *ctx) {
  releaseDocument(*ctx);
  HostServices *host = ctx->host;
  return host->free(&host->allocator, ctx);
}

} // namespace xyw
