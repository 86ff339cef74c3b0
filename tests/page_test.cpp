// Page size and margins, page breaks and page number references.
#include <gtest/gtest.h>

#include <string>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

// One row of the parameterised suites below. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique within its suite.
struct PageCase {
  const char *name;
  std::string document;
  std::string expected; // tokens after the defaults
};

class PageTest : public ::testing::TestWithParam<PageCase> {};

// Stops at a failed reading before comparing, as its tokens would say nothing about layout. Both
// sides go through hex so that a mismatch prints readable bytes.
TEST_P(PageTest, GivesTheTokens) {
  const PageCase &c = GetParam();
  const Outcome r = readDoc(doc(c.document));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected));
}

// Most cases end in this content because pending formatting is written only when content follows
// it.
const std::string x = text("x");

// Lengths are in twips, 1440 to the inch. The arguments run width, length, left, top, right,
// bottom; all but the last are the defaults here.
std::string withBottom(std::int32_t bottom) {
  return pageLayout(12240, 15840, 1440, 1440, 1440, bottom);
}

// A command with several values keeps the last one it reads: BT reads up to three, so
// 1IN,2IN,3IN,4IN gives 3 * 1440 = 4320. Fractions are dropped: 2CM is 2 / 2.54 * 1440 = 1133.86,
// giving 1133. LM1IN adds to the default left margin, 1440 + 1440 = 2880, while TP and BT replace
// theirs.
INSTANTIATE_TEST_SUITE_P(
    Setup, PageTest,
    ::testing::Values(
        PageCase{"Width", "{PW14IN}x", pageLayout(20160, 15840, 1440, 1440, 1440, 1152) + x},
        PageCase{"LengthPL", "{PL10IN}x", pageLayout(12240, 14400, 1440, 1440, 1440, 1152) + x},
        PageCase{"LengthFD", "{FD10IN}x", pageLayout(12240, 14400, 1440, 1440, 1440, 1152) + x},
        PageCase{"TopOneValue", "{TP0.5IN}x", pageLayout(12240, 15840, 1440, 720, 1440, 1152) + x},
        PageCase{"TopTakesTheLastValue", "{TP0.5IN,2IN}x",
                 pageLayout(12240, 15840, 1440, 2880, 1440, 1152) + x},
        PageCase{"BottomOneValue", "{BT1IN}x", withBottom(1440) + x},
        PageCase{"BottomTwoValues", "{BT1IN,2IN}x", withBottom(2880) + x},
        PageCase{"BottomFourthValueNotRead", "{BT1IN,2IN,3IN,4IN}x", withBottom(4320) + x},
        // Only the unit of the value kept is checked.
        PageCase{"BottomEarlierUnitNotChecked", "{BT1XX,2IN,3IN}x", withBottom(4320) + x},
        PageCase{"BottomTruncated", "{BT2CM}x", withBottom(1133) + x},
        PageCase{"EmptyChangesNothing", "{PW}{PL}{FD}{TP}{BT}x", x},
        PageCase{"SizeAndMarginsOneToken", "{PW14IN}{PL10IN}{TP2IN}{BT1IN}{LM1IN}x",
                 pageLayout(20160, 14400, 2880, 2880, 1440, 1440) + x},
        PageCase{"InertCommands", "{REP}{UP}x", x}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

// A break request waits for the next paragraph end and is used up there, so two requests in one
// line give one break and the following paragraph end gives none. After a comma the remaining
// items still act at once, which is why the new margin precedes "b".
INSTANTIATE_TEST_SUITE_P(
    Breaks, PageTest,
    ::testing::Values(
        PageCase{"AfterTheParagraphEnd", "ab{PB}cd\r\nef",
                 text("ab") + text("cd") + paraEnd() + pageBreak() + text("ef")},
        PageCase{"PG", "ab{PG}\r\nef", text("ab") + paraEnd() + pageBreak() + text("ef")},
        PageCase{"CommaAfterMnemonic", "a{PB,LM1IN}b\r\nc",
                 text("a") + pageLayout(12240, 15840, 2880, 1440, 1440, 1152) + text("b") +
                     paraEnd() + pageBreak() + text("c")},
        PageCase{"SeveralGiveOne", "a{PB}b{PB}\r\nc\r\n",
                 text("a") + text("b") + paraEnd() + pageBreak() + text("c") + paraEnd()},
        PageCase{"AtLineStartBreaksAfterThatLine", "a\r\n{PB}b\r\nc",
                 text("a") + paraEnd() + text("b") + paraEnd() + pageBreak() + text("c")},
        // Anything else after the mnemonic inside the command: no break.
        PageCase{"FollowedByTextDoesNothing", "a{PB1}b\r\nc",
                 text("a") + text("b") + paraEnd() + text("c")}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

// The first argument of fieldReference is 3 for PN and 4 for FP; the second is the format SP left
// behind. Cases expecting format 0 after SP first set another format, since otherwise an SP that
// did nothing would pass.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PageTest,
    ::testing::Values(
        PageCase{"DefaultFormat", "{PN}x", fieldReference(3, 0) + x},
        PageCase{"SecondForm", "{FP}x", fieldReference(4, 0) + x},
        PageCase{"Arabic", "{SPi}{SP1}{PN}x", fieldReference(3, 0) + x},
        PageCase{"LowerLetters", "{SPa}{PN}x", fieldReference(3, 1) + x},
        PageCase{"UpperLetters", "{SPA}{FP}x", fieldReference(4, 2) + x},
        PageCase{"LowerRoman", "{SPi}{PN}x", fieldReference(3, 3) + x},
        PageCase{"UpperRoman", "{SPI}{PN}x", fieldReference(3, 4) + x},
        PageCase{"OnlyTheFirstCharacterCounts", "{SPiv}{PN}x", fieldReference(3, 3) + x},
        PageCase{"OtherCharacterIsArabic", "{SPI}{SPx}{PN}x", fieldReference(3, 0) + x},
        PageCase{"EmptyKeepsTheFormat", "{SPA}{SP}{PN}{FP}x",
                 fieldReference(3, 2) + fieldReference(4, 2) + x},
        // A page number is content: pending formatting comes before it.
        PageCase{"FlushBefore", "{LM1IN}{PN}x",
                 pageLayout(12240, 15840, 2880, 1440, 1440, 1152) + fieldReference(3, 0) + x}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

TEST(Page, ReferenceBytes) {
  // SP i then PN: 10, 3, 3 and twenty bytes 0x0B.
  const Outcome r = readDoc(doc("{SPi}{PN}"));
  ASSERT_TRUE(r.ok);
  // Spelled out as literal bytes so that the check does not depend on fieldReference. The literal
  // can be built without a length only because none of its three bytes is zero.
  EXPECT_EQ(hex(afterDefaults(r.tokens)),
            hex(std::string("\x0A\x03\x03") + std::string(20, '\x0B')));
}

TEST(Page, UnknownUnitOfTheLastValueFailsTheCall) {
  // A valid earlier value does not rescue the command: in TP1IN,2XX the kept value is the second,
  // and its unit decides.
  for (const char *commands :
       {"{PW14XX}x", "{PL1XX}x", "{FD1XX}x", "{TP1IN,2XX}x", "{TP1XX}x", "{BT1IN,2IN,3XX}x"}) {
    const Outcome r = readDoc(doc(commands));
    EXPECT_FALSE(r.ok) << commands;
    EXPECT_EQ(r.failedCall, 0) << commands;
    EXPECT_EQ(r.leaks, 0u) << commands;
  }
}

TEST(Page, BreakDecidedByTheNextWindowsFirstByte) {
  // The window ends right after the mnemonic; the closing byte opens the
  // next window.
  for (std::size_t cut = 0; cut < 3; ++cut) {
    const std::string head = "{PB";
    // With cut 0 the head fills bytes 4093 to 4095 of a 4096-byte window. Cut 1 pushes the B into
    // the next window and cut 2 the whole mnemonic, leaving only the opening brace behind.
    std::string document(4096 - head.size() + cut, 'a');
    document += head + "}b\r\nc";
    const Outcome r = readDoc(doc(document));
    ASSERT_TRUE(r.ok) << cut;
    // Only the end is compared, so the test does not depend on how the long run of letters is
    // split into Text tokens.
    const std::string tail = text("b") + paraEnd() + pageBreak() + text("c");
    // Must stop the test here, because the subtraction below would wrap around on a shorter
    // output.
    ASSERT_GE(r.tokens.size(), tail.size());
    EXPECT_EQ(hex(r.tokens.substr(r.tokens.size() - tail.size())), hex(tail)) << cut;
  }
}

} // namespace
