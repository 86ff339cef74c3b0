// The options a user gives the filter (soffice --infilter="XyWrite:...").
#include <gtest/gtest.h>

#include "filter_options.h"

namespace {

using xyw::office::readFilterOptions;
using xyw::revenge::ParseOptions;

// Each row gets new options, so no date carries over from the row before. A comma after the last
// option is accepted here, while the test below refuses one before the first.
TEST(FilterOptions, ReadsADay) {
  const struct {
    const char *text;
    int year, month, day; // 0: no date
  } cases[] = {
      {"", 0, 0, 0},
      {"date=2024-03-05", 2024, 3, 5},
      {"date=2024-02-29", 2024, 2, 29}, // a leap year
      {"date=2000-02-29", 2000, 2, 29},
      {"date=1987-12-31", 1987, 12, 31},
      {"date=2024-03-05,", 2024, 3, 5},
      {"date=2024-03-05,date=2024-04-01", 2024, 4, 1}, // the last one holds
  };
  for (const auto &c : cases) {
    ParseOptions options;
    std::string error;
    ASSERT_TRUE(readFilterOptions(c.text, options, error)) << c.text << ": " << error;
    EXPECT_EQ(error, "") << c.text;
    // The row without a date has to succeed too and leave options.date unset; the checks below it
    // dereference the date.
    if (c.year == 0) {
      EXPECT_FALSE(options.date) << c.text;
      continue;
    }
    ASSERT_TRUE(options.date) << c.text;
    EXPECT_EQ(options.date->year, c.year) << c.text;
    EXPECT_EQ(options.date->month, c.month) << c.text;
    EXPECT_EQ(options.date->day, c.day) << c.text;
  }
}

// The text of each error is compared whole, so a change of wording shows here. 1900-02-29 is
// refused although 2000-02-29 is taken above: a century is a leap year only when 400 divides it.
TEST(FilterOptions, RefusesWhatItCannotTakeAndKeepsTheOptions) {
  const struct {
    const char *text, *error;
  } cases[] = {
      {"date=2023-02-29", "the date \"2023-02-29\" is not a day written YYYY-MM-DD"},
      {"date=1900-02-29", "the date \"1900-02-29\" is not a day written YYYY-MM-DD"},
      {"date=2024-04-31", "the date \"2024-04-31\" is not a day written YYYY-MM-DD"},
      {"date=2024-13-01", "the date \"2024-13-01\" is not a day written YYYY-MM-DD"},
      {"date=2024-00-10", "the date \"2024-00-10\" is not a day written YYYY-MM-DD"},
      {"date=0000-01-01", "the date \"0000-01-01\" is not a day written YYYY-MM-DD"},
      {"date=3/5/24", "the date \"3/5/24\" is not a day written YYYY-MM-DD"},
      {"date=2024-3-5", "the date \"2024-3-5\" is not a day written YYYY-MM-DD"},
      {"date=", "the date \"\" is not a day written YYYY-MM-DD"},
      {"date", "unknown option \"date\" (the filter takes date=YYYY-MM-DD)"},
      {"Date=2024-03-05", "unknown option \"Date=2024-03-05\" (the filter takes date=YYYY-MM-DD)"},
      {"date=2024-03-05,colour=red",
       "unknown option \"colour=red\" (the filter takes date=YYYY-MM-DD)"},
      {",date=2024-03-05", "unknown option \"\" (the filter takes date=YYYY-MM-DD)"},
  };
  for (const auto &c : cases) {
    ParseOptions options;
    // A date set beforehand shows whether a refused text changed anything. In
    // "date=2024-03-05,colour=red" the first option is good, yet the year has to stay 1999:
    // options are taken all together or not at all.
    options.date = xyw::revenge::Date{1999, 1, 2};
    std::string error;
    EXPECT_FALSE(readFilterOptions(c.text, options, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    ASSERT_TRUE(options.date) << c.text;
    EXPECT_EQ(options.date->year, 1999) << c.text;
  }
}

} // namespace
