// Host failures: no memory, a stream that stops reading. Every fill call
// that fails leaves the context to be freed, with nothing leaked.
#include <gtest/gtest.h>

#include "stream_binding.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;
using xyw::host::MemoryStream;

// Lines of 13 to 16 bytes add up to 18,090 bytes, so in blocks of 4096 the fifth block is only
// partly filled (1706 bytes).
std::string longDocument() {
  std::string s;
  for (int i = 0; i < 1200; ++i)
    s += "paragraph " + std::to_string(i) + "\r\n";
  return s; // about four blocks
}

TEST(HostFailure, NoMemoryForTheStylesFailsTheFirstFill) {
  MemoryStream stream("some text");
  Session s(stream.stream());
  ASSERT_NE(s.context(), nullptr);
  s.allocator.failAt(2); // the context was the first allocation
  std::vector<std::uint8_t> buffer(XYW_MIN_OUTPUT_BUFFER);
  std::uint32_t length = 0, percent = 77;
  ReaderInterface reader = xyw::host::reader();
  EXPECT_EQ(reader.fillBuffer(s.context(), buffer.data(), &length, &percent, 0), 0);
  EXPECT_EQ(length, 0u) << "a failed first fill writes nothing";
  // Shows that the armed failure was really reached, so the 0 above comes from it.
  EXPECT_EQ(s.allocator.failures(), 1);
  // Freeing comes before the leak check, because the context itself is a live block until then.
  EXPECT_EQ(s.free(), 1);
  EXPECT_EQ(s.allocator.liveBlocks(), 0u);
  EXPECT_EQ(s.allocator.badFrees(), 0);
}

TEST(HostFailure, NoMemoryAnywhereLeaksNothing) {
  // Each allocation of a whole reading fails in turn; whatever the reader
  // then does, freeing the context releases everything it took.
  const std::string document = doc("{LM1IN}{MDBO}Title{MDNM}\r\nText\tmore\r\n") + longDocument();
  // Proves the document readable with enough memory, so a failure in the loop comes from the lost
  // allocation.
  const Outcome clean = readDoc(document);
  ASSERT_TRUE(clean.ok);
  xyw::host::Allocator counter;
  xyw::host::FontTable fonts;
  xyw::host::readDocument(document, counter, fonts);
  const int allocations = counter.allocations();
  // With fewer than two, the loop would never reach the branch where a context exists and must be
  // freed.
  ASSERT_GE(allocations, 2);
  for (int n = 1; n <= allocations; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    // A fresh allocator per round restarts the numbering, so n means the same allocation as in the
    // counting run.
    xyw::host::Allocator allocator;
    xyw::host::FontTable table;
    allocator.failAt(n);
    const xyw::host::DocumentReading r = xyw::host::readDocument(document, allocator, table);
    // Allocation 1 is the context; without it there is nothing to free, so only the allocator's
    // counters are checked.
    if (n == 1) {
      EXPECT_FALSE(r.allocated);
    } else {
      EXPECT_FALSE(r.main.ok) << "a lost allocation must not pass for success";
      EXPECT_EQ(r.freeResult, 1);
    }
    EXPECT_EQ(allocator.liveBlocks(), 0u);
    EXPECT_EQ(allocator.badFrees(), 0);
  }
}

TEST(HostFailure, AFailingReadFailsTheCallThatNeedsIt) {
  const std::string doc = longDocument();
  // Rounds up so that the partly filled block counts: (18090 + 4095) / 4096 = 5 rounds.
  const int blocks = static_cast<int>((doc.size() + 4095) / 4096);
  for (int failing = 1; failing <= blocks; ++failing) {
    SCOPED_TRACE("read " + std::to_string(failing) + " fails");
    MemoryStream stream(doc);
    stream.failReadsFrom(failing);
    Session s(stream.stream());
    const auto calls = s.fillToEnd([&] { return stream.readCalls(); });
    ASSERT_FALSE(calls.empty());
    const Call &last = calls.back();
    EXPECT_EQ(last.result, 0);
    EXPECT_LT(last.percent, 100u);
    // With failing = 3, two reads succeed and the third fails; a count of 4 would mean that
    // reading went on after the failure.
    EXPECT_EQ(last.readsAfter, failing) << "the failing read is the last one";
    EXPECT_EQ(last.length, 0u) << "a call whose read fails writes nothing";
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
      EXPECT_EQ(calls[i].result, 1);
    EXPECT_EQ(s.free(), 1);
    EXPECT_EQ(s.allocator.liveBlocks(), 0u);
    EXPECT_EQ(s.allocator.badFrees(), 0);
  }
}

// A stream over another whose seeks fail from the nth (1-based) on.
class SeekFailingStream {
public:
  // Keeps a reference to inner, which must outlive this object; failFrom 0 turns the failures off.
  SeekFailingStream(MemoryStream &inner, int failFrom) : inner_(inner), failFrom_(failFrom) {}
  HostStream *stream() { return stream_.stream(); }

private:
  friend class xyw::host::BoundStream<SeekFailingStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count) {
    return inner_.stream()->read(inner_.stream(), buffer, count);
  }
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin) {
    // Counted before the test, so with failFrom 4 the seeks 1 to 3 pass through and the fourth
    // returns 0 without moving inner.
    ++seeks_;
    if (failFrom_ != 0 && seeks_ >= failFrom_)
      return 0;
    return inner_.stream()->seek(inner_.stream(), offset, origin);
  }
  std::uint32_t position() { return inner_.stream()->tell(inner_.stream()); }

  xyw::host::BoundStream<SeekFailingStream> stream_{*this};
  MemoryStream &inner_;
  int failFrom_;
  int seeks_ = 0;
};

TEST(HostFailure, AFailingSeekFailsTheCall) {
  MemoryStream memory(longDocument());
  // Two seeks measure the file, the third reads block one.
  SeekFailingStream stream(memory, 4);
  Session s(stream.stream());
  const auto calls = s.fillToEnd([&] { return memory.readCalls(); });
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front().result, 1);
  EXPECT_EQ(calls.back().result, 0);
  // The failed seek must stop the call before it reads, so block one stays the only read.
  EXPECT_EQ(memory.readCalls(), 1);
  EXPECT_EQ(s.free(), 1);
  EXPECT_EQ(s.allocator.liveBlocks(), 0u);
}

} // namespace
