// Numbers with units, and the commands that set or check the default unit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "commands/fields.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

// Factors are twips per unit. They are compared exactly, so the expected ones are written as
// divisions and not as rounded decimals.
constexpr double kInch = 1440.0;
constexpr double kCm = 1440 / 2.54;

struct Field {
  double number;
  // Is kUnknownUnit when the letters name no unit; the number is still delivered then.
  double factor;
  // Counted from the start of the whole text and past a closing comma: in "1,2" the first field
  // ends at 2.
  int rest; // offset of the cursor after the field, in the text
};

struct MeasureCase {
  const char *name;
  std::string text;
  // With true, the cursor stops right after a two-letter unit: 1INR,2 leaves it on the R at 3,
  // whereas 3INCH,4 with false moves past the comma to 6.
  bool tabParsing;
  std::vector<Field> fields; // read one after the other
};

// gtest finds this by argument type and prints the name instead of the object's raw bytes.
void PrintTo(const MeasureCase &c, std::ostream *os) { *os << c.name; }

class Measurement : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(Measurement, Fields) {
  const MeasureCase &c = GetParam();
  const char *cursor = c.text.c_str();
  // Kept from field to field: an exhausted text leaves them alone.
  double number = -99.0;
  // No case expects -99, so a first read that stores nothing shows up.
  double factor = -99.0;
  for (const Field &f : c.fields) {
    // A result of 1 means that there was a text, not that the unit was valid: unknown units and
    // exhausted texts return it too. A failure ends the test, because later fields start from this
    // cursor.
    ASSERT_EQ(xyw::readMeasurement(kInch, c.tabParsing, &cursor, &number, &factor), 1);
    EXPECT_EQ(number, f.number) << "field ending at " << f.rest;
    EXPECT_EQ(factor, f.factor) << "field ending at " << f.rest;
    EXPECT_EQ(cursor - c.text.c_str(), f.rest);
  }
}

// The unit must follow the number directly: 3INCH counts as IN and the CH is skipped, but the
// space in "5 IN" makes the unit unknown. The characters x, / and 0xAF end the field and the
// cursor stays on them. An empty field stores 0 and the default unit, while the end of the text
// stores nothing, so the third read of "1,2" still shows 2. An e without digits is no exponent,
// which gives 5e an unknown unit. Overflow yields HUGE_VAL and underflow 0, both with result 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, Measurement,
    ::testing::Values(
        MeasureCase{"inches", "1.5IN", false, {{1.5, kInch, 5}}},
        MeasureCase{"centimetres", "2CM", false, {{2, kCm, 3}}},
        MeasureCase{"points", "12PT", false, {{12, 20, 4}}},
        MeasureCase{"bare_number", "10", false, {{10, kInch, 2}}},
        MeasureCase{"negative", "-0.5", false, {{-0.5, kInch, 4}}},
        MeasureCase{"plus_sign", "+3", false, {{3, kInch, 2}}},
        MeasureCase{"leading_point", ".25", false, {{0.25, kInch, 3}}},
        MeasureCase{"trailing_point", "4.", false, {{4, kInch, 2}}},
        MeasureCase{"exponent", "1.5e2PT", false, {{150, 20, 7}}},
        MeasureCase{"e_without_digits_is_unit", "5e", false, {{5, xyw::kUnknownUnit, 2}}},
        MeasureCase{"leading_spaces", "  7MM", false, {{7, 1440 / 25.4, 5}}},
        MeasureCase{"lower_case_unit", "5in", false, {{5, xyw::kUnknownUnit, 3}}},
        MeasureCase{"space_before_unit", "5 IN", false, {{5, xyw::kUnknownUnit, 4}}},
        MeasureCase{"unit_alone", "IN", false, {{0, kInch, 2}}},
        MeasureCase{"letter_first", "XY3", false, {{0, xyw::kUnknownUnit, 3}}},
        MeasureCase{"long_unit_rest_passed", "3INCH,4", false, {{3, kInch, 6}, {4, kInch, 7}}},
        MeasureCase{"two_fields", "1,2", false, {{1, kInch, 2}, {2, kInch, 3}, {2, kInch, 3}}},
        MeasureCase{"empty_field", "1,,2", false, {{1, kInch, 2}, {0, kInch, 3}, {2, kInch, 4}}},
        MeasureCase{"by", "3x2", false, {{3, kInch, 1}}},
        MeasureCase{"slash", "10/ABC", false, {{10, kInch, 2}}},
        MeasureCase{"command_end", "4PT\xAFZ", false, {{4, 20, 3}}},
        MeasureCase{"tab_kind_letter", "1INR,2", true, {{1, kInch, 3}}},
        MeasureCase{"tab_bare", "5R", true, {{5, xyw::kUnknownUnit, 2}}},
        MeasureCase{"every_unit",
                    "1CI,1DD,1DI,1LI,1PI,1TW",
                    false,
                    {{1, 1440 / 5.63, 4},
                     {1, 1440 / 67.55, 8},
                     {1, 144, 12},
                     {1, 240, 16},
                     {1, 240, 20},
                     {1, 120, 23}}},
        MeasureCase{"overflow", "1e400", false, {{HUGE_VAL, kInch, 5}}},
        MeasureCase{"many_digits_overflow", std::string(400, '9'), false, {{HUGE_VAL, kInch, 400}}},
        MeasureCase{"underflow", "1e-400", false, {{0, kInch, 6}}},
        MeasureCase{"long_fraction_underflow",
                    "0." + std::string(400, '0') + "1",
                    false,
                    {{0, kInch, 403}}}),
    [](const ::testing::TestParamInfo<MeasureCase> &info) { return info.param.name; });

