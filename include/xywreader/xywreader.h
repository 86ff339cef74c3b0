/*
 * xywreader: a reader for XyWrite 4 documents.
 *
 * The host loads the library, asks for its reader interface, and for each
 * document allocates a context, binds a stream, and fills buffers with tokens
 * until the percentage reaches 100. Headers and footers announced in the
 * token stream are then read as sub-documents. The library owns no file and no
 * heap: every byte comes through the host's stream and allocator.
 *
 * The layout of every structure here is that of the 32-bit build; on a 64-bit
 * build every four-byte slot becomes pointer-sized.
 */
#ifndef XYWREADER_XYWREADER_H
#define XYWREADER_XYWREADER_H

#include <stdint.h>

#if defined(__i386__) || defined(_M_IX86)
#if defined(_MSC_VER)
#define XYW_CALL __stdcall
#else
#define XYW_CALL __attribute__((stdcall))
#endif
#else
#define XYW_CALL
#endif

#if defined(_WIN32)
#if defined(XYWREADER_BUILDING)
#define XYW_EXPORT __declspec(dllexport)
#else
#define XYW_EXPORT
#endif
#elif defined(__GNUC__)
#define XYW_EXPORT __attribute__((visibility("default")))
#else
#define XYW_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Token codes of the output stream. Multi-byte integers are little-endian
 * and unaligned; a token is a code byte followed by its payload. */
enum XywToken {
  XYW_TOKEN_TEXT = 0,          /* u32 n; n bytes */
  XYW_TOKEN_PARA_INDENT = 1,   /* i32 left, i32 right, i32 first line; u8 alignment */
  XYW_TOKEN_TAB_STOPS = 2,     /* u32 n; n x (u8 kind, i32 position) */
  XYW_TOKEN_TAB = 3,           /* u8 0 */
  XYW_TOKEN_ATTRIBUTE = 4,     /* u32 attribute code (0x8000 = on) */
  XYW_TOKEN_PARA_SPACING = 5,  /* u32 0; i32 spacing */
  XYW_TOKEN_COLUMNS = 6,       /* u32 n; n x i32; u32 x4; i32; u8 -- or u32 0 */
  XYW_TOKEN_TABLE = 7,         /* u32 n; u8 flags; n x i32; u32 -- or u32 0 / ~0 */
  XYW_TOKEN_COLUMN_BREAK = 8,  /* no payload */
  XYW_TOKEN_REFERENCE = 10,    /* u8 kind; kind-specific payload */
  XYW_TOKEN_PAGE_BREAK = 12,   /* no payload */
  XYW_TOKEN_PARA_END = 13,     /* no payload */
  XYW_TOKEN_FONT = 15,         /* u32 font index (host number - 1); i32 points */
  XYW_TOKEN_PAGE_LAYOUT = 16,  /* u8 2; eight i32 */
  XYW_TOKEN_LINE_SPACING = 18, /* u8 code */
  XYW_TOKEN_COLOR = 19,        /* u8 0 text / 1 background; u32 0x00BBGGRR */
  XYW_TOKEN_GRAPHIC = 20       /* name, 0; i32 width, height; 12 x u32 */
};

/* Kinds of the Reference token. */
enum XywReferenceKind {
  XYW_REFERENCE_HEADER = 0,
  XYW_REFERENCE_FOOTER = 1,
  XYW_REFERENCE_PAGE_NUMBER = 3,
  XYW_REFERENCE_PAGE_NUMBER_2 = 4,
  XYW_REFERENCE_DATE = 5
};

/* A fill call writes while its buffer holds fewer than XYW_OUTPUT_LIMIT
 * bytes, then finishes the step under way, which adds at most
 * XYW_MAX_STEP_OUTPUT bytes: a text run of up to one 4096-byte window with
 * the formatting flushed before it, or the tokens of one command item. So a
 * host buffer of XYW_MIN_OUTPUT_BUFFER bytes is always enough. */
#define XYW_OUTPUT_LIMIT 4096u
#define XYW_MAX_STEP_OUTPUT 8192u
#define XYW_MIN_OUTPUT_BUFFER (XYW_OUTPUT_LIMIT + XYW_MAX_STEP_OUTPUT)

/* Size of the font descriptor handed to the font callback (the LOGFONTA
 * layout: 28 zero bytes, then a 32-byte face name). */
#define XYW_FONT_DESCRIPTOR_SIZE 60u
#define XYW_FONT_FACE_OFFSET 28u
#define XYW_FONT_FACE_SIZE 32u

typedef struct ReaderContext ReaderContext;

