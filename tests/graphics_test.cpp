// IG: the Graphic token with the file name and the size.
#include <string>

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

std::string graphic(const std::string &name, std::uint32_t width, std::uint32_t height) {
  std::string t = std::string(1, '\x14') + name + std::string(1, '\0') + u32le(width) +
                  u32le(height) + u32le(1) + u32le(0) + u32le(100) + u32le(100);
  for (int i = 0; i < 8; ++i)
    t += u32le(0);
  return t;
}

TEST(Graphics, NameAndSize) {
  const std::string token = mainTokens("{IGPIC.PCX,1,A 3INx2IN}");
  EXPECT_EQ(token, graphic("PIC.PCX", 4320, 2880));
  EXPECT_EQ(token.size(), 58u + 7u);
}

TEST(Graphics, SizeForms) {
  struct Case {
    std::string size;
    std::uint32_t width;
    std::uint32_t height;
  };
  const Case cases[] = {
      {"A 3x2", 4320, 2880},      // the default unit
      {"A 3IN/2IN", 4320, 2880},  // "/" separates too
      {"A 3IN,2IN", 4320, 0},     // a comma does not: the 2 is the separator
      {"A 3IN", 4320, 4320},      // no height: the width's reading repeats
      {"A", 0, 0},                // no space, no size
      {"A,B 1INx1CM", 1440, 566}, // commas before the space are passed over
      {"A  2PTx5CM", 40, 2834},   // white space before the number
      {"A -1INx1IN", 0xFFFFFA60u, 1440},
  };
  for (const auto &c : cases)
    EXPECT_EQ(mainTokens("{IGPIC.PCX,1," + c.size + "}"), graphic("PIC.PCX", c.width, c.height))
        << c.size;
  // The default unit is the document's.
  EXPECT_EQ(mainTokens("{UVPT}{IGP,1,A 3x2}"), graphic("P", 60, 40));
}

TEST(Graphics, CommandsThatWriteNothing) {
  // Only the first space leads to the size: a word after it is no number.
  for (const std::string args : {"PIC.PCX,1", "PIC.PCX", "PIC.PCX,1,", "PIC.PCX,1,A 3XXx2IN",
                                 "PIC.PCX,1,A 3INx2XX", "PIC.PCX,1,A B 2x2", ""})
    EXPECT_EQ(mainTokens("{IG" + args + "}x"), text("x")) << args;
}

TEST(Graphics, PendingFormattingComesFirst) {
  EXPECT_EQ(mainTokens("{LM1IN}{IGP,1,A 1x1}x"), pageLayout(12240, 15840, 2880, 1440, 1440, 1152) +
                                                     graphic("P", 1440, 1440) + text("x"));
}

TEST(Graphics, NamesLongerThanAnyPathWriteNothing) {
  const std::string longest(259, 'N');
  EXPECT_EQ(mainTokens("{IG" + longest + ",1,A 1x1}"), graphic(longest, 1440, 1440));
  EXPECT_EQ(mainTokens("{IG" + longest + "N,1,A 1x1}x"), text("x"));
  // A name of a thousand bytes does not stop the text after it.
  EXPECT_EQ(mainTokens("{IG" + std::string(1000, 'N') + ",1,A 1x1}x"), text("x"));
}

TEST(Graphics, RefusedScratchSpaceWritesNothing) {
  // Whichever allocation is refused, nothing leaks; an IG without its
  // scratch space writes no token and does not fail the call.
  const std::string bytes = doc("{IGPIC.PCX,1,A 3INx2IN}x");
  xyw::host::Allocator probe;
  xyw::host::FontTable probeFonts;
  const auto whole = xyw::host::readDocument(bytes, probe, probeFonts);
  ASSERT_TRUE(whole.main.ok);
  bool sawTokenless = false;
  for (int nth = 1; nth <= probe.allocations(); ++nth) {
    xyw::host::Allocator allocator;
    xyw::host::FontTable fonts;
    allocator.failAt(nth);
    const auto reading = xyw::host::readDocument(bytes, allocator, fonts);
    EXPECT_EQ(allocator.liveBlocks(), 0u) << nth;
    if (reading.main.ok && reading.main.tokens.size() + 65 == whole.main.tokens.size())
      sawTokenless = true;
  }
  EXPECT_TRUE(sawTokenless);
}

} // namespace