TEST(Measurement, AbsentAndEmptyText) {
  double number = 7;
  double factor = 8;
  const char *absent = nullptr;
  // A null text returns 0 and an empty one returns 1. Neither touches the outputs, so one check
  // after both calls covers them.
  EXPECT_EQ(xyw::readMeasurement(kInch, false, &absent, &number, &factor), 0);
  const char *empty = "";
  EXPECT_EQ(xyw::readMeasurement(kInch, false, &empty, &number, &factor), 1);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(factor, 8);
}

TEST(Measurement, DefaultUnitIsTheDocuments) {
  const char *text = "2";
  double number = 0;
  double factor = 0;
  // The number comes back as written, not converted; the caller multiplies it by the factor to get
  // twips.
  ASSERT_EQ(xyw::readMeasurement(kCm, false, &text, &number, &factor), 1);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(factor, kCm);
}

TEST(UnitTable, NamesAreExactAndCaseSensitive) {
  // Full-precision literals hold the table to the exact double, here that of 1440 / 2.54.
  EXPECT_EQ(xyw::lookupUnit("CM"), 566.9291338582677);
  EXPECT_EQ(xyw::lookupUnit("CI"), 255.77264653641208);
  EXPECT_EQ(xyw::lookupUnit("DD"), 21.317542561065878);
  EXPECT_EQ(xyw::lookupUnit("MM"), 56.69291338582678);
  EXPECT_EQ(xyw::lookupUnit("IN"), 1440);
  // Whole names must match: INN fails here although readMeasurement takes 3INCH as inches.
  for (const char *bad : {"", "in", "Pt", "I", "INN", "XX"})
    EXPECT_EQ(xyw::lookupUnit(bad), xyw::kUnknownUnit) << bad;
}

// UV, UH, SF and RT through whole documents: a bad unit fails the call,
// the others write nothing.
struct UnitCommandCase {
  const char *name;
  std::string command; // between 0xAE and 0xAF
  bool ok;
};

void PrintTo(const UnitCommandCase &c, std::ostream *os) { *os << c.name; }

class UnitCommand : public ::testing::TestWithParam<UnitCommandCase> {};

TEST_P(UnitCommand, OutcomeAndSilence) {
  const UnitCommandCase &c = GetParam();
  // The "b" is a separate string because it is a hex digit: directly after \xAF it would become
  // part of the escape.
  const Outcome r = readDoc("a\xAE" + c.command + "\xAF" + "b");
  EXPECT_EQ(r.ok, c.ok);
  EXPECT_EQ(r.leaks, 0u);
  // Tokens are compared only for a successful reading. The two text tokens show that the command
  // splits the text but writes nothing itself.
  if (c.ok) {
    EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(text("a") + text("b")));
  }
}

// UV and UH check the whole text up to a comma, so UVABC and UHINS fail where a measurement would
// ignore the extra letters. An empty UV is accepted, and so is a further field, as in UVCM,2.
INSTANTIATE_TEST_SUITE_P(Commands, UnitCommand,
                         ::testing::Values(UnitCommandCase{"uv_cm", "UVCM", true},
                                           UnitCommandCase{"uv_pt", "UV=PT", true},
                                           UnitCommandCase{"uv_empty", "UV", true},
                                           UnitCommandCase{"uv_empty_then_item", "UV,RT5", true},
                                           UnitCommandCase{"uv_lower", "UVcm", false},
                                           UnitCommandCase{"uv_unknown", "UVXX", false},
                                           UnitCommandCase{"uv_three_letters", "UVABC", false},
                                           UnitCommandCase{"uv_one_letter", "UVI", false},
                                           UnitCommandCase{"uv_unit_then_field", "UVCM,2", true},
                                           UnitCommandCase{"uh_cm", "UHCM", true},
                                           UnitCommandCase{"uh_unknown", "UHXX", false},
                                           UnitCommandCase{"uh_three", "UHINS", false},
                                           UnitCommandCase{"sf_two_fields", "SF1,A", true},
                                           UnitCommandCase{"rt_anything", "RT=1,2,3;SF", true}),
                         [](const ::testing::TestParamInfo<UnitCommandCase> &info) {
                           return info.param.name;
                         });

// UV changes the unit of bare numbers that later commands read, and a new
// document starts again with the inch.
TEST(UnitCommand, DefaultUnitReachesMeasuredCommands) {
  // 2 cm is 1133 twips; 2 inches is 2880.
  const Outcome cm = readDoc(doc("{UVCM}{LM2}x"));
  const Outcome inch = readDoc(doc("{LM2}x"));
  const Outcome replaced = readDoc(doc("{UVCM}{UVIN}{LM2}x"));
  // Checked first, because comparing the tokens of failed readings would prove nothing.
  ASSERT_TRUE(cm.ok && inch.ok && replaced.ok);
  EXPECT_NE(cm.tokens, inch.tokens);
  EXPECT_EQ(replaced.tokens, inch.tokens);
  // The inequality above shows only that UV has some effect; matching LM2CM pins the amount, a
  // left edge of 1440 + 1133.86, truncated to 2573.
  const std::string explicitCm = readDoc(doc("{LM2CM}x")).tokens;
  EXPECT_EQ(cm.tokens, explicitCm);
  const Outcome pt = readDoc(doc("{UVPT}{LM12}x"));
  EXPECT_EQ(pt.tokens, readDoc(doc("{LM12PT}x")).tokens);
}

} // namespace
