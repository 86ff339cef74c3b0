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

TEST(PlatformStrings, BoundedCopyKeepsSizeLessOneAndTerminates) {
  struct Case {
    const char *text;
    int size;
    const char *expected;
  };
  // Counted with its terminator, "Wingdings" needs 10 bytes, so size 9 keeps eight letters. Size 1
  // leaves room for the terminator alone, and a null text copies as an empty one.
  const Case cases[] = {
      {"Wingdings", 32, "Wingdings"}, {"Wingdings", 10, "Wingdings"}, // exactly fits with its
                                                                      // terminator
      {"Wingdings", 9, "Wingding"},   {"Wingdings", 1, ""},           {"", 5, ""}, {nullptr, 5, ""},
  };
  for (const Case &c : cases) {
    // Larger than the biggest size in the table, so dest[c.size] is inside the array even for 32
    // and its 'x' shows whether the copy went too far.
    char dest[40];
    std::memset(dest, 'x', sizeof dest);
    EXPECT_EQ(copyStringBounded(dest, c.text, c.size), dest);
    EXPECT_STREQ(dest, c.expected) << "size " << c.size;
    EXPECT_EQ(dest[c.size], 'x') << "wrote past size " << c.size;
  }
}

// With no room even for a terminator the buffer must stay as it was. The destination still comes
// back, also when it is null.
TEST(PlatformStrings, BoundedCopyOfSizeZeroWritesNothing) {
  char dest[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(copyStringBounded(dest, "abc", 0), dest);
  EXPECT_EQ(copyStringBounded(dest, "abc", -3), dest);
  EXPECT_EQ(dest[0], 'x');
  EXPECT_EQ(copyStringBounded(nullptr, "abc", 4), nullptr);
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
    // INT32_MIN sets the size: a sign, ten digits and the terminator make 12 bytes.
    char dest[12];
    std::memset(dest, 'x', sizeof dest);
    const int length = formatDecimal(dest, c.value);
    EXPECT_STREQ(dest, c.expected);
    EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
  }
}

} // namespace
