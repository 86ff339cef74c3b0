// DA places a date field: the host renders the date in the numbered format
// that the item's picture names, or in the one chosen last.
#include <cstring>

#include "commands/handlers.h"
#include "tokens/formatting.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

struct DatePicture {
  char picture[20];
  std::uint8_t code;
};

// Searched in this order; a picture matches only exactly (case, spaces and
// commas all count). Codes 7 and 8 have no picture.
constexpr DatePicture kDatePictures[] = {
    {"d Mmmm, yyyy", 0}, {"D MMMM, YYYY", 0}, {"D Mmmm, yyyy", 0}, {"d MMMM, yyyy", 0},
    {"d Mmmm, YYYY", 0}, {"d MMMM, YYYY", 0}, {"D Mmmm, YYYY", 0}, {"D MMMM, yyyy", 0},
    {"d-MMM-yy", 1},     {"d-Mmm-yy", 1},     {"D-MMM-YY", 1},     {"D-Mmm-yy", 1},
    {"d-Mmm-YY", 1},     {"d-MMM-YY", 1},     {"D-Mmm-YY", 1},     {"D-MMM-yy", 1},
    {"dd-MM-yy", 2},     {"DD-MM-YY", 2},     {"dd-mm-yy", 2},     {"DD-mm-yy", 2},
    {"dd-mm-YY", 2},     {"dd-MM-YY", 2},     {"DD-mm-YY", 2},     {"DD-MM-yy", 2},
    {"MMM-yy", 3},       {"Mmm-yyy", 3},      {"MMM-YYY", 3},      {"Mmm-YY", 3},
    {"MMM d,yyyy", 4},   {"MMM D,YYYY", 4},   {"Mmm d,yyyy", 4},   {"Mmm D,yyyy", 4},
    {"Mmm d,YYYY", 4},   {"Mmm D,YYYY", 4},   {"MMM d,YYYY", 4},   {"MMM D,yyyy", 4},
    {"MMMM, yy", 5},     {"Mmmm, yy", 5},     {"MMMM, YY", 5},     {"Mmmm, YY", 5},
    {"MMM d, yyyy", 6},  {"MMM D, YYYY", 6},  {"Mmm d, yyyy", 6},  {"Mmm D, yyyy", 6},
    {"Mmm d, YYYY", 6},  {"Mmm D, YYYY", 6},  {"MMM d, YYYY", 6},  {"MMM D, yyyy", 6},
    {"m/d/yy", 9},       {"M/D/YY", 9},       {"M/d/yy", 9},       {"m/D/yy", 9},
    {"m/d/YY", 9},       {"m/D/YY", 9},       {"M/d/YY", 9},       {"M/D/yy", 9},
};
static_assert(sizeof kDatePictures / sizeof kDatePictures[0] == 56);

} // namespace

int handleDA(ReaderContext &ctx, const Item &item) {
  if (item.length > 0) {
    for (const DatePicture &row : kDatePictures) {
      // The whole argument text must be the picture, a zero byte included.
      if (std::strlen(row.picture) == item.length &&
          std::memcmp(row.picture, item.args, item.length) == 0) {
        ctx.text->format.dateFormatCode = row.code;
        break;
      }
    }
  }
  // The field is content: the formatting given before it comes first.
  flushPending(ctx);
  writeFieldReference(ctx, XYW_REFERENCE_DATE, ctx.text->format.dateFormatCode);
  return kDone;
}

} // namespace xyw
