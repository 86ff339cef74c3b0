// TS and TR: the tab stop list. The flush writes the TabStops token.
#include <cstdint>

#include "commands/fields.h"
#include "commands/handlers.h"
#include "tokens/formatting.h"

namespace xyw {

namespace {

std::uint8_t kindOf(char letter) {
  switch (letter) {
  case 'R':
    return 1;
  case 'C':
    return 2;
  case 'D':
    return 3;
  default:
    return 0;
  }
}

} // namespace

int handleTS(ReaderContext &ctx, const Item &item) {
  if (item.args[0] == '\0')
    return kDone;
  int fields = 1;
  for (const char *p = item.args; *p != '\0'; ++p)
    if (*p == ',')
      ++fields;
  if (fields > kMaxTabs)
    fields = kMaxTabs;
  // The reading stops after each unit name, so that the kind letter after
  // a position can be seen.
  Fields f = fieldsOf(ctx, item, true);
  std::uint8_t kinds[kMaxTabs] = {};
  double positions[kMaxTabs] = {};
  int count = 0;
  for (int i = 0; i < fields; ++i) {
    // A text ending in a comma has an empty last field, which holds no
    // position: the list ends before it.
    if (!more(f))
      break;
    if (!twips(f, &positions[i]))
      return kFailed;
    // A list that begins at 0 is ignored; the stops in force stay.
    if (i == 0 && positions[i] == 0.0)
      return kDone;
    kinds[i] = kindOf(*f.cursor);
    if (kinds[i] != 0)
      ++f.cursor;
    if (*f.cursor == ',')
      ++f.cursor;
    count = i + 1;
  }
  if (count == 0)
    return kDone;
  ParaGroup &target = *item.target->para;
  for (int i = 0; i < kMaxTabs; ++i) {
    target.tabTypes[i] = kinds[i];
    target.tabPositions[i] = positions[i];
  }
  target.tabCount = count;
  target.tabStopsPending = 1;
  return kDone;
}

// TR knows the style being defined and the text; a note format has no reset
// of its own, so inside one TR resets the text's stops.
int handleTR(ReaderContext &, const Item &item) {
  setDefaultTabs(*item.target->para);
  item.target->para->tabStopsPending = 1;
  return kDone;
}

} // namespace xyw
