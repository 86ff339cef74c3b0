// The dates every output shows, on the days where the pictures' numbers
// need their padding; each code's picture on an ordinary day is in the
// golden outputs.
#include <gtest/gtest.h>

#include <string>

#include "date_pictures.h"

namespace {

TEST(DatePictures, DatesShowAsTheirCodesPictures) {
  const struct {
    std::uint32_t code;
    xyw::host::CalendarDate date;
    const char *shown;
  } cases[] = {
      {0, {999, 3, 5}, "5 March, 0999"}, // yyyy is four digits, as ODT's field shows it
      {4, {999, 3, 5}, "Mar 5,0999"},
      {1, {2005, 1, 9}, "9-Jan-05"}, // yy keeps its zero
      {2, {2005, 1, 9}, "09-01-05"},
      {9, {2000, 12, 31}, "12/31/00"},
      {5, {2024, 12, 31}, "December, 24"},
      {7, {2024, 3, 5}, "Mar 5,2024"}, // a code without a picture shows as code 4
      {255, {2024, 3, 5}, "Mar 5,2024"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(xyw::host::formatDate(c.code, c.date), c.shown) << c.code;
}

} // namespace
