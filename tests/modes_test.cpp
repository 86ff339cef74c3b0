// MD: the four attribute flags and the Attribute tokens that switching writes.
#include <gtest/gtest.h>

#include <string>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

struct ModeCase {
  const char *name;
  std::string commands; // before the text "x"
  std::string expected; // tokens between the defaults and the text
};

std::string on(std::uint32_t bit) { return attribute(0x8000 | bit); }
std::string off(std::uint32_t bit) { return attribute(bit); }

// Bold and underline on, as the worked examples begin.
const std::string kBoldUnderline = "{MD+BU}";
const std::string kBoldUnderlineTokens = on(1) + on(4);

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, WritesTheSwitchedAttributes) {
  const ModeCase &c = GetParam();
  const Outcome r = readDoc(doc(c.commands + "x"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected + text("x")));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTest,
    ::testing::Values(
        // Worked examples from bold and underline on.
        ModeCase{"PlainBoldSwitchesAllOffFirst", kBoldUnderline + "{MDBO}",
                 kBoldUnderlineTokens + off(1) + off(4) + on(1)},
        ModeCase{"PlusItalicKeepsOthers", kBoldUnderline + "{MD+IT}", kBoldUnderlineTokens + on(2)},
        ModeCase{"MinusUnderline", kBoldUnderline + "{MD-UL}", kBoldUnderlineTokens + off(4)},
        ModeCase{"NoneSwitchesAllOff", kBoldUnderline + "{MDNM}",
                 kBoldUnderlineTokens + off(1) + off(4)},
        ModeCase{"MinusBoldUnderlineSwitchesOnSoNothing", kBoldUnderline + "{MD-BU}",
                 kBoldUnderlineTokens},
        ModeCase{"PlusBoldWhileBoldIsOn", kBoldUnderline + "{MD+BO}", kBoldUnderlineTokens},
        ModeCase{"PlainBoldUnderlineRestartsBoth", kBoldUnderline + "{MDBU}",
                 kBoldUnderlineTokens + off(1) + off(4) + on(1) + on(4)},
        // The flags persist from one command to the next.
        ModeCase{"FlagsPersist", kBoldUnderline + "{MDBO}{MD+UL}{MD-BO}",
                 kBoldUnderlineTokens + off(1) + off(4) + on(1) + on(4) + off(1)},
        ModeCase{"BoldItalicWithItalicOn", "{MD+IT}{MDBI}", on(2) + off(2) + on(1) + on(2)},
        ModeCase{"MinusBoldItalicSwitchesOn", "{MD-BI}", on(1) + on(2)},
        ModeCase{"DnOnAndOff", "{MDDN}{MD-DN}{MD-DN}", on(8) + off(8)},
        ModeCase{"AllFourOffInBitOrder", "{MD+DN}{MD+UL}{MD+IT}{MD+BO}{MDNM}",
                 on(8) + on(4) + on(2) + on(1) + off(1) + off(2) + off(4) + off(8)},
        ModeCase{"PlusAndMinusNoneDoNothing", kBoldUnderline + "{MD+NM}{MD-NM}",
                 kBoldUnderlineTokens},
        ModeCase{"NoneWithNothingOn", "{MDNM}", ""},
        // Spaces and "=" are dropped anywhere.
        ModeCase{"EqualsAndSpaceDropped", "{MD=B O}", on(1)},
        // Ignored: lower case, four significant letters, nothing at all.
        ModeCase{"LowerCaseIgnored", "{MDbo}", ""}, ModeCase{"FourLettersIgnored", "{MDBOLD}", ""},
        ModeCase{"FourLettersWithSpacesIgnored", "{MD+ B U L}", ""},
        ModeCase{"EmptyIgnored", "{MD}{MD=}", ""}),
    [](const ::testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

TEST(Mode, TokensComeAtOnceWithoutFlushingPendingFormatting) {
  // MD writes where it stands; the pending page layout waits for the text.
  const Outcome r = readDoc(doc("{LM1IN}{MDBO}x"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)),
            hex(on(1) + pageLayout(12240, 15840, 2880, 1440, 1440, 1152) + text("x")));
}

} // namespace
