// Every allocation a reading makes can fail: for each seed and example
// document, and each k up to the number of allocations its whole reading
// makes, the k-th allocation fails. The reading must then fail cleanly or
// complete, keeping every host rule of the checked reading (a failed call
// gives nothing, the one before it only whole tokens), and after
// xywFreeContext nothing is left and nothing was freed that was not
// allocated.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "driver.h"
#include "host_kit.h"
#include "support/documents.h"
#include "token_decoder.h"

namespace {

namespace fs = std::filesystem;
using xyw::host::Allocator;
using xyw::host::DocumentReading;
using xyw::host::FontTable;
using xyw::test::ShippedDocument;

std::vector<ShippedDocument> documents() {
  return xyw::test::shippedDocuments({"fuzz/corpus", "examples"});
}

// The document bytes without reader_fuzz's fault-injection prefix.
std::string withoutPrefix(const std::string &bytes) {
  if (bytes.size() >= 2 && (bytes[0] == '\xF1' || bytes[0] == '\xF2'))
    return bytes.substr(2);
  if (bytes.size() >= 3 && bytes[0] == '\xF3')
    return bytes.substr(3);
  return bytes;
}

bool wellFormed(const xyw::host::StreamReading &reading) {
  return xyw::host::decodeTokens(reading.tokens).ok;
}

TEST(AllocationSweep, EveryAllocationMayFail) {
  const std::vector<ShippedDocument> docs = documents();
  ASSERT_FALSE(docs.empty()) << "no seed documents under fuzz/corpus";
  for (const ShippedDocument &doc : docs) {
    SCOPED_TRACE(doc.name);
    const std::string bytes = withoutPrefix(doc.bytes);
    int total = 0;
    {
      Allocator allocator;
      FontTable fonts;
      const DocumentReading reading = xyw::host::readDocument(bytes, allocator, fonts);
      ASSERT_TRUE(reading.allocated);
      EXPECT_FALSE(reading.main.capped);
      EXPECT_EQ(allocator.liveBlocks(), 0u);
      EXPECT_EQ(allocator.badFrees(), 0);
      total = allocator.allocations();
    }
    for (int k = 1; k <= total; ++k) {
      SCOPED_TRACE("allocation " + std::to_string(k) + " of " + std::to_string(total) + " fails");
      Allocator allocator;
      FontTable fonts;
      allocator.failAt(k);
      const DocumentReading reading =
          xyw::host::readDocument(bytes, allocator, fonts, xyw::host::checkedOptions(bytes.size()));
      EXPECT_EQ(reading.violation, "");
      EXPECT_FALSE(reading.main.capped) << "the reading neither failed nor completed";
      if (reading.allocated) {
        EXPECT_TRUE(wellFormed(reading.main));
      }
      EXPECT_EQ(allocator.liveBlocks(), 0u) << allocator.liveBytes() << " bytes left";
      EXPECT_EQ(allocator.badFrees(), 0);
      if (::testing::Test::HasFailure())
        return; // one failing point is enough to go on
    }
  }
}

// A failure from a given allocation on (the host out of memory for good)
// must also end cleanly, however far the reading had got.
TEST(AllocationSweep, MemoryRunsOutForGood) {
  for (const ShippedDocument &doc : documents()) {
    SCOPED_TRACE(doc.name);
    const std::string bytes = withoutPrefix(doc.bytes);
    int total = 0;
    {
      Allocator allocator;
      FontTable fonts;
      xyw::host::readDocument(bytes, allocator, fonts);
      total = allocator.allocations();
    }
    for (int k = 1; k <= total; ++k) {
      SCOPED_TRACE("allocations fail from " + std::to_string(k));
      Allocator allocator;
      FontTable fonts;
      allocator.failFrom(k);
      const DocumentReading reading =
          xyw::host::readDocument(bytes, allocator, fonts, xyw::host::checkedOptions(bytes.size()));
      EXPECT_EQ(reading.violation, "");
      EXPECT_FALSE(reading.main.capped);
      EXPECT_EQ(allocator.liveBlocks(), 0u);
      EXPECT_EQ(allocator.badFrees(), 0);
      if (::testing::Test::HasFailure())
        return;
    }
  }
}

// The same for the stream: from the n-th read on the host cannot read.
TEST(AllocationSweep, StreamFailsAtAnyRead) {
  for (const ShippedDocument &doc : documents()) {
    SCOPED_TRACE(doc.name);
    const std::string bytes = withoutPrefix(doc.bytes);
    int reads = 0;
    {
      Allocator allocator;
      FontTable fonts;
      xyw::host::MemoryStream stream(bytes);
      xyw::host::readDocument(stream.stream(), allocator, fonts);
      reads = stream.readCalls();
    }
    for (int n = 1; n <= reads; ++n) {
      SCOPED_TRACE("reads fail from " + std::to_string(n));
      Allocator allocator;
      FontTable fonts;
      xyw::host::MemoryStream stream(bytes);
      stream.failReadsFrom(n);
      const DocumentReading reading = xyw::host::readDocument(
          stream.stream(), allocator, fonts, xyw::host::checkedOptions(bytes.size()));
      EXPECT_EQ(reading.violation, "");
      EXPECT_FALSE(reading.main.capped);
      EXPECT_EQ(allocator.liveBlocks(), 0u);
      EXPECT_EQ(allocator.badFrees(), 0);
      if (::testing::Test::HasFailure())
        return;
    }
  }
}

} // namespace
