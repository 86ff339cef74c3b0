// The platform string helpers give the same results on every build: on
// Windows they go through the system's functions, elsewhere through our
// own loops.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/strings.h"

namespace {

using namespace xyw::platform;

TEST(PlatformStrings, LengthCountsToTheTerminator) {
  EXPECT_EQ(stringLength(nullptr), 0);
  EXPECT_EQ(stringLength(""), 0);
  EXPECT_EQ(stringLength("Courier New"), 11);
  EXPECT_EQ(stringLength("\xAE\xFF\x01"), 3); // bytes above 0x7F count too
}

TEST(PlatformStrings, CopyTakesTheTerminatorAndReturnsTheDestination) {
  char dest[16];
  std::memset(dest, 'x', sizeof dest);
  EXPECT_EQ(copyString(dest, "Symbol"), dest);
  EXPECT_STREQ(dest, "Symbol");
  EXPECT_EQ(dest[7], 'x'); // nothing past the terminator

  EXPECT_EQ(copyString(dest, nullptr), dest);
  EXPECT_STREQ(dest, "");
  EXPECT_EQ(copyString(nullptr, "a"), nullptr);
}

TEST(PlatformStrings, BoundedCopyKeepsSizeLessOneAndTerminates) {
  struct Case {
    const char *text;
    int size;
    const char *expected;
  };
  const Case cases[] = {
      {"Wingdings", 32, "Wingdings"}, {"Wingdings", 10, "Wingdings"}, // exactly fits with its
                                                                      // terminator
      {"Wingdings", 9, "Wingding"},   {"Wingdings", 1, ""},           {"", 5, ""}, {nullptr, 5, ""},
  };
  for (const Case &c : cases) {
    char dest[40];
    std::memset(dest, 'x', sizeof dest);
    EXPECT_EQ(copyStringBounded(dest, c.text, c.size), dest);
    EXPECT_STREQ(dest, c.expected) << "size " << c.size;
    EXPECT_EQ(dest[c.size], 'x') << "wrote past size " << c.size;
  }
}

TEST(PlatformStrings, BoundedCopyOfSizeZeroWritesNothing) {
  char dest[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(copyStringBounded(dest, "abc", 0), dest);
  EXPECT_EQ(copyStringBounded(dest, "abc", -3), dest);
  EXPECT_EQ(dest[0], 'x');
  EXPECT_EQ(copyStringBounded(nullptr, "abc", 4), nullptr);
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

TEST(PlatformStrings, CompareIsByUnsignedByteOrderAndCaseSensitive) {
  struct Case {
    const char *a;
    const char *b;
    int expected;
  };
  const Case cases[] = {
      {"Normal", "Normal", 0}, {"", "", 0},
      {nullptr, "", 0},        {"a", "B", 1}, // a locale order would put "a" first
      {"B", "a", -1},                         // byte order: capitals first
      {"ab", "abc", -1},       {"abc", "ab", 1},
      {"\x7F", "\x80", -1}, // bytes compare unsigned
      {"\xE9", "f", 1},        {"co-op", "coop", -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(sign(compareStrings(c.a, c.b)), c.expected)
        << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}

TEST(PlatformStrings, DecimalCoversTheWholeRange) {
  struct Case {
    std::int32_t value;
    const char *expected;
  };
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {1440, "1440"},
      {-720, "-720"},
      {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (const Case &c : cases) {
    char dest[12];
    std::memset(dest, 'x', sizeof dest);
    const int length = formatDecimal(dest, c.value);
    EXPECT_STREQ(dest, c.expected);
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
  }
}

} // namespace
