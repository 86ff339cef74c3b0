// DC and C: counters in their number styles, and outline numbering.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/tokens.h"
#include "token_decoder.h"

namespace {

using namespace xyw::test;
namespace token = xyw::host::token;

// Text and Tab tokens only, as "1|.|2|<tab>", for outline numbers amid the
// formatting that applying the styles writes.
std::string numbering(const std::string &tokens) {
  const auto decoded = xyw::host::decodeTokens(tokens);
  EXPECT_TRUE(decoded.ok) << decoded.error.message;
  std::string out;
  for (const auto &t : decoded.tokens) {
    std::string piece;
    if (t.is<token::Text>())
      piece = t.as<token::Text>().bytes;
    else if (t.is<token::Tab>())
      piece = "<tab>";
    else
      continue;
    if (!out.empty())
      out += "|";
    out += piece;
  }
  return out;
}

TEST(Counters, AdvanceAndRepeat) {
  EXPECT_EQ(mainTokens("{DC3=1}{C3}{C3}{C3}{C3-}"), text("1") + text("2") + text("3") + text("3"));
  // A counter never defined counts in arabic from 0.
  EXPECT_EQ(mainTokens("{C0}{C0}"), text("1") + text("2"));
  // DC restarts the count.
  EXPECT_EQ(mainTokens("{C4}{C4}{DC4=1}{C4}"), text("1") + text("2") + text("1"));
  // Numbers beyond the table change nothing and write nothing.
  EXPECT_EQ(mainTokens("{C99}{DC99=1}{C15}{C4294967299}x"), text("x"));
}

struct CounterCase {
  char style;
  int value;
  std::string expected;
};

// The counter's text when it holds `value`: DC sets the style, `value`
// advances, then C- writes the value once more after a marker.
TEST(Counters, NumberStylesAtTheirBoundaries) {
  const CounterCase cases[] = {
      {'1', 0, "0"},
      {'1', 9, "9"},
      {'1', 10, "10"},
      {'1', 99, "99"},
      {'1', 100, "A0"},
      {'1', 105, "A5"},
      {'1', 109, "A9"},
      {'1', 110, "110"},
      {'1', 1234, "1234"},
      {'X', 7, "7"},
      {'A', 0, ""},
      {'A', 1, "A"},
      {'A', 10, "J"},
      {'A', 11, "AA"},
      {'A', 20, "JJ"},
      {'A', 26, "FFF"},
      {'A', 300, std::string(30, 'J')},
      {'A', 301, std::string(30, 'A')},
      {'a', 11, "aa"},
      {'I', 0, ""},
      {'I', 1, "I"},
      {'I', 4, "IV"},
      {'I', 9, "IX"},
      {'I', 10, "X"},
      {'I', 11, "XI"},
      {'I', 40, "XXXX"},
      {'I', 49, "XXXXIX"},
      {'I', 50, "XXXXX"},
      {'I', 51, "LI"},
      {'I', 90, "LXXXX"},
      {'I', 100, "LXXXXX"},
      {'I', 101, "CI"},
      {'I', 1000, "CCCCCCCCCLXXXXX"},
      {'I', 1001, "MI"},
      {'I', 2999, "MMCCCCCCCCCLXXXXIX"},
      {'i', 49, "xxxxix"},
      // The text holds at most 30 letters: a unit that would fill it is
      // left off, and the thirtieth letter ends the number.
      {'I', 28001, std::string(28, 'M') + "I"},
      {'I', 29001, std::string(29, 'M')},
      {'I', 30500, std::string(30, 'M')},
  };
  for (const auto &c : cases) {
    const std::string text_ = "{DC2=" + std::string(1, c.style) + "}" + repeat("{C2}", c.value);
    const std::string tokens = mainTokens(text_ + "|{C2-}");
    // A number with no form (letters or roman at 0) writes an empty Text.
    const std::string tail = text("|") + text(c.expected);
    ASSERT_GE(tokens.size(), tail.size());
    EXPECT_EQ(tokens.substr(tokens.size() - tail.size()), tail)
        << c.style << " " << c.value << ": " << hex(tokens.substr(tokens.size() - tail.size()));
  }
}

TEST(Counters, SmallLettersAndRomanInSequence) {
  EXPECT_EQ(mainTokens("{DC2=I}{C2}{C2}{C2}{C2}"),
            text("I") + text("II") + text("III") + text("IV"));
  EXPECT_EQ(mainTokens("{DC2=i}{C2}{C2}{C2}{C2}"),
            text("i") + text("ii") + text("iii") + text("iv"));
  // DC without a style code writes arabic.
  EXPECT_EQ(mainTokens("{DC6}{C6}"), text("1"));
}

TEST(Counters, CompoundFirstLevelMakesTheDeeperLevelsArabic) {
  EXPECT_EQ(mainTokens("{DC9=A}{DC8=1.}{C9}"), text("1"));
  EXPECT_EQ(mainTokens("{DC9=A}{DC8=1}{C9}"), text("A"));
}

TEST(Counters, InsideAStyleDefinitionTheNumberIsWrittenUnchanged) {
  EXPECT_EQ(mainTokens("{DC7=1}{C7}{SSA,C7}{C7}"), text("1") + text("1") + text("2"));
}

// Two levels in consecutive records, both compound and decimal.
const std::string kTwoLevels = "{SS#0}{DC8=1.}{DC9=1.}{SS#1,LM0}{C8}}{SSL2,LM0.5IN}{C9}}";

TEST(Outline, CompoundLevelsNumberFromTheHigherLevels) {
  EXPECT_EQ(numbering(mainTokens(kTwoLevels + "{US#1}{USL2}{USL2}{US#1}{USL2}")),
            "1|1|.|1|1|.|2|2|2|.|1");
  // An ordinary style between the entries changes no counter.
  EXPECT_EQ(numbering(mainTokens(kTwoLevels + "{SSN,FR}{US#1}{USL2}{USN}{USL2}")), "1|1|.|1|1|.|2");
  // PS and NS write no number.
  EXPECT_EQ(numbering(mainTokens(kTwoLevels + "{US#1}{NS}{PS}x")), "1|x");
}

TEST(Outline, AHigherLevelNeverUsedWritesMinusOne) {
  EXPECT_EQ(numbering(mainTokens(kTwoLevels + "{USL2}")), "-1|.|1");
}

TEST(Outline, PrefixSuffixAndTabs) {
  const std::string level = "{SS#1,LM0}1.\t{C8}. \t}";
  EXPECT_EQ(numbering(mainTokens(level + "{US#1}{US#1}")),
            "<tab>|1.|1|. |<tab>|<tab>|1.|2|. |<tab>");
  // Tabs alone around the number.
  EXPECT_EQ(numbering(mainTokens("{SS#1,LM0}\t{C8}\t}{US#1}")), "<tab>|1|<tab>");
  // The suffix keeps seven printable bytes and ends before 0xFF.
  EXPECT_EQ(numbering(mainTokens("{SS#1,LM0}{C8}ABCDEFGHIJ}{US#1}")), "1|ABCDEFG");
  EXPECT_EQ(numbering(mainTokens("{SS#1,LM0}{C8}ab\xFF"
                                 "41}{US#1}")),
            "1|ab");
}

TEST(Outline, PrefixStopsAfterFiveAndLeavesTheRest) {
  // The rest of the text is read as items of the same command: FR writes
  // the level's record.
  const std::string tokens = mainTokens("{SS#1,C8,LM0}1234567,FR}{US#1}");
  EXPECT_EQ(numbering(tokens), "12345|1");
  EXPECT_EQ(tokens.substr(0, 14), paraIndent(0, 0, 0, 1));
}

TEST(Outline, RedefinedLevelReplacesItsPrefixAndSuffix) {
  EXPECT_EQ(numbering(mainTokens("{SS#1,LM0}ABC{C8}XYZ\t}{SS#1,LM0}D{C8}E}{US#1}")), "D|1|E");
}

TEST(Outline, LevelIndentsAndTabsFollowTheBaseStyle) {
  // The base style takes the stops 720 and 2160 and the indents at DC 8.
  const std::string setup =
      "{SS#0}{TS0.5IN,1.5IN}{IP-0.25IN,1IN}{DC8=1}{SS#1,LM0}{C8}}{SSL2,LM0.5IN}{C9}}";
  EXPECT_EQ(mainTokens(setup + "{USL2}"),
            paraIndent(2160, 0, -1800, 0) + tabStops({{0, 1440}, {0, 2880}}) + text("1"));
  EXPECT_EQ(mainTokens(setup + "{US#0}"),
            paraIndent(1440, 0, -1800, 0) + tabStops({{0, 720}, {0, 2160}}));
}

TEST(Outline, FirstRecordHasNoPreviousLevel) {
  // As record 0 the level reads a record of zeros before it: no stops.
  EXPECT_EQ(mainTokens("{SS#1,LM1IN}{C8}}{US#1}"), paraIndent(1440, 0, 0, 0) + text("1"));
}

TEST(Outline, CountersOutsideTheOutlineLevels) {
  // Below the levels the counter is written in plain digits; beyond the
  // table nothing is written.
  EXPECT_EQ(numbering(mainTokens("{DC3=A}{SS#1,LM0}{C3}}{US#1}{US#1}")), "1|2");
  EXPECT_EQ(numbering(mainTokens("{SS#1,LM0}<{C99}>}{US#1}x")), "<|>|x");
}

TEST(Outline, CounterFourteenEndsTheDefinition) {
  // Afterwards LM is a margin again.
  EXPECT_EQ(mainTokens("{SS#1,LM0}{C14}}{SSX,LM1IN}{USX}"),
            pageLayout(12240, 15840, 1440, 1440, 1440, 1152));
  // Before it, LM is a level's indent, and its prefix capture runs to the
  // next command, which joins the definition: an empty one ends it.
  EXPECT_EQ(mainTokens("{SS#1,LM0}{C13}}{SSX,LM1IN}{}{USX}"), paraIndent(1440, 0, 0, 0));
  EXPECT_EQ(mainTokens("{SS#1,LM0}{C13}}{SSX,LM1IN}{USX}"), "");
  // In the text, while the definition is open, C writes without advancing.
  EXPECT_EQ(numbering(mainTokens("{SS#1,LM0}{C8}}{C8}{C8}")), "0|0");
}

// The prefix and suffix captures cut by the block boundary at every byte
// give the same level as an uncut definition.
TEST(Outline, CapturesCutByTheBlockBoundaryAnywhere) {
  const std::string level = doc("{SS#1,LM0}1.\tA{C8}. \tBCDEFGH}");
  const std::string use = doc("{US#1}x");
  const std::string whole = mainTokens(level + use);
  ASSERT_EQ(numbering(whole), "<tab>|1.A|1|. BCDEF|<tab>|x");
  for (std::size_t cut = 0; cut <= level.size(); ++cut) {
    const std::string filler(4096 - cut, 'a');
    const Outcome outcome = readDoc(filler + level + use);
    ASSERT_TRUE(outcome.ok) << cut;
    EXPECT_EQ(afterDefaults(outcome.tokens), text(filler) + whole) << "cut after " << cut;
  }
}

} // namespace
