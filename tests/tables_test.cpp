// SN and BC tokens, and the parameters GU, ET, EE, BO and UB that SN and CT
// carry.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

bool fails(const std::string &text) { return !readDoc(doc(text)).ok; }

std::string table(std::uint8_t flags, const std::vector<std::uint32_t> &widths,
                  std::uint32_t gutter) {
  std::string s = std::string(1, '\x07') + u32le(static_cast<std::uint32_t>(widths.size())) +
                  std::string(1, static_cast<char>(flags));
  for (std::uint32_t w : widths)
    s += u32le(w);
  return s + u32le(gutter);
}

const std::string kTableEnd = std::string(1, '\x07') + u32le(0);

TEST(Tables, ColumnPositionsBecomeWidths) {
  // The last column runs to the right edge of the text, 10800 twips.
  const std::string three = mainTokens("{SN1,3,5}");
  EXPECT_EQ(three, table(0x80, {2880, 2880, 3600}, 144));
  EXPECT_EQ(three.size(), 22u);
  EXPECT_EQ(mainTokens("{SN2}"), table(0x80, {7920}, 144));
  // Beyond the right edge the last width is the distance to it.
  EXPECT_EQ(mainTokens("{SN9}"), table(0x80, {2160}, 144));
  EXPECT_EQ(mainTokens("{PW10IN}{SN1,2}"), table(0x80, {1440, 10080}, 144));
  // The tokens are written at once, before the pending layout.
  EXPECT_EQ(mainTokens("{LM1IN}{SN2}x"), table(0x80, {7920}, 144) +
                                             pageLayout(12240, 15840, 2880, 1440, 1440, 1152) +
                                             text("x"));
}

TEST(Tables, SinglePositionZeroEndsTheTable) {
  EXPECT_EQ(mainTokens("{SN0}"), kTableEnd);
  EXPECT_EQ(mainTokens("{BC}"), std::string("\x07\xFF\xFF\xFF\xFF", 5));
}

TEST(Tables, PositionsThatDoNotIncreaseWriteNothing) {
  EXPECT_EQ(mainTokens("{SN3,1}x"), text("x"));
  EXPECT_EQ(mainTokens("{SN1,1}x"), text("x"));
  // An empty last field repeats the previous position.
  EXPECT_EQ(mainTokens("{SN1,3,}x"), text("x"));
  EXPECT_EQ(mainTokens("{SN}x"), text("x"));
}

TEST(Tables, AtMostTwelvePositionsReachTheTable) {
  // The thirteenth field is not collected; it is passed over.
  std::string positions = "0";
  std::vector<std::uint32_t> widths;
  for (int i = 1; i <= 12; ++i) {
    positions += "," + std::to_string(i) + "DI";
    widths.push_back(144);
  }
  widths.back() = 10800 - 11 * 144;
  EXPECT_EQ(mainTokens("{SN" + positions + "}x"), table(0x80, widths, 144) + text("x"));
}

TEST(Tables, UnknownUnitsFail) {
  EXPECT_TRUE(fails("{SN1,2XX}"));
  EXPECT_TRUE(fails("{GU1XX}"));
  EXPECT_TRUE(fails("{ET2XX}"));
  EXPECT_TRUE(fails("{EE2XX}"));
}

TEST(Tables, GutterIsKeptAsTwoHalves) {
  EXPECT_EQ(mainTokens("{GU0.5IN}{SN2}"), table(0x80, {7920}, 360));
  EXPECT_EQ(mainTokens("{GU0.25}{SN2}"), table(0x80, {7920}, 180));
  EXPECT_EQ(mainTokens("{GU0.5IN}{GU}{SN2}"), table(0x80, {7920}, 144));
}

TEST(Tables, TableFlag) {
  EXPECT_EQ(mainTokens("{BO}{SN2}"), table(0x81, {7920}, 144));
  EXPECT_EQ(mainTokens("{BO}{UBNO}{SN2}"), table(0x80, {7920}, 144));
  EXPECT_EQ(mainTokens("{UBno}{SN2}"), table(0x81, {7920}, 144));
  EXPECT_EQ(mainTokens("{BO}{UB}{SN2}"), table(0x81, {7920}, 144));
}

TEST(Tables, ExtraMeasuresReachTheColumnsToken) {
  const auto columns = [](std::uint32_t et, std::uint32_t ee) {
    return std::string(1, '\x06') + u32le(1) + u32le(1440) + u32le(144) + u32le(et) + u32le(144) +
           u32le(ee) + u32le(0) + std::string(1, '\0');
  };
  EXPECT_EQ(mainTokens("{ET+0.5IN}{EE0.25IN}{CT0,1IN}"), columns(720, 360));
  // No argument text leaves the value as it was.
  EXPECT_EQ(mainTokens("{ET+0.5IN}{ET}{CT0,1IN}"), columns(720, 0));
}

} // namespace