typedef void *(XYW_CALL *XywAllocFn)(void *allocator, uint32_t size);
typedef int32_t(XYW_CALL *XywFreeFn)(void *allocator, void *block);
typedef void *(XYW_CALL *XywReallocFn)(void *allocator, void *block, uint32_t size);

/* The host's services. Only the last four slots are used; the address of
 * `allocator` (not its value) is the first argument of each call. */
typedef struct HostServices {
  void *reserved[33];
  void *allocator;
  XywAllocFn alloc;
  XywFreeFn free;
  XywReallocFn realloc;
} HostServices;

typedef struct HostStream HostStream;
typedef uint32_t(XYW_CALL *XywReadFn)(HostStream *stream, void *buffer, uint32_t count);
/* origin 0 = from the start, 2 = from the end; nonzero on success */
typedef int32_t(XYW_CALL *XywSeekFn)(HostStream *stream, int32_t offset, uint32_t origin);
typedef uint32_t(XYW_CALL *XywTellFn)(HostStream *stream);

/* The document stream. Only read, seek and tell are used. */
struct HostStream {
  void *reserved0[9];
  XywReadFn read;
  void *reserved10;
  XywSeekFn seek;
  XywTellFn tell;
};

/* Registers a font (a 60-byte LOGFONTA-style descriptor) and returns the
 * host's number for it; Font tokens carry that number less one. */
typedef uint32_t(XYW_CALL *XywFontCallback)(uintptr_t data, uint32_t kind, const void *descriptor);

typedef ReaderContext *(XYW_CALL *XywAllocateContextFn)(uintptr_t fontCallbackData,
                                                        XywFontCallback fontCallback,
                                                        uint32_t *flag, HostServices *host,
                                                        uint32_t reserved);
typedef int32_t(XYW_CALL *XywFreeContextFn)(ReaderContext *context);
typedef int32_t(XYW_CALL *XywInitDocFn)(ReaderContext *context, uint32_t reserved1,
                                        uint32_t reserved2, HostStream *stream);
typedef int32_t(XYW_CALL *XywFillBufferFn)(ReaderContext *context, uint8_t *buffer,
                                           uint32_t *length, uint32_t *percent, uint32_t reserved);
typedef int32_t(XYW_CALL *XywOpenStreamFn)(ReaderContext *context, uint32_t mode, uint32_t number);
typedef int32_t(XYW_CALL *XywCloseStreamFn)(ReaderContext *context, uint32_t mode);

/* Eight slots owned by the host; slots 4 and 5 are never written. */
typedef struct ReaderInterface {
  XywAllocateContextFn allocateContext;
  XywFreeContextFn freeContext;
  XywInitDocFn initDoc;
  XywFillBufferFn fillBuffer;
  void *reserved4;
  void *reserved5;
  XywOpenStreamFn openStream;
  XywCloseStreamFn closeStream;
} ReaderInterface;

XYW_EXPORT void XYW_CALL xywGetReaderInterface(ReaderInterface *table);
XYW_EXPORT ReaderContext *XYW_CALL xywAllocateContext(uintptr_t fontCallbackData,
                                                      XywFontCallback fontCallback, uint32_t *flag,
                                                      HostServices *host, uint32_t reserved);
XYW_EXPORT int32_t XYW_CALL xywFreeContext(ReaderContext *context);
XYW_EXPORT int32_t XYW_CALL xywInitDoc(ReaderContext *context, uint32_t reserved1,
                                       uint32_t reserved2, HostStream *stream);
/* Appends tokens to buffer after the *length bytes it holds (at most
 * XYW_OUTPUT_LIMIT; a call with more is refused) and stores the new length
 * and the progress, 0 to 100, into *length and *percent. Returns 1; call
 * again while the percentage is below 100. A call reads as much of the
 * stream as its 4096-byte block takes, however few bytes each read gives.
 * A damaged document: the call that meets the fault returns 1 below 100 per
 * cent with every token before the faulty command (never a token of that
 * command), and the next call returns 0. A call that returns 0 writes
 * nothing the host may read and leaves *length and *percent as they were;
 * every later call returns 0 too, until xywInitDoc. */
XYW_EXPORT int32_t XYW_CALL xywFillBuffer(ReaderContext *context, uint8_t *buffer, uint32_t *length,
                                          uint32_t *percent, uint32_t reserved);
XYW_EXPORT int32_t XYW_CALL xywOpenStream(ReaderContext *context, uint32_t mode, uint32_t number);
XYW_EXPORT int32_t XYW_CALL xywCloseStream(ReaderContext *context, uint32_t mode);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* XYWREADER_XYWREADER_H */
