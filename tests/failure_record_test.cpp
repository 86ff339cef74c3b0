// Why a reading failed and where, as a host linked with the library reads
// it from the context: the kind of fault, the file offset of the command's
// opening 0xAE (or where the stream was being read) and the mnemonic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/documents.h"
#include "support/tokens.h"
#include "xywreader/failure.h"

namespace {

using namespace xyw::test;
using xyw::FailureKind;
using xyw::host::MemoryStream;

struct RecordCase {
  const char *name;
  std::string bytes;
  FailureKind kind;
  std::uint32_t offset;
  const char *mnemonic;
  int failReadsFrom = 0;
  int failAllocation = 0;
};

void PrintTo(const RecordCase &c, std::ostream *os) { *os << c.name; }

class FailureRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(FailureRecord, NamesTheFaultAndWhere) {
  const RecordCase &c = GetParam();
  MemoryStream stream(c.bytes);
  stream.failReadsFrom(c.failReadsFrom);
  Session s(stream.stream());
  ASSERT_NE(s.context(), nullptr);
  s.allocator.failAt(c.failAllocation == 0 ? 0 : s.allocator.allocations() + c.failAllocation);
  const auto calls = s.fillToEnd([] { return 0; });
  ASSERT_FALSE(calls.empty());
  const xyw::Failure failure = xyw::readerFailure(*s.context());
  EXPECT_EQ(calls.back().result, c.kind == FailureKind::None ? 1 : 0);
  EXPECT_EQ(failure.kind, c.kind) << xyw::failureKindName(failure.kind);
  EXPECT_EQ(failure.offset, c.offset);
  EXPECT_STREQ(failure.mnemonic, c.mnemonic);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureRecord,
    ::testing::Values(
        RecordCase{"sound_document", doc("text {MDBO}bold{MDNM}"), FailureKind::None, 0, ""},
        RecordCase{"unknown_unit", doc("before{LM1XX}after"), FailureKind::UnknownUnit, 6, "LM"},
        RecordCase{"unknown_unit_in_a_later_item", doc("ab{MDBO,IP1IN,2XX}"),
                   FailureKind::UnknownUnit, 2, "IP"},
        RecordCase{"unknown_unit_in_a_later_block",
                   std::string(5000, 'a') + doc("{TS1IN,2XX}") + "b", FailureKind::UnknownUnit,
                   5000, "TS"},
        RecordCase{"three_letter_unit", doc("x{UVABC}"), FailureKind::BadArgument, 1, "UV"},
        RecordCase{"text_ends_in_arguments", doc("text{LM1IN"), FailureKind::CutCommand, 4, "LM"},
        RecordCase{"end_of_file_byte_in_arguments", doc("te{SZ12\x1A"), FailureKind::CutCommand, 2,
                   "SZ"},
        RecordCase{"header_never_closed", doc("{RHA1;header text"), FailureKind::CutCommand, 0,
                   "RH"},
        RecordCase{"note_never_closed", doc("x{FN1 open note"), FailureKind::UnclosedNote, 1, "FN"},
        RecordCase{"in_a_note_text", doc("abc{FN1 note {LM2XX} text}y"), FailureKind::UnknownUnit,
                   13, "LM"},
        RecordCase{"stream_read", std::string(9000, 'a'), FailureKind::StreamRead, 4096, "", 2},
        RecordCase{"first_read", std::string(10, 'a'), FailureKind::StreamRead, 0, "", 1},
        // The first allocation of a reading is its style records.
        RecordCase{"no_memory_at_the_start", "x", FailureKind::NoMemory, 0, "", 0, 1},
        RecordCase{"no_memory_for_arguments", doc("ab{SZ12PT}"), FailureKind::NoMemory, 2, "SZ", 0,
                   2}),
    [](const ::testing::TestParamInfo<RecordCase> &info) { return std::string(info.param.name); });

TEST(FailureRecord, TheFirstCauseIsKept) {
  // The second unknown unit in the same call does not replace the first.
  MemoryStream stream(doc("a{LM1XX}b{SZ2XX}"));
  Session s(stream.stream());
  s.fill();
  const xyw::Failure failure = xyw::readerFailure(*s.context());
  EXPECT_EQ(failure.kind, FailureKind::UnknownUnit);
  EXPECT_EQ(failure.offset, 1u);
  EXPECT_STREQ(failure.mnemonic, "LM");
}

TEST(FailureRecord, ASubDocumentIsAReadingOfItsOwn) {
  // A header that fails leaves the main text's record sound once closed;
  // the next one starts sound, and what it records is its own fault.
  MemoryStream stream(doc("{RHA1;bad {LM1XX} header}{RFA1;good footer}{RHE1;{SZ2XX}}body"));
  Session s(stream.stream());
  const auto main = s.fillToEnd([] { return 0; });
  ASSERT_EQ(main.back().percent, 100u);
  ReaderInterface reader = xyw::host::reader();
  ASSERT_EQ(reader.openStream(s.context(), 0, 1), 1);
  EXPECT_EQ(s.fillToEnd([] { return 0; }).back().result, 0);
  EXPECT_EQ(xyw::readerFailure(*s.context()).kind, FailureKind::UnknownUnit);
  ASSERT_EQ(reader.closeStream(s.context(), 0), 1);
  EXPECT_EQ(xyw::readerFailure(*s.context()).kind, FailureKind::None);
  ASSERT_EQ(reader.openStream(s.context(), 0, 2), 1);
  EXPECT_EQ(xyw::readerFailure(*s.context()).kind, FailureKind::None);
  const auto footer = s.fillToEnd([] { return 0; });
  EXPECT_EQ(footer.back().result, 1);
  EXPECT_EQ(footer.back().percent, 100u);
  EXPECT_EQ(reader.closeStream(s.context(), 0), 1);
  ASSERT_EQ(reader.openStream(s.context(), 0, 3), 1);
  EXPECT_EQ(s.fillToEnd([] { return 0; }).back().result, 0);
  const xyw::Failure third = xyw::readerFailure(*s.context());
  EXPECT_EQ(third.kind, FailureKind::UnknownUnit);
  EXPECT_STREQ(third.mnemonic, "SZ");
  EXPECT_EQ(reader.closeStream(s.context(), 0), 1);
}

TEST(FailureRecord, AReadThatFailsInsideABlockNamesItsOwnOffset) {
  // Reads of at most 1000 bytes: the block from 4096 takes reads at 4096,
  // 5096 and 6096, the last of which fails.
  xyw::host::ReadOptions options;
  options.faults.shortReads = 1000;
  options.faults.failReadsFrom = 8;
  const Outcome r = readDoc(std::string(9000, 'a'), options);
  EXPECT_FALSE(r.ok);
  const xyw::host::FailureReason &why = r.reading.main.failure;
  ASSERT_TRUE(why.known);
  EXPECT_EQ(why.kind, static_cast<std::uint8_t>(FailureKind::StreamRead));
  EXPECT_EQ(why.offset, 6096u);
}

// Every way a corpus document's reading can fail (each allocation in turn,
// reads failing from each one on) leaves a cause recorded, and a call after
// the failure writes nothing.
TEST(FailureRecord, EveryFailedReadingHasACause) {
  const auto documents = shippedDocuments({"fuzz/corpus", "examples"});
  ASSERT_FALSE(documents.empty());
  const auto check = [](Session &s, const std::string &what) {
    const auto calls = s.fillToEnd([] { return 0; });
    if (calls.empty() || calls.back().result != 0)
      return;
    EXPECT_NE(xyw::readerFailure(*s.context()).kind, FailureKind::None) << what;
    EXPECT_EQ(s.fill().result, 0) << what;
  };
  int failures = 0;
  for (const auto &[name, bytes] : documents) {
    MemoryStream counting(bytes);
    Session whole(counting.stream());
    whole.fillToEnd([] { return 0; });
    const int allocations = whole.allocator.allocations();
    for (int k = 2; k <= allocations; ++k) {
      MemoryStream stream(bytes);
      Session s(stream.stream());
      s.allocator.failAt(k);
      check(s, "allocation " + std::to_string(k));
      failures += s.allocator.failures();
    }
    for (int n = 1; n <= counting.readCalls(); ++n) {
      MemoryStream stream(bytes);
      stream.failReadsFrom(n);
      Session s(stream.stream());
      check(s, "reads from " + std::to_string(n));
    }
  }
  EXPECT_GT(failures, 0);
}

} // namespace
