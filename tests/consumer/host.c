/* A host built against an installed xywreader, as a user of the packages
 * builds one: reads a document through the exported entry points and
 * prints its main text, a tab for each Tab token and a line end for each
 * ParaEnd, then the text of each header and footer it announced.
 * Usage: host FILE */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <xywreader/xywreader.h>

typedef struct {
  HostStream stream; /* first, so the library's pointer is ours */
  FILE *file;
} FileStream;

static uint32_t XYW_CALL readFile(HostStream *s, void *buffer, uint32_t count) {
  return (uint32_t)fread(buffer, 1, count, ((FileStream *)s)->file);
}
static int32_t XYW_CALL seekFile(HostStream *s, int32_t offset, uint32_t origin) {
  return fseek(((FileStream *)s)->file, offset, origin == 2 ? SEEK_END : SEEK_SET) == 0;
}
static uint32_t XYW_CALL tellFile(HostStream *s) {
  return (uint32_t)ftell(((FileStream *)s)->file);
}
static void *XYW_CALL hostAlloc(void *allocator, uint32_t size) {
  (void)allocator;
  return malloc(size ? size : 1);
}
static int32_t XYW_CALL hostFree(void *allocator, void *block) {
  (void)allocator;
  free(block);
  return 1;
}
static void *XYW_CALL hostRealloc(void *allocator, void *block, uint32_t size) {
  (void)allocator;
  return realloc(block, size ? size : 1);
}
static uint32_t XYW_CALL registerFont(uintptr_t data, uint32_t kind, const void *descriptor) {
  (void)data, (void)kind, (void)descriptor;
  return 1;
}

static uint32_t u32(const uint8_t *p) {
  return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* The size of the token at p (its code byte included), 0 for a code this
 * host does not know. */
static size_t tokenSize(const uint8_t *p, size_t left) {
  const uint32_t n = left >= 5 ? u32(p + 1) : 0;
  switch (p[0]) {
  case XYW_TOKEN_TEXT:
    return 5 + (size_t)n;
  case XYW_TOKEN_PARA_INDENT:
    return 14;
  case XYW_TOKEN_TAB_STOPS:
    return 5 + 5 * (size_t)n;
  case XYW_TOKEN_TAB:
  case XYW_TOKEN_LINE_SPACING:
    return 2;
  case XYW_TOKEN_ATTRIBUTE:
    return 5;
  case XYW_TOKEN_PARA_SPACING:
  case XYW_TOKEN_FONT:
    return 9;
  case XYW_TOKEN_COLUMNS:
    return n == 0 ? 5 : 26 + 4 * (size_t)n;
  case XYW_TOKEN_TABLE:
    return n == 0 || n == 0xFFFFFFFFu ? 5 : 10 + 4 * (size_t)n;
  case XYW_TOKEN_COLUMN_BREAK:
  case XYW_TOKEN_PAGE_BREAK:
  case XYW_TOKEN_PARA_END:
    return 1;
  case XYW_TOKEN_REFERENCE:
    return left < 2 ? 0 : p[1] <= XYW_REFERENCE_FOOTER ? 7 : p[1] == XYW_REFERENCE_DATE ? 83 : 23;
  case XYW_TOKEN_PAGE_LAYOUT:
    return 34;
  case XYW_TOKEN_COLOR:
    return 6;
  case XYW_TOKEN_GRAPHIC: {
    const uint8_t *end = memchr(p + 1, 0, left - 1);
    return end ? (size_t)(end - p) + 57 : 0;
  }
  default:
    return 0;
  }
}

/* Fills until 100 per cent, printing the text; in the main text (subs not
 * null) keeps the numbers of the headers and footers announced. Returns 0
 * on failure. */
static int readText(ReaderContext *ctx, uint32_t *subs, int *nsubs) {
  static uint8_t buffer[XYW_MIN_OUTPUT_BUFFER];
  uint32_t length, percent = 0;
  while (percent < 100) {
    length = 0;
    if (!xywFillBuffer(ctx, buffer, &length, &percent, 0))
      return 0;
    for (size_t at = 0, size; at < length; at += size) {
      size = tokenSize(buffer + at, length - at);
      if (size == 0 || size > length - at)
        return fprintf(stderr, "host: unexpected token %u\n", buffer[at]), 0;
      if (buffer[at] == XYW_TOKEN_TEXT)
        fwrite(buffer + at + 5, 1, size - 5, stdout);
      else if (buffer[at] == XYW_TOKEN_TAB)
        putchar('\t');
      else if (buffer[at] == XYW_TOKEN_PARA_END)
        putchar('\n');
      else if (buffer[at] == XYW_TOKEN_REFERENCE && size == 7 && subs != NULL && *nsubs < 64)
        subs[(*nsubs)++] = u32(buffer + at + 3);
    }
  }
  return 1;
}

int main(int argc, char **argv) {
  if (argc != 2)
    return fprintf(stderr, "usage: host FILE\n"), 2;
  FileStream in = {0};
  in.stream.read = readFile;
  in.stream.seek = seekFile;
  in.stream.tell = tellFile;
  if ((in.file = fopen(argv[1], "rb")) == NULL)
    return perror(argv[1]), 1;
  HostServices services = {0};
  services.alloc = hostAlloc;
  services.free = hostFree;
  services.realloc = hostRealloc;

  /* The table a loading host would use: six slots filled, 4 and 5 not. */
  ReaderInterface table;
  memset(&table, 0, sizeof table);
  xywGetReaderInterface(&table);
  if (!table.allocateContext || !table.freeContext || !table.initDoc || !table.fillBuffer ||
      table.reserved4 || table.reserved5 || !table.openStream || !table.closeStream)
    return fprintf(stderr, "host: the interface table is not as documented\n"), 1;

  uint32_t flag = 0, subs[64];
  int nsubs = 0, ok = 0;
  ReaderContext *ctx = xywAllocateContext(0, registerFont, &flag, &services, 0);
  if (ctx != NULL && xywInitDoc(ctx, 0, 0, &in.stream) && readText(ctx, subs, &nsubs)) {
    ok = 1;
    for (int i = 0; ok && i < nsubs; ++i) {
      printf("\n--- %u ---\n", (unsigned)subs[i]);
      ok = xywOpenStream(ctx, 0, subs[i]) && readText(ctx, NULL, NULL) && xywCloseStream(ctx, 0);
    }
  }
  if (ctx != NULL)
    xywFreeContext(ctx);
  fclose(in.file);
  if (!ok)
    fprintf(stderr, "host: %s: the reader failed\n", argv[1]);
  return ok ? 0 : 1;
}
