#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

std::string mainText(const std::string &document) {
  const Outcome r = readDoc(doc(document));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.leaks, 0u);
  return afterDefaults(r.tokens);
}

struct PictureCase {
  const char *picture;
  std::uint8_t code;
};

// Every picture of the table, in table order.
const PictureCase kPictures[] = {
    {"d Mmmm, yyyy", 0}, {"D MMMM, YYYY", 0}, {"D Mmmm, yyyy", 0}, {"d MMMM, yyyy", 0},
    {"d Mmmm, YYYY", 0}, {"d MMMM, YYYY", 0}, {"D Mmmm, YYYY", 0}, {"D MMMM, yyyy", 0},
    {"d-MMM-yy", 1},     {"d-Mmm-yy", 1},     {"D-MMM-YY", 1},     {"D-Mmm-yy", 1},
    {"d-Mmm-YY", 1},     {"d-MMM-YY", 1},     {"D-Mmm-YY", 1},     {"D-MMM-yy", 1},
    {"dd-MM-yy", 2},     {"DD-MM-YY", 2},     {"dd-mm-yy", 2},     {"DD-mm-yy", 2},
    {"dd-mm-YY", 2},     {"dd-MM-YY", 2},     {"DD-mm-YY", 2},     {"DD-MM-yy", 2},
    {"MMM-yy", 3},       {"Mmm-yyy", 3},      {"MMM-YYY", 3},      {"Mmm-YY", 3},
    {"MMM d,yyyy", 4},   {"MMM D,YYYY", 4},   {"Mmm d,yyyy", 4},   {"Mmm D,yyyy", 4},
    {"Mmm d,YYYY", 4},   {"Mmm D,YYYY", 4},   {"MMM d,YYYY", 4},   {"MMM D,yyyy", 4},
    {"MMMM, yy", 5},     {"Mmmm, yy", 5},     {"MMMM, YY", 5},     {"Mmmm, YY", 5},
    {"MMM d, yyyy", 6},  {"MMM D, YYYY", 6},  {"Mmm d, yyyy", 6},  {"Mmm D, yyyy", 6},
    {"Mmm d, YYYY", 6},  {"Mmm D, YYYY", 6},  {"MMM d, YYYY", 6},  {"MMM D, yyyy", 6},
    {"m/d/yy", 9},       {"M/D/YY", 9},       {"M/d/yy", 9},       {"m/D/yy", 9},
    {"m/d/YY", 9},       {"m/D/YY", 9},       {"M/d/YY", 9},       {"M/D/yy", 9},
};

TEST(Date, EveryPictureGivesItsCodeAndKeepsIt) {
  for (const PictureCase &c : kPictures) {
    SCOPED_TRACE(c.picture);
    // The second field has no picture: it uses the code chosen last.
    EXPECT_EQ(mainText(std::string("{DA") + c.picture + "}x{DA}"),
              date(c.code) + text("x") + date(c.code));
  }
}

TEST(Date, WithoutPictureAtTheStartTheCodeIsFour) { EXPECT_EQ(mainText("{DA}"), date(4)); }

TEST(Date, PicturesNotInTheTableKeepTheCodeChosenLast) {
  // Near misses: another separator, a trailing space, the two-letter years
  // that code 3 lacks, a comma without its space.
  const char *misses[] = {"d.m.yy", "d-MMM-yy ", "Mmm-yy", "MMM-YY", "d Mmmm,yyyy", "dd-Mm-yy"};
  for (const char *picture : misses) {
    SCOPED_TRACE(picture);
    EXPECT_EQ(mainText(std::string("{DAD-MMM-YY}{DA") + picture + "}"), date(1) + date(1));
    EXPECT_EQ(mainText(std::string("{DA") + picture + "}"), date(4));
  }
}

TEST(Date, CommaSpacingTellsCodesFourAndSix) {
  EXPECT_EQ(mainText("{DAMMM d, yyyy}{DAMMM d,yyyy}"), date(6) + date(4));
}

TEST(Date, AZeroByteInTheArgumentIsNoMatch) {
  // The picture must be the whole argument text.
  EXPECT_EQ(mainText(std::string("{DAm/d/yy") + '\0' + "x}"), date(4));
}

TEST(Date, TheFieldIsWrittenWithoutFlushingPendingFormatting) {
  // The defaults are flushed at the start; nothing is pending before the
  // field, and the token is exactly 83 bytes.
  const std::string tokens = mainText("{DA}");
  EXPECT_EQ(tokens.size(), 83u);
}

TEST(Date, FieldsSplitAcrossBlocksReadAsWhole) {
  for (std::size_t cut = 1; cut < 14; ++cut) {
    SCOPED_TRACE(cut);
    // The picture's command straddles the first block's end at every byte.
    // Dropped control bytes move the command to the block's end.
    const std::string filler(4096 - cut, '\x01');
    EXPECT_EQ(mainText(filler + "{DAMMM d, yyyy}"), date(6));
  }
}

} // namespace
