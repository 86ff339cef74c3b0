// SS, US, PS and NS: named styles, their records and their lookup.
#include "commands/styles.h"

#include <cstring>

#include "commands/counters.h"
#include "commands/fields.h"
#include "commands/handlers.h"
#include "commands/style_index.h"
#include "commands/targets.h"
#include "core/host.h"

namespace xyw {

namespace {

// The style named exactly `name` among the defined ones, or -1.
std::int32_t lookupDefined(const ReaderContext &ctx, const char *name) {
  return findIndexedStyle(ctx, name);
}

// Makes the record at styleCount exist, every new record zeroed so that a
// record below styleCapacity is always all zero or valid.
bool reserveNewStyle(ReaderContext &ctx) {
  const std::uint32_t before = ctx.doc.styles == nullptr ? 0 : ctx.doc.styleCapacity;
  const auto wanted = static_cast<std::uint64_t>(ctx.doc.styleCount) + 1;
  if (wanted > 0x7FFFFFFFu)
    return false;
  if (!reserveRecords(ctx, ctx.doc.styles, ctx.doc.styleCapacity,
                      static_cast<std::uint32_t>(wanted)))
    return false;
  if (ctx.doc.styleCapacity > before)
    std::memset(static_cast<void *>(ctx.doc.styles + before), 0,
                (ctx.doc.styleCapacity - before) * sizeof(StyleRecord));
  return true;
}

// Applies the style at `index` when it is a defined one and makes it the
// current style; returns whether it was.
bool applyIfDefined(ReaderContext &ctx, std::int64_t index, bool withOutlineNumber) {
  if (index < 0 || index >= ctx.doc.styleCount || ctx.doc.styles == nullptr ||
      static_cast<std::uint64_t>(index) >= ctx.doc.styleCapacity)
    return false;
  const auto at = static_cast<std::int32_t>(index);
  applyStyle(ctx, at);
  if (withOutlineNumber && ctx.doc.styles[at].outlineNumbered == 1)
    writeOutlineNumber(ctx, at);
  ctx.text->format.currentStyle = at;
  return true;
}

// The style index an offset "+n" or "-n" leads to; `text` follows the
// sign. The unit of the number plays no part.
bool offsetIndex(ReaderContext &ctx, const char *text, int sign, std::int64_t *index) {
  if (*text == '\0')
    return false;
  Fields f{&ctx, text, false};
  const double number = xyw::number(f);
  // An offset beyond any index leads nowhere.
  if (!(number > -4294967296.0 && number < 4294967296.0))
    return false;
  const auto n = static_cast<std::int64_t>(number);
  *index = static_cast<std::int64_t>(ctx.text->format.currentStyle) + sign * n;
  return true;
}

} // namespace

std::int32_t findStyle(const ReaderContext &ctx, const char *name) {
  return lookupDefined(ctx, name);
}

// The body of the definition is not read here: the command reader goes on
// with the command's following items, which write the record at
// currentStyle, and the command's end completes the definition.
int handleSS(ReaderContext &ctx, const Item &item) {
  if (ctx.text->cmd.inStyleDefinition != 0)
    return kDone;
  const char *name = item.args;
  if (*name == '\0')
    return kDone;
  const std::int32_t found = lookupDefined(ctx, name);
  if (found >= 0) {
    ctx.text->format.currentStyle = found;
    ctx.doc.styleFound = 1;
  } else {
    if (!reserveNewStyle(ctx))
      return recordFailure(ctx, FailureKind::NoMemory);
    const std::size_t length = std::strlen(name);
    if (length + 1 > 0xFFFFFFFFu)
      return recordFailure(ctx, FailureKind::NoMemory);
    auto *copy = static_cast<char *>(hostAlloc(ctx, static_cast<std::uint32_t>(length + 1)));
    if (copy == nullptr)
      return recordFailure(ctx, FailureKind::NoMemory);
    std::memcpy(copy, name, length + 1);
    StyleRecord &record = ctx.doc.styles[ctx.doc.styleCount];
    // A record that an unfinished definition left behind starts afresh.
    releaseBlock(ctx, record.name);
    std::memset(static_cast<void *>(&record), 0, sizeof record);
    record.name = copy;
    ctx.text->format.currentStyle = ctx.doc.styleCount;
    ctx.doc.styleFound = 0;
  }
  StyleRecord &record = ctx.doc.styles[ctx.text->format.currentStyle];
  if (std::strcmp(name, "#0") == 0) {
    ctx.text->format.para.leftIndent = 0.0;
    ctx.text->format.para.firstLineIndent = 0.0;
    ctx.text->format.para.rightIndent = 0.0;
    record.para.leftIndent = 0.0;
    record.para.firstLineIndent = 0.0;
    record.para.rightIndent = 0.0;
  }
  if (std::strcmp(name, "#1") == 0)
    ctx.doc.outlineDefinition = 1;
  ctx.text->cmd.inStyleDefinition = 1;
  ctx.text->cmd.cmdName[0] = '\0';
  if (ctx.text->cmd.cmdArgs != nullptr)
    ctx.text->cmd.cmdArgs[0] = '\0';
  ctx.text->cmd.cmdArgsLength = 0;
  return kDone;
}

void finishStyleDefinition(ReaderContext &ctx) {
  ctx.text->cmd.inStyleDefinition = 0;
  if (ctx.doc.styleFound == 0) {
    ++ctx.doc.styleCount;
    indexStyle(ctx, ctx.doc.styleCount - 1);
  }
  // A later end of a command without a definition must not count again.
  ctx.doc.styleFound = 1;
}

int handleUS(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  char *copy = copyArgumentText(ctx, item);
  if (copy == nullptr)
    return recordFailure(ctx, FailureKind::NoMemory);
  std::int64_t index = -1;
  bool chosen = false;
  if (copy[0] == '-')
    chosen = offsetIndex(ctx, copy + 1, -1, &index);
  else if (copy[0] == '+')
    chosen = offsetIndex(ctx, copy + 1, 1, &index);
  else {
    index = lookupDefined(ctx, copy);
    chosen = index >= 0;
  }
  if (chosen)
    applyIfDefined(ctx, index, true);
  hostFree(ctx, copy);
  return kDone;
}

int handlePS(ReaderContext &ctx, const Item &) {
  applyIfDefined(ctx, static_cast<std::int64_t>(ctx.text->format.currentStyle) - 1, false);
  return kDone;
}

int handleNS(ReaderContext &ctx, const Item &) {
  applyIfDefined(ctx, static_cast<std::int64_t>(ctx.text->format.currentStyle) + 1, false);
  return kDone;
}

} // namespace xyw
