// TS and TR: the TabStops token that the next text is preceded by.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

struct TabCase {
  const char *name;
  std::string document;
  std::string expected; // tokens after the defaults
};

class TabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTest, GivesTheTokens) {
  const TabCase &c = GetParam();
  const Outcome r = readDoc(doc(c.document));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected));
}

const std::string x = text("x");

std::string numberedFields(int count) {
  std::string fields;
  for (int i = 1; i <= count; ++i)
    fields += (i > 1 ? "," : "") + std::to_string(i) + "PT";
  return fields;
}

Stops numberedStops(int count) {
  Stops stops;
  for (int i = 1; i <= count; ++i)
    stops.emplace_back(0, 20 * i);
  return stops;
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabTest,
    ::testing::Values(
        TabCase{"KindLetters", "{TS1IN,2INR,3INC,4IND}x",
                tabStops({{0, 1440}, {1, 2880}, {2, 4320}, {3, 5760}}) + x},
        TabCase{"DefaultUnit", "{TS1.5,3}x", tabStops({{0, 2160}, {0, 4320}}) + x},
        TabCase{"Truncated", "{TS0.3CM,1CMR}x", tabStops({{0, 170}, {1, 566}}) + x},
        TabCase{"LowerCaseLetterIsNoKind", "{TS1INr}x", tabStops({{0, 1440}}) + x},
        TabCase{"FirstStopAtZeroIgnoresTheList", "{TS0,1IN}x", x},
        TabCase{"FirstStopAtZeroKeepsTheStopsInForce", "{TS1IN}x{TS0IN,2IN}y",
                tabStops({{0, 1440}}) + x + text("y")},
        TabCase{"LaterStopAtZeroIsKept", "{TS1IN,0}x", tabStops({{0, 1440}, {0, 0}}) + x},
        TabCase{"EmptyFieldIsZero", "{TS1IN,,2IN}x", tabStops({{0, 1440}, {0, 0}, {0, 2880}}) + x},
        TabCase{"OrderIsKept", "{TS3IN,1IN}x", tabStops({{0, 4320}, {0, 1440}}) + x},
        // The empty field after a last comma holds no stop.
        TabCase{"TrailingCommaAddsNoStop", "{TS1IN,2INR,}x", tabStops({{0, 1440}, {1, 2880}}) + x},
        TabCase{"EmptyTextChangesNothing", "{TS}{TS=}x", x},
        TabCase{"LastListWins", "{TS1IN,2IN}{TS3IN}x", tabStops({{0, 4320}}) + x},
        TabCase{"ShorterListClearsTheRest", "{TS1IN,2IN,3IN}x{TS4IN}y",
                tabStops({{0, 1440}, {0, 2880}, {0, 4320}}) + x + tabStops({{0, 5760}}) +
                    text("y")},
        TabCase{"TwentyOneStops", "{TS" + numberedFields(21) + "}x",
                tabStops(numberedStops(21)) + x},
        // The 22nd field never reaches TS; it is passed over as an item.
        TabCase{"TwentySecondFieldDropped", "{TS" + numberedFields(22) + "}x",
                tabStops(numberedStops(21)) + x},
        TabCase{"ResetToDefaults", "{TS1IN}x{TR}y",
                tabStops({{0, 1440}}) + x + defaultStops() + text("y")},
        TabCase{"ResetAfterListBeforeText", "{TS1IN}{TR}x", defaultStops() + x},
        TabCase{"TabFlushesFirst", "{TS1INR}\tx", tabStops({{1, 1440}}) + tab() + x}),
    [](const ::testing::TestParamInfo<TabCase> &info) { return std::string(info.param.name); });

TEST(Tabs, UnknownUnitFailsTheCall) {
  // A letter right after the number is read as a unit name.
  for (const char *commands : {"{TS1R}x", "{TS1IN,2R}x", "{TS1IN,2XX}x"}) {
    const Outcome r = readDoc(doc(commands));
    EXPECT_FALSE(r.ok) << commands;
    EXPECT_EQ(r.failedCall, 0) << commands;
    EXPECT_EQ(r.leaks, 0u) << commands;
  }
}

TEST(Tabs, MeasurementsAfterTabStopsSkipTheRestOfTheirField) {
  // Once TS is done the reader passes over a field's rest again, so OF's
  // first field ends at its comma.
  const Outcome r = readDoc(doc("{TS1INR}{OF1INZZ,2IN}x"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)),
            hex(pageLayout(12240, 15840, 1440, 1440, 2880, 1152) + tabStops({{1, 1440}}) + x));
}

} // namespace
