// IG: a graphic held in a file of its own, passed to the host by name and
// size. The file itself is never opened.
#include <cstring>

#include "commands/fields.h"
#include "commands/handlers.h"
#include "core/host.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// No file system takes a longer path; a longer name writes no token, so
// that one command cannot make one call write an unbounded token.
constexpr std::size_t kMaxFileName = 259;

// Reads the file name and the size; false when the command writes nothing.
bool readGraphic(ReaderContext &ctx, const Item &item, char *name, std::size_t *nameLength,
                 std::int32_t *width, std::int32_t *height) {
  const char *cursor = item.args;
  std::size_t length = 0;
  while (cursor[length] != '\0' && cursor[length] != ',')
    ++length;
  std::memcpy(name, cursor, length);
  name[length] = '\0';
  *nameLength = length;
  cursor += length;
  if (*cursor == ',')
    ++cursor;
  // The second field is not used.
  const char *comma = std::strchr(cursor, ',');
  if (comma == nullptr)
    return false;
  cursor = comma + 1;
  if (*cursor == '\0')
    return false;
  // The size follows the first space. An unknown unit writes nothing but
  // does not fail the reading.
  while (*cursor != '\0' && *cursor != ' ')
    ++cursor;
  Fields f = fieldsOf(ctx, item);
  f.cursor = cursor;
  next(f);
  if (f.factor == kUnknownUnit)
    return false;
  *width = truncateToInt(value(f));
  // One separator between width and height, "x" or "/".
  if (more(f))
    ++f.cursor;
  next(f);
  if (f.factor == kUnknownUnit)
    return false;
  *height = truncateToInt(value(f));
  return length <= kMaxFileName;
}

} // namespace

int handleIG(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  const std::size_t size = std::strlen(item.args) + 1;
  auto *name = static_cast<char *>(hostAlloc(ctx, static_cast<std::uint32_t>(size)));
  if (name == nullptr)
    return kDone;
  std::size_t length = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (readGraphic(ctx, item, name, &length, &width, &height)) {
    // The graphic is content: the formatting given before it comes first.
    flushPending(ctx);
    writeGraphic(ctx, name, static_cast<std::uint32_t>(length), width, height);
  }
  hostFree(ctx, name);
  return kDone;
}

} // namespace xyw
