// The seven entry points that the host reaches through its reader interface.
#include <cstddef>

#include "core/context.h"
#include "reader/lifecycle.h"
#include "scanner/fill_loop.h"
#include "scanner/stages.h"

// The ABI's byte offsets are those of a 32-bit build; on 64-bit every
// four-byte slot is pointer-sized.
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(HostServices, allocator) == 132);
static_assert(offsetof(HostServices, alloc) == 136);
static_assert(offsetof(HostServices, free) == 140);
static_assert(offsetof(HostServices, realloc) == 144);
static_assert(offsetof(HostStream, read) == 36);
static_assert(offsetof(HostStream, seek) == 44);
static_assert(offsetof(HostStream, tell) == 48);
static_assert(sizeof(ReaderInterface) == 32);
#else
static_assert(offsetof(HostServices, allocator) == 33 * sizeof(void *));
static_assert(offsetof(HostServices, realloc) == 36 * sizeof(void *));
static_assert(offsetof(HostStream, read) == 9 * sizeof(void *));
static_assert(offsetof(HostStream, seek) == 11 * sizeof(void *));
static_assert(offsetof(HostStream, tell) == 12 * sizeof(void *));
#endif
static_assert(XYW_FONT_FACE_OFFSET + XYW_FONT_FACE_SIZE == XYW_FONT_DESCRIPTOR_SIZE);

extern "C" {

XYW_EXPORT void XYW_CALL xywGetReaderInterface(ReaderInterface *table) {
  if (table == nullptr)
    return;
  table->allocateContext = xywAllocateContext;
  table->freeContext = xywFreeContext;
  table->initDoc = xywInitDoc;
  table->fillBuffer = xywFillBuffer;
  table->openStream = xywOpenStream;
  table->closeStream = xywCloseStream;
}

XYW_EXPORT ReaderContext *XYW_CALL xywAllocateContext(std::uintptr_t fontCallbackData,
                                                      XywFontCallback fontCallback,
                                                      std::uint32_t *flag, HostServices *host,
                                                      std::uint32_t) {
  ReaderContext *ctx = xyw::allocateContext(fontCallbackData, fontCallback, host);
  if (flag != nullptr)
    *flag = 1;
  return ctx;
}

XYW_EXPORT std::int32_t XYW_CALL xywFreeContext(ReaderContext *context) {
  if (context == nullptr)
    return 0;
  return xyw::freeContext(context);
}

XYW_EXPORT std::int32_t XYW_CALL xywInitDoc(ReaderContext *context, std::uint32_t, std::uint32_t,
                                            HostStream *stream) {
  if (context == nullptr || stream == nullptr)
    return 0;
  context->stream = stream;
  // A new reading of the main text; the next fill call sets up the rest.
  context->text = &context->main;
  xyw::bindReading(context->main);
  stream->seek(stream, 0, 2);
  context->main.input.streamLength = static_cast<std::int32_t>(stream->tell(stream));
  stream->seek(stream, 0, 0);
  return 1;
}

XYW_EXPORT std::int32_t XYW_CALL xywFillBuffer(ReaderContext *context, std::uint8_t *buffer,
                                               std::uint32_t *length, std::uint32_t *percent,
                                               std::uint32_t) {
  if (context == nullptr || buffer == nullptr || length == nullptr || percent == nullptr ||
      context->stream == nullptr)
    return 0;
  // What the host says the buffer holds already is kept, and the call
  // appends after it. More than one step's worth of room is then no longer
  // certain: such a call is refused and the buffer left as it is.
  const std::uint32_t held = *length;
  if (held > XYW_OUTPUT_LIMIT)
    return 0;
  context->outStart = buffer;
  context->out = buffer + held;
  if (context->text->stage == xyw::Stage::Start && !xyw::startDocument(*context))
    return 0;
  return xyw::fillLoop(*context, length, percent);
}

XYW_EXPORT std::int32_t XYW_CALL xywOpenStream(ReaderContext *context, std::uint32_t mode,
                                               std::uint32_t number) {
  if (mode != 0 && mode != 1)
    return 1;
  if (context == nullptr || number > 0x7FFFFFFFu)
    return 0;
  return xyw::openSubStream(*context, static_cast<std::int32_t>(number));
}

XYW_EXPORT std::int32_t XYW_CALL xywCloseStream(ReaderContext *context, std::uint32_t mode) {
  if (mode != 0 && mode != 1)
    return 1;
  if (context == nullptr)
    return 0;
  return xyw::closeSubStream(*context);
}

} // extern "C"
