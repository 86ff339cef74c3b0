// Token values as the writers put them: truncation toward zero, and
// saturation where a measurement leaves the 32-bit range.
#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

struct Written {
  const char *name;
  std::string input;
  std::string expected; // tokens after the defaults
};

TEST(TokenValues, MeasurementsBecomeTruncatedIntegers) {
  const auto layoutLeft = [](std::int32_t left) {
    return pageLayout(12240, 15840, left, 1440, 1440, 1152);
  };
  const Written cases[] = {
      // 1440 - 0.5 twips is 1439.5: truncated, not rounded.
      {"fraction down", doc("{LM-0.025PT}x"), layoutLeft(1439) + text("x")},
      {"fraction up", doc("{LM0.995PT}x"), layoutLeft(1459) + text("x")},
      {"negative first line", doc("{IP-0.5IN,0}x"), paraIndent(0, 0, -720, 0) + text("x")},
      {"above the range", doc("{LM1e12IN}x"), layoutLeft(2147483647) + text("x")},
      {"below the range", doc("{LM-1e12IN}x"), layoutLeft(-2147483647 - 1) + text("x")},
  };
  for (const Written &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = readDoc(c.input);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected));
  }
  // -720 as it stands in the token.
  EXPECT_EQ(paraIndent(0, 0, -720, 0).substr(9, 4), std::string("\x30\xFD\xFF\xFF", 4));
}

} // namespace
