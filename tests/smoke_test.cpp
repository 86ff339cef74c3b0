/*
 * Reads one short text of two paragraphs and checks for success, the exact tokens and no leaks.
 */
#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

TEST(Smoke, TwoWordsAreTextParaEndText) {
  const Outcome r = readDoc("Dear\r\nSir");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(afterDefaults(r.tokens), text("Dear") + paraEnd() + text("Sir"));
  EXPECT_EQ(r.leaks, 0u);
}

} // namespace
