#include <gtest/gtest.h>

#include "host_kit.h"

namespace {

TEST(Smoke, TwoWordsAreTextParaEndText) {
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  const auto reading = xyw::host::readDocument(std::string("Dear\r\nSir"), allocator, fonts);
  ASSERT_TRUE(reading.main.ok);
  EXPECT_EQ(reading.main.calls.back().percent, 100u);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
  EXPECT_EQ(allocator.badFrees(), 0);
}

} // namespace
