// CT, CO and EC: multi-column text. Each writes its tokens at once and
// applies the style of the column it enters.
#include <cstring>

#include "commands/fields.h"
#include "commands/handlers.h"
#include "commands/styles.h"
#include "core/host.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

// Before a column break and the end of the columns every attribute that
// is on is switched off, bold first.
void attributesOff(ReaderContext &ctx) {
  std::uint32_t *flags[4] = {&ctx.text->format.chars.boldOn, &ctx.text->format.chars.italicOn,
                             &ctx.text->format.chars.underlineOn, &ctx.text->format.chars.dnOn};
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (*flags[i] == 1) {
      writeAttribute(ctx, 1u << i);
      *flags[i] = 0;
    }
  }
}

struct ColumnPlan {
  std::uint32_t measures[kMaxColumns];
  std::uint32_t styles[kMaxColumns];
};

// Reads the columns' measures and styles from the fields after the first.
// Returns kFailed on an unknown unit, kDone with *complete false when a "/"
// ends the text.
int readColumns(ReaderContext &ctx, Fields &f, std::uint32_t count, char *name, ColumnPlan &plan,
                bool *complete) {
  *complete = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    double v = 0.0;
    if (!twips(f, &v))
      return kFailed;
    plan.measures[i] = static_cast<std::uint32_t>(truncateToInt(v));
    auto style = static_cast<std::uint32_t>(ctx.text->format.currentStyle);
    if (*f.cursor == '/') {
      ++f.cursor;
      if (*f.cursor == '\0')
        return kDone;
      std::size_t length = 0;
      while (f.cursor[length] != '\0' && f.cursor[length] != ',')
        ++length;
      std::memcpy(name, f.cursor, length);
      name[length] = '\0';
      f.cursor += length;
      const std::int32_t found = findStyle(ctx, name);
      if (found >= 0)
        style = static_cast<std::uint32_t>(found);
    }
    plan.styles[i] = style;
    if (*f.cursor == ',')
      ++f.cursor;
  }
  *complete = true;
  return kDone;
}

} // namespace

int handleCT(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  std::uint32_t fields = 1;
  for (const char *p = item.args; *p != '\0'; ++p)
    if (*p == ',')
      ++fields;
  if (fields < 2 || fields > static_cast<std::uint32_t>(kMaxColumns) + 1)
    return kDone;
  Fields f = fieldsOf(ctx, item);
  double lead = 0.0;
  if (!twips(f, &lead))
    return kFailed;
  const std::uint32_t count = fields - 1;
  if (!more(f))
    return kDone;
  // Room for any style name the rest of the text can hold.
  const std::size_t rest = std::strlen(f.cursor);
  auto *name = static_cast<char *>(hostAlloc(ctx, static_cast<std::uint32_t>(rest + 1)));
  if (name == nullptr)
    return recordFailure(ctx, FailureKind::NoMemory);
  ColumnPlan plan{};
  bool complete = false;
  const int result = readColumns(ctx, f, count, name, plan, &complete);
  hostFree(ctx, name);
  if (result != kDone || !complete)
    return result;

  Document &doc = ctx.doc;
  doc.columnLead = static_cast<std::uint32_t>(truncateToInt(lead));
  std::memcpy(doc.columnMeasures, plan.measures, sizeof doc.columnMeasures);
  std::memcpy(doc.columnStyles, plan.styles, sizeof doc.columnStyles);
  doc.columnCount = static_cast<std::int32_t>(count);
  doc.currentColumn = 1;
  doc.columnsBaseStyle = static_cast<std::uint32_t>(ctx.text->format.currentStyle);
  if (doc.halfGutterA == 0)
    doc.halfGutterA = 144;
  if (doc.halfGutterB == 0)
    doc.halfGutterB = 144;
  writeColumns(ctx, doc.columnMeasures, count, doc.halfGutterA, doc.etValue, doc.halfGutterB,
               doc.eeValue, doc.columnLead, static_cast<std::uint8_t>(doc.tableFlag));
  applyStyle(ctx, static_cast<std::int32_t>(doc.columnStyles[0]));
  return kDone;
}

// CO 1 goes back to the first column; any other text to the next one.
int handleCO(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  Document &doc = ctx.doc;
  attributesOff(ctx);
  if (item.args[0] == '1')
    doc.currentColumn = 1;
  else if (doc.currentColumn < 0x7FFFFFFF)
    ++doc.currentColumn;
  writeColumnBreak(ctx);
  if (doc.currentColumn < 1 || doc.currentColumn > doc.columnCount ||
      doc.currentColumn > kMaxColumns)
    return kDone;
  applyStyle(ctx, static_cast<std::int32_t>(doc.columnStyles[doc.currentColumn - 1]));
  return kDone;
}

int handleEC(ReaderContext &ctx, const Item &) {
  attributesOff(ctx);
  writeColumnsEnd(ctx);
  applyStyle(ctx, static_cast<std::int32_t>(ctx.doc.columnsBaseStyle));
  return kDone;
}

} // namespace xyw
