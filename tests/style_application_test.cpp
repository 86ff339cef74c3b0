// Applying a style: the tokens of its flagged groups, and the merge of its
// values into the formatting state, where 0 means "not given".
#include <string>

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

TEST(StyleApplication, AlignmentOnlyStyles) {
  // FR writes zeros for the indents; the context keeps its own indents and
  // takes the alignment.
  EXPECT_EQ(mainTokens("{IP1IN,2IN}x{SSR,FR}{USR}y{IP0.5IN}z"),
            paraIndent(2880, 0, 1440, 0) + text("x") + paraIndent(0, 0, 0, 1) + text("y") +
                paraIndent(2880, 0, 720, 1) + text("z"));
  // Alignment 0 does not merge: the context stays right-aligned.
  EXPECT_EQ(mainTokens("{FR}x{SSL,FL}{USL}y{IP0.5IN}z"), paraIndent(0, 0, 0, 1) + text("x") +
                                                             paraIndent(0, 0, 0, 0) + text("y") +
                                                             paraIndent(0, 0, 720, 1) + text("z"));
}

TEST(StyleApplication, FontAndSizeMergeSeparately) {
  // The record's font number 0 is written less one; the context keeps its
  // font and takes the size, which its next Font token carries.
  EXPECT_EQ(mainTokens("{SSZ,SZ12PT}{USZ}x{FG0,0,255}y"),
            font(0xFFFFFFFFu, 12) + text("x") + color(0, 0xFF0000) + text("y"));
  EXPECT_EQ(mainTokens("{SSZ,SZ12PT}{USZ}x{UFArial}y"),
            font(0xFFFFFFFFu, 12) + text("x") + font(4, 12) + text("y"));
  // A style with only a font writes the size 0; the context keeps 10.
  EXPECT_EQ(mainTokens("{SSF,UFArial}{USF}x{UFArial}y"),
            font(4, 0) + text("x") + font(4, 10) + text("y"));
}

TEST(StyleApplication, PageLayoutFillsZerosFromTheContext) {
  // The style's own left margin plus its offset (0) is 1440; the context
  // keeps its offset, so its own next PageLayout carries 2880.
  EXPECT_EQ(mainTokens("{SSM,LM1IN}{USM}x{PL11IN}y"),
            pageLayout(12240, 15840, 1440, 1440, 1440, 1152) + text("x") +
                pageLayout(12240, 15840, 2880, 1440, 1440, 1152) + text("y"));
  // Values the style gives replace the context's in the merge.
  EXPECT_EQ(mainTokens("{SSW,PW10IN,OF0.5IN,0.5IN}{USW}x{PL11IN}y"),
            pageLayout(14400, 15840, 720, 1440, 720, 1152) + text("x") +
                pageLayout(14400, 15840, 720, 1440, 720, 1152) + text("y"));
}

TEST(StyleApplication, LineSpacingCodesOfAStyle) {
  // Each application adds the extra leading to the record: 1.25, 1.5, 1.75.
  EXPECT_EQ(mainTokens("{SSL,LS1LI,EL0.25LI}{USL}{USL}{USL}x"),
            lineSpacing(1) + lineSpacing(1) + lineSpacing(2) + text("x"));
  // The style's rule: up to one line is 0, also below one line, where the
  // context's own flush gives 1.
  EXPECT_EQ(mainTokens("{SSH,LS0.5LI}{USH}x"), lineSpacing(0) + text("x"));
  EXPECT_EQ(mainTokens("{LS0.5LI}x"), lineSpacing(1) + text("x"));
  EXPECT_EQ(mainTokens("{SSD,LS2LI}{USD}x"), lineSpacing(2) + text("x"));
}

TEST(StyleApplication, LineSpacingMergesTheRecordBeforeItGrows) {
  // The context takes 1.0 with extra leading 0.25; its own next flush adds
  // the leading once: 1.25, code 1.
  EXPECT_EQ(mainTokens("{SSL,LS1LI,EL0.25LI}{USL}x{AL0}y"),
            lineSpacing(1) + text("x") + lineSpacing(1) + text("y"));
}

TEST(StyleApplication, ParaSpacingAndTabs) {
  EXPECT_EQ(mainTokens("{SSP,LL12PT,1LI,TS1IN,2INR}{USP}x"),
            paraSpacing(240) + lineSpacing(0) + tabStops({{0, 1440}, {1, 2880}}) + text("x"));
  // TR in a body gives the style the default stops.
  EXPECT_EQ(mainTokens("{SST,TR}{UST}x"), defaultStops() + text("x"));
}

TEST(StyleApplication, ModeSwitchesTheContextAttributes) {
  EXPECT_EQ(mainTokens("{MDBO}x{SSB,MDBO}{USB}y"),
            attribute(0x8001) + text("x") + attribute(1) + attribute(0x8001) + text("y"));
  // MD inside a body writes nothing at the definition.
  EXPECT_EQ(mainTokens("{SSU,MDUL}x{USU}y{MDNM}"),
            text("x") + attribute(0x8004) + text("y") + attribute(4));
}

TEST(StyleApplication, ColoursAndTheFixedOrder) {
  // Page first, then paragraph groups, tabs, font, mode, colours.
  EXPECT_EQ(mainTokens("{SSX,BG0,255,0,MDIT,FG255,0,0,SZ9PT,TS1IN,LS1LI,FC,LM1IN}{USX}x"),
            pageLayout(12240, 15840, 1440, 1440, 1440, 1152) + paraIndent(0, 0, 0, 2) +
                lineSpacing(0) + tabStops({{0, 1440}}) + font(0xFFFFFFFFu, 9) + attribute(0x8002) +
                color(0, 0x0000FF) + color(1, 0x00FF00) + text("x"));
}

TEST(StyleApplication, PendingContextGroupsFollowTheStyle) {
  // A context change still due is written by the next flush, after the
  // style's tokens, with the merged values.
  EXPECT_EQ(mainTokens("{IP1IN}{SSR,FR}{USR}x"),
            paraIndent(0, 0, 0, 1) + paraIndent(0, 0, 1440, 1) + text("x"));
}

} // namespace
