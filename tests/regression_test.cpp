// Inputs the fuzz targets found faults with, reduced to a few bytes. Each
// runs through the checked host cycle (host/driver.h), which reports the
// first host rule a reading breaks.
#include <gtest/gtest.h>

#include <string>

#include "support/tokens.h"

namespace {

struct Case {
  const char *name;
  std::string document;
};

// "{" stands for 0xAE and "}" for 0xAF.
const Case kCases[] = {
    // Counter 1 in letters at value 0, written as an outline level's number:
    // letters have no form for 0, and its Text token is empty.
    {"outline_number_of_an_empty_letter_counter", xyw::test::doc("{DC1DA{SS#1}{C1,")},
    {"the_same_behind_a_filler_line",
     std::string(3759, 'x') + "\r\n" + xyw::test::doc("{DC1DA{SS#1}{C1,")},
};

class Regression : public ::testing::TestWithParam<Case> {};

TEST_P(Regression, KeepsEveryHostRule) {
  const xyw::host::DocumentReading r = xyw::test::checkedReading(GetParam().document);
  EXPECT_EQ(r.violation, "");
}

INSTANTIATE_TEST_SUITE_P(FuzzFindings, Regression, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
