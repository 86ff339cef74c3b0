// UF, SZ, FG and BG: values reach Font and Color tokens at the next text.
#include <gtest/gtest.h>

#include <string>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

// One row of the table below. An empty expected string means the commands must leave no token at
// all, so the text follows the defaults directly.
struct FontCase {
  const char *name;
  std::string commands;
  std::string expected; // tokens between the defaults and the text "x"
};

// The host kit's font table numbers "Courier New" 1; the next new name
// gets 5 (after the three special fonts), so its Font tokens carry 4.
constexpr std::uint32_t kCourier = 0;
constexpr std::uint32_t kFirstNewFont = 4;

class FontTest : public ::testing::TestWithParam<FontCase> {};

// The appended "x" gives the pending values a text to come out before. Comparing hex forms keeps a
// mismatch in binary tokens readable.
TEST_P(FontTest, FlushesBeforeTheText) {
  const FontCase &c = GetParam();
  const Outcome r = readDoc(doc(c.commands + "x"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected + text("x")));
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontTest,
    ::testing::Values(
        FontCase{"SizeInPoints", "{SZ12PT}", font(kCourier, 12)},
        // A bare number is in the default unit, the inch: 12 inches.
        FontCase{"SizeWithoutUnitIsInches", "{SZ12}", font(kCourier, 864)},
        FontCase{"SizeTruncated", "{SZ10.9PT}", font(kCourier, 10)},
        FontCase{"SizeInOtherUnit", "{SZ0.5IN}", font(kCourier, 36)},
        FontCase{"EmptySizeIsZero", "{SZ}", font(kCourier, 0)},
        FontCase{"LastSizeWins", "{SZ12PT}{SZ14PT}", font(kCourier, 14)},
        FontCase{"FontKeepsSize", "{UFArial}", font(kFirstNewFont, 10)},
        FontCase{"FontAndSizeOneToken", "{UFArial}{SZ12PT}", font(kFirstNewFont, 12)},
        FontCase{"SizeThenFontOneToken", "{SZ12PT}{UFArial}", font(kFirstNewFont, 12)},
        FontCase{"RedInLowByte", "{FG255,0,0}", color(0, 0x0000FF)},
        FontCase{"BlueInHighByte", "{FG0,0,255}", color(0, 0xFF0000)},
        FontCase{"MissingComponentsRepeatTheLast", "{FG255}", color(0, 0xFFFFFF)},
        FontCase{"ComponentsKeepTheirLowByte", "{FG300,0,0}", color(0, 0x00002C)},
        FontCase{"UnitsArePassedOver", "{FG10XX,20IN,30}", color(0, 0x1E140A)},
        FontCase{"FractionsTruncated", "{FG1.9,2.9,3.9}", color(0, 0x030201)},
        FontCase{"NegativeRedIgnored", "{FG-1,0,0}", ""},
        FontCase{"NegativeBlueIgnored", "{FG1,2,-3}", ""},
        FontCase{"NegativeKeepsThePreviousColour", "{FG1,2,3}{FG-1}", color(0, 0x030201)},
        FontCase{"Background", "{BG0,128,0}", color(1, 0x008000)},
        FontCase{"NegativeBackgroundIgnored", "{BG0,-128,0}", ""},
        FontCase{"LastColourWins", "{FG1,1,1}{FG2,2,2}", color(0, 0x020202)},
        // Font first, then text colour, then background, whatever the order
        // of the commands.
        FontCase{"FlushOrder", "{BG4,5,6}{FG1,2,3}{SZ12PT}",
                 font(kCourier, 12) + color(0, 0x030201) + color(1, 0x060504)}),
    [](const ::testing::TestParamInfo<FontCase> &info) { return std::string(info.param.name); });

// Units match exactly: lower case "pt" or a space before "PT" is as unknown as "XX". The very
// first call fails, and nothing stays allocated.
TEST(Font, UnknownSizeUnitFailsTheCall) {
  for (const char *commands : {"{SZ12XX}x", "{SZ12pt}x", "{SZ12 PT}x"}) {
    const Outcome r = readDoc(doc(commands));
    EXPECT_FALSE(r.ok) << commands;
    EXPECT_EQ(r.failedCall, 0) << commands;
    EXPECT_EQ(r.leaks, 0u) << commands;
  }
}

// The font table is held here, not inside readDoc, so that the registered names can be inspected.
// The document's font is registered after the default ones, which makes it the last entry.
TEST(Font, NameGoesToTheHostCutTo31Characters) {
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn"; // 40 characters
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  const auto reading = xyw::host::readDocument(doc("{UF" + name + "}x"), allocator, fonts);
  ASSERT_TRUE(reading.main.ok);
  ASSERT_FALSE(fonts.registrations().empty());
  EXPECT_EQ(fonts.registrations().back(), name.substr(0, 31));
  EXPECT_EQ(afterDefaults(reading.main.tokens), font(kFirstNewFont, 10) + text("x"));
}

// Spaces at both ends of the name belong to it and reach the host untrimmed.
TEST(Font, NameIsUsedAsWritten) {
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  const auto reading = xyw::host::readDocument(doc("{UF Times New Roman }x"), allocator, fonts);
  ASSERT_TRUE(reading.main.ok);
  EXPECT_EQ(fonts.registrations().back(), " Times New Roman ");
}

// Two colours collapse into the last one only while no text stands between them; here "x" has
// already brought out the red, so green needs its own token.
TEST(Font, ChangeAfterTextGivesAnotherToken) {
  const Outcome r = readDoc(doc("{FG255,0,0}x{FG0,255,0}y"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)),
            hex(color(0, 0xFF) + text("x") + color(0, 0xFF00) + text("y")));
}

} // namespace
