// Margins, offsets, indents, alignment and spacing: the PageLayout,
// ParaIndent, ParaSpacing and LineSpacing tokens they lead to.
#include <gtest/gtest.h>

#include <string>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

// The name becomes part of the test's name, so gtest needs it unique within its suite and made of
// letters, digits or underscores.
struct LayoutCase {
  const char *name;
  std::string document;
  std::string expected; // tokens after the defaults
};

// A page layout with default size and margins but the given text area
// edges (left margin + left offset, right margin + right offset).
std::string layout(std::int32_t left, std::int32_t right = 1440) {
  // Only the third and fifth values vary; the default for right lets a case that moves just the
  // left edge leave it out.
  return pageLayout(12240, 15840, left, 1440, right, 1152);
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, GivesTheTokens) {
  const LayoutCase &c = GetParam();
  const Outcome r = readDoc(doc(c.document));
  ASSERT_TRUE(r.ok);
  // The default tokens are cut off first, so a case lists only what its document adds; hex makes a
  // mismatch readable.
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected));
}

// Formatting commands leave a change pending until text arrives, so the cases need some text to
// see their tokens.
const std::string x = text("x");

// Values are in twips, 1440 to the inch. A left margin is added to the left offset, 1440 by
// default: LM1.5 gives 1440 + 2160 = 3600. OF replaces the offsets themselves, so LM1IN with
// OF0.5IN gives 1440 + 720 = 2160. RM counts from the left offset, not from the left margin, and
// the right edge is what remains of the 12240 width: RM7IN gives 12240 - 1440 - 10080 = 720, and
// with LM1.25IN, RM7.25IN gives 12240 - 1440 - 10440 = 360.
INSTANTIATE_TEST_SUITE_P(
    Margins, LayoutTest,
    ::testing::Values(
        LayoutCase{"LeftMarginFromTheOffset", "{LM1IN}x", layout(2880) + x},
        LayoutCase{"LeftMarginInDefaultUnit", "{LM1.5}x", layout(3600) + x},
        LayoutCase{"NegativeLeftMargin", "{LM-0.5IN}x", layout(720) + x},
        // 1440 + 170.07... is truncated once, in the token.
        LayoutCase{"LeftMarginTruncated", "{LM0.3CM}x", layout(1610) + x},
        LayoutCase{"LastLeftMarginWins", "{LM1IN}{LM2IN}x", layout(4320) + x},
        LayoutCase{"EmptyLeftMarginDoesNothing", "{LM}{LM=}x", x},
        LayoutCase{"OffsetsBothSides", "{OF0.5IN,0.75IN}x", layout(720, 1080) + x},
        LayoutCase{"LoneOffsetKeepsTheRight", "{OF0.5IN}x", layout(720) + x},
        LayoutCase{"OffsetEndingInCommaKeepsTheRight", "{OF0.5IN,}x", layout(720) + x},
        LayoutCase{"MarginAndOffsetOneToken", "{LM1IN}{OF0.5IN,0.75IN}x", layout(2160, 1080) + x},
        // RM ends the line that far from the left offset.
        LayoutCase{"RightMarginEndsTheLine", "{RM7IN}x", layout(1440, 720) + x},
        LayoutCase{"RightMarginAtTheDefaultEdge", "{RM6.5IN}x", layout(1440, 1440) + x},
        LayoutCase{"RightMarginWithLeftMargin", "{LM1.25IN;RM7.25IN}x", layout(3240, 360) + x},
        LayoutCase{"RightMarginFromTheOffsetsInForce", "{OF0.5IN,0.5IN;RM7IN}x",
                   layout(720, 1440) + x},
        LayoutCase{"ChangeAfterTextGivesAnotherToken", "{LM1IN}x{LM2IN}y",
                   layout(2880) + x + layout(4320) + text("y")}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Indents, LayoutTest,
    ::testing::Values(
        LayoutCase{"FirstLineAndLeft", "{IP0.5IN,1IN}x", paraIndent(1440, 0, 720, 0) + x},
        LayoutCase{"AllThree", "{IP0.5IN,1IN,2IN}x", paraIndent(1440, 2880, 720, 0) + x},
        // A comma right after the mnemonic ends the item: IP gets no text.
        LayoutCase{"CommaAfterMnemonicGivesNoText", "{IP1IN,2IN}x{IP,1IN}y",
                   paraIndent(2880, 0, 1440, 0) + x + paraIndent(2880, 0, 0, 0) + text("y")},
        LayoutCase{"TrailingCommaStopsAfterTheFirst", "{IP0.5IN,}x", paraIndent(0, 0, 720, 0) + x},
        LayoutCase{"EmptyFirstFieldIsZero", "{IP1IN,2IN}{IP=,1IN}x", paraIndent(1440, 0, 0, 0) + x},
        LayoutCase{"EmptyMiddleFieldIsZero", "{IP1IN,,2IN}x", paraIndent(0, 2880, 1440, 0) + x},
        LayoutCase{"LaterFieldsKeepTheirValues", "{IP1IN,2IN,3IN}{IP0.5IN}x",
                   paraIndent(2880, 4320, 720, 0) + x},
        // No argument text at all still sets the first-line indent to 0.
        LayoutCase{"NoTextSetsFirstLineToZero", "{IP1IN}x{IP}y",
                   paraIndent(0, 0, 1440, 0) + x + paraIndent(0, 0, 0, 0) + text("y")}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// The last argument is the alignment: 0 left, 1 right, 2 centred, 3 justified. It shares a token
// with the indents, so a change to either writes both. NJ acts only when no such token is pending:
// in {FC}x{IP1IN}{NJ}y the waiting indent makes it do nothing and y stays centred, while in
// {FC}x{NJ}y it sets 0.
INSTANTIATE_TEST_SUITE_P(
    Alignment, LayoutTest,
    ::testing::Values(
        LayoutCase{"Right", "{FR}x", paraIndent(0, 0, 0, 1) + x},
        LayoutCase{"Centred", "{FC}x", paraIndent(0, 0, 0, 2) + x},
        LayoutCase{"Justified", "{JU}x", paraIndent(0, 0, 0, 3) + x},
        LayoutCase{"LastAlignmentWins", "{FC}{JU}{FL}x", paraIndent(0, 0, 0, 0) + x},
        LayoutCase{"AlignmentAndIndentOneToken", "{FC}{IP0.5IN}x", paraIndent(0, 0, 720, 2) + x},
        LayoutCase{"NoJustifyKeepsAPendingCentring", "{FC}{NJ}x", paraIndent(0, 0, 0, 2) + x},
        LayoutCase{"NoJustifyKeepsAPendingIndent", "{FC}x{IP1IN}{NJ}y",
                   paraIndent(0, 0, 0, 2) + x + paraIndent(0, 0, 1440, 2) + text("y")},
        LayoutCase{"NoJustifyAfterTextFlushesLeft", "{FC}x{NJ}y",
                   paraIndent(0, 0, 0, 2) + x + paraIndent(0, 0, 0, 0) + text("y")}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// A spacing of exactly 240 twips is code 0; of the others tested, 0, 120 and 360 give 1, and 480
// and up give 2. EL adds its amount at each flush: from 240, EL0.5LI gives 360 (code 1), then 480
// (2), then 600 (2). LS restarts the sum but keeps the extra, so LS0.5LI then gives 120 + 120 =
// 240, code 0.
INSTANTIATE_TEST_SUITE_P(
    Spacing, LayoutTest,
    ::testing::Values(
        LayoutCase{"OneLine", "{LS1LI}x", lineSpacing(0) + x},
        LayoutCase{"OneAndAHalfLines", "{LS1.5LI}x", lineSpacing(1) + x},
        LayoutCase{"TwoLines", "{LS2LI}x", lineSpacing(2) + x},
        LayoutCase{"TwelvePointsAreOneLine", "{LS12PT}x", lineSpacing(0) + x},
        LayoutCase{"HalfLineIsCodeOne", "{LS0.5LI}x", lineSpacing(1) + x},
        // A bare 1 is an inch: six lines.
        LayoutCase{"BareNumberIsInches", "{LS1}x", lineSpacing(2) + x},
        LayoutCase{"EmptyIsZeroLines", "{LS}x", lineSpacing(1) + x},
        LayoutCase{"LastSpacingWins", "{LS2LI}{LS1LI}x", lineSpacing(0) + x},
        LayoutCase{"ParagraphAndLineSpacing", "{LL12PT,2LI}x",
                   paraSpacing(240) + lineSpacing(2) + x},
        LayoutCase{"LoneParagraphSpacingKeepsLineSpacing", "{LS2LI}x{LL12PT}y",
                   lineSpacing(2) + x + paraSpacing(240) + text("y")},
        LayoutCase{"ParagraphSpacingTruncated", "{LL0.3CM}x", paraSpacing(170) + x},
        LayoutCase{"AutoLeadingBlocksLineSpacing", "{AL1}{LS2LI}x", lineSpacing(0) + x},
        LayoutCase{"AutoLeadingIgnoresTheUnit", "{AL1XX}{LS2LI}x", lineSpacing(0) + x},
        LayoutCase{"AutoLeadingOnlyForExactlyOne", "{AL1}{AL1.5}{LS2LI}x", lineSpacing(2) + x},
        LayoutCase{"AutoLeadingTwoIsOff", "{AL2}{LS2LI}x", lineSpacing(2) + x},
        // Extra leading is added at every LineSpacing flush.
        LayoutCase{"ExtraLeadingAccumulates", "{EL0.5LI}x{AL0}y{AL0}z",
                   lineSpacing(1) + x + lineSpacing(2) + text("y") + lineSpacing(2) + text("z")},
        LayoutCase{"LineSpacingRestartsTheSum", "{EL0.5LI}x{AL0}y{LS0.5LI}z",
                   lineSpacing(1) + x + lineSpacing(2) + text("y") + lineSpacing(0) + text("z")},
        LayoutCase{"ParagraphEndDoesNotFlush", "{LS2LI}\r\nx", paraEnd() + lineSpacing(2) + x}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

TEST(Layout, GroupsFlushInTheirOrderOneTokenEach) {
  // Eight commands give six tokens, in the reader's order and not the document's: FC and IP1IN
  // share one, and LS1LI replaces the pending LS2LI.
  const Outcome r = readDoc(doc("{SZ12PT}{TS1IN}{LS2LI}{LL12PT}{FC}{IP1IN}{LM1IN}{LS1LI}x"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)),
            hex(layout(2880) + paraIndent(0, 0, 1440, 2) + paraSpacing(240) + lineSpacing(0) +
                tabStops({{0, 1440}}) + font(0, 12) + x));
}

TEST(Layout, UnknownUnitFailsTheCall) {
  // A bad unit counts in any field, even after good ones, as in IP1IN,2IN,3XX; 2in is bad too,
  // because unit names are case-sensitive.
  for (const char *commands :
       {"{LM2XX}x", "{LM2in}x", "{RM6XX}x", "{OF2XX}x", "{OF1IN,2XX}x", "{IP1XX}x", "{IP1IN,2XX}x",
        "{IP1IN,2IN,3XX}x", "{LL1XX}x", "{LL12PT,2XX}x", "{LS2XX}x", "{EL1XX}x"}) {
    const Outcome r = readDoc(doc(commands));
    EXPECT_FALSE(r.ok) << commands;
    EXPECT_EQ(r.failedCall, 0) << commands;
    EXPECT_EQ(r.leaks, 0u) << commands;
  }
}

TEST(Layout, AutoLeadingSkipsTheUnitCheckOfLineSpacing) {
  // LS is not read at all while automatic leading is on.
  const Outcome r = readDoc(doc("{AL1}{LS2XX}x"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(lineSpacing(0) + x));
}

} // namespace
