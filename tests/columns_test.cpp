// CT, CO and EC: the Columns and ColumnBreak tokens and the styles of the
// columns.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

struct Spacing {
  std::uint32_t gutterA = 144;
  std::uint32_t et = 0;
  std::uint32_t gutterB = 144;
  std::uint32_t ee = 0;
  std::uint8_t flag = 0;
};

std::string columns(const std::vector<std::uint32_t> &measures, std::uint32_t lead,
                    const Spacing &s = {}) {
  std::string t = std::string(1, '\x06') + u32le(static_cast<std::uint32_t>(measures.size()));
  for (std::uint32_t m : measures)
    t += u32le(m);
  return t + u32le(s.gutterA) + u32le(s.et) + u32le(s.gutterB) + u32le(s.ee) + u32le(lead) +
         std::string(1, static_cast<char>(s.flag));
}

const std::string kEnd = std::string(1, '\x06') + u32le(0);
const std::string kBreak = "\x08";
const std::string kRight = paraIndent(0, 0, 0, 1);
const std::string kCentre = paraIndent(0, 0, 0, 2);

TEST(Columns, TokenOfTheSettings) {
  const std::string two = mainTokens("{CT0.25IN,3IN,3IN}");
  EXPECT_EQ(two, columns({4320, 4320}, 360));
  EXPECT_EQ(two.size(), 26u + 8u);
  EXPECT_EQ(mainTokens("{GU0.5IN}{ET0.1IN}{EE0.2IN}{BO}{CT0,1IN}"),
            columns({1440}, 0, {360, 144, 360, 288, 1}));
  // Negative measures pass through as their 32-bit form.
  EXPECT_EQ(mainTokens("{CT-1IN,1IN}"), columns({1440}, 0xFFFFFA60u));
}

TEST(Columns, FieldCountsThatChangeNothing) {
  EXPECT_EQ(mainTokens("{CT1IN}x"), text("x"));
  EXPECT_EQ(mainTokens("{CT}x"), text("x"));
  // A slash with nothing after it.
  EXPECT_EQ(mainTokens("{CT0,2IN/}x"), text("x"));
  // An argument that ends right after the first field.
  EXPECT_EQ(mainTokens("{CT0,}x"), text("x"));
}

TEST(Columns, AtMostTwelveColumns) {
  std::string fields = "0";
  for (int i = 1; i <= 14; ++i)
    fields += ",1IN";
  EXPECT_EQ(mainTokens("{CT" + fields + "}"), columns(std::vector<std::uint32_t>(12, 1440), 0));
}

TEST(Columns, EmptyFieldIsPassedOverAndTheLastRepeats) {
  EXPECT_EQ(mainTokens("{CT0,1IN,,2IN}"), columns({1440, 2880, 2880}, 0));
}

TEST(Columns, UnknownUnitFailsWithoutAToken) {
  const Outcome outcome = readDoc(doc("x{CT0,1IN,2XX}y"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(afterDefaults(outcome.tokens), text("x"));
  EXPECT_FALSE(readDoc(doc("{CT1XX,1IN}")).ok);
}

TEST(Columns, EachColumnAppliesItsStyle) {
  const std::string styles = "{SSA,FR}{SSBody,FC}{USA}";
  // The first column's style follows the token; a name no style has gives
  // the current style.
  EXPECT_EQ(mainTokens(styles + "{CT0,2IN/Body,2IN/None,2IN}"),
            kRight + columns({2880, 2880, 2880}, 0) + kCentre);
  EXPECT_EQ(mainTokens(styles + "{CT0,2IN/Body,2IN}{CO2}{CO2}{CO1}"),
            kRight + columns({2880, 2880}, 0) + kCentre + kBreak + kRight + kBreak + kBreak +
                kCentre);
  // EC applies the style that was current at CT.
  EXPECT_EQ(mainTokens(styles + "{CT0,2IN/Body,2IN}{EC}"),
            kRight + columns({2880, 2880}, 0) + kCentre + kEnd + kRight);
  // Applying a column's style does not make it current.
  EXPECT_EQ(mainTokens(styles + "{CT0,2IN/Body,2IN}{NS}"),
            kRight + columns({2880, 2880}, 0) + kCentre + kCentre);
}

TEST(Columns, BreaksAndTheEndSwitchAttributesOff) {
  EXPECT_EQ(mainTokens("{MDBU}x{CT0,1IN,1IN}{CO2}y"),
            attribute(0x8001) + attribute(0x8004) + text("x") + columns({1440, 1440}, 0) +
                attribute(1) + attribute(4) + kBreak + text("y"));
  EXPECT_EQ(mainTokens("{MD+IT}{MD+DN}x{EC}y"), attribute(0x8002) + attribute(0x8008) + text("x") +
                                                    attribute(2) + attribute(8) + kEnd + text("y"));
  // CO without argument text writes nothing at all.
  EXPECT_EQ(mainTokens("{MDBO}x{CO}y"), attribute(0x8001) + text("x") + text("y"));
}

TEST(Columns, WithoutStylesOrColumns) {
  // No style defined: the empty record 0 writes nothing.
  EXPECT_EQ(mainTokens("{CT0,1IN}{CO2}{EC}{CO3}"), columns({1440}, 0) + kBreak + kEnd + kBreak);
  // CO before any CT, and far beyond the columns.
  std::string many;
  for (int i = 0; i < 20; ++i)
    many += "{CO2}";
  EXPECT_EQ(mainTokens("{SSA,FR}" + many), std::string(20, '\x08'));
}

} // namespace
