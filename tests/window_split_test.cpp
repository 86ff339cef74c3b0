// Whole documents whose commands, escapes and triples straddle the end of
// the first 4096-byte block at every offset read as when nothing is cut;
// and a stream that stops inside a construct ends as at an end-of-file byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tokens.h"
#include "token_decoder.h"

namespace {

using namespace xyw::test;
using xyw::host::renderToken;
using xyw::host::token::Text;

constexpr std::size_t kBlock = 4096;

// The tokens after the defaults and after `filler` bytes of leading text,
// one rendered token a line; adjacent Text tokens are joined, since where
// a call ends may split a run without changing the text.
std::string normalised(const std::string &tokens, std::size_t filler) {
  std::vector<xyw::host::TokenValue> joined = mergedTokens(afterDefaults(tokens));
  std::string out;
  bool first = true;
  for (auto &v : joined) {
    if (first) {
      first = false;
      auto *t = std::get_if<Text>(&v);
      if (t == nullptr || t->bytes.compare(0, filler, std::string(filler, 'a')) != 0) {
        ADD_FAILURE() << "the filler does not lead";
        return out;
      }
      t->bytes.erase(0, filler);
      if (t->bytes.empty())
        continue;
    }
    out += renderToken(v) + "\n";
  }
  return out;
}

struct Reading {
  bool ok;
  std::string tokens;                    // normalised main text
  std::vector<std::string> subDocuments; // raw tokens of each
};

Reading readWithFiller(const std::string &construct, std::size_t filler) {
  const Outcome r = readDoc(std::string(filler, 'a') + construct + "z\r\nend");
  Reading reading{r.ok, normalised(r.tokens, filler), {}};
  for (const auto &sub : r.reading.subDocuments)
    reading.subDocuments.push_back(sub.tokens);
  EXPECT_EQ(r.leaks, 0u);
  return reading;
}

struct SplitCase {
  const char *name;
  std::string construct;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class BlockBoundary : public ::testing::TestWithParam<SplitCase> {};

TEST_P(BlockBoundary, ReadsAsUncut) {
  const SplitCase &c = GetParam();
  const Reading whole = readWithFiller(c.construct, 100);
  ASSERT_TRUE(whole.ok);
  const std::size_t n = c.construct.size();
  // The block boundary falls before each byte of the construct, and just
  // after it.
  for (std::size_t filler = kBlock - n; filler <= kBlock; ++filler) {
    const Reading cut = readWithFiller(c.construct, filler);
    const std::size_t at = kBlock - filler;
    EXPECT_TRUE(cut.ok) << "cut after byte " << at;
    EXPECT_EQ(cut.tokens, whole.tokens) << "cut after byte " << at;
    EXPECT_EQ(cut.subDocuments, whole.subDocuments) << "cut after byte " << at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, BlockBoundary,
    ::testing::Values(
        SplitCase{"mnemonic", doc("{MDBO}")},
        SplitCase{"signed_modes", doc("{MD+IT}{MD-IT}{MDBI}")},
        SplitCase{"modes_not_known", doc("{MDBO}{MDXY}{MDBOLD}{MDB}{MD}{MD BO}")},
        SplitCase{"items", doc("{LM10,RM70}")}, SplitCase{"semicolon", doc("{LM10;RM70}")},
        SplitCase{"unknown_then_item", doc("{XY5,MDBO}")},
        SplitCase{"long_run", doc("{" + std::string(30, 'Z') + ",MDBO}")},
        SplitCase{"no_text_then_unknown", doc("{PG1,MDBO}")}, SplitCase{"lone_c", doc("{C}")},
        SplitCase{"c_before_digit", doc("{C1,MDBO}")},
        SplitCase{"ts_comma_capital", doc("{TS1,2,3,MDBO}")},
        SplitCase{"ts_comma_digit", doc("{TS1,2,3}")},
        SplitCase{"ts_22", doc("{TS" + values(1, 22) + "}")},
        SplitCase{"tab_span", doc("{\tspan words\tMDBO}")},
        SplitCase{"unit_then_margin", doc("{UVCM}{LM2}")},
        SplitCase{"fm_one_byte", doc("{FM2LM5}")},
        SplitCase{"fn_text", doc("{FN1{MDBO}note{MDNM}}")},
        SplitCase{"rh_text", doc("{RHA1;header {MDBO}text}")},
        SplitCase{"nested", doc("{LM5{MDBO}after}")},
        SplitCase{"hex_escape", "\xFF"
                                "41"},
        SplitCase{"hex_escape_dropped", "\xFF"
                                        "4g"},
        SplitCase{"symbol_triple", std::string("\xFE\x27\x00", 3)},
        SplitCase{"set2_triple", "\xFE\x0E\x02"}, SplitCase{"single_byte", "\x82\xC4"},
        SplitCase{"cr_lf", "\r\n"}, SplitCase{"cr_cr_lf", "\r\r\n"}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return info.param.name; });

// A stream that stops inside a construct reads as the same stream with an
// end-of-file byte there.
struct EndCase {
  const char *name;
  std::string tail; // the last bytes of the stream
  bool ok;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class StreamEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(StreamEnd, AsAtEndOfFileByte) {
  const EndCase &c = GetParam();
  for (std::size_t filler : {std::size_t{10}, kBlock - 2, kBlock - c.tail.size()}) {
    const std::string body = std::string(filler, 'a') + c.tail;
    const Outcome cut = readDoc(body);
    const Outcome marked = readDoc(body + "\x1A" + "after");
    EXPECT_EQ(cut.ok, c.ok) << "filler " << filler;
    EXPECT_EQ(marked.ok, c.ok) << "filler " << filler;
    EXPECT_EQ(cut.leaks, 0u);
    if (c.ok) {
      EXPECT_EQ(normalised(cut.tokens, filler), normalised(marked.tokens, filler))
          << "filler " << filler;
      EXPECT_EQ(cut.reading.main.calls.back().percent, 100u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tails, StreamEnd,
    ::testing::Values(
        EndCase{"in_mnemonic", doc("{MD"), true}, EndCase{"after_item", doc("{MDBO,"), true},
        EndCase{"in_unknown", doc("{XY5"), true}, EndCase{"lone_c", doc("{C"), true},
        EndCase{"in_span", doc("{\tspan"), true}, EndCase{"command_open", doc("{"), true},
        EndCase{"in_arguments", doc("{LM5"), false}, EndCase{"after_ts_comma", doc("{TS1,"), false},
        EndCase{"in_fn_text", doc("{FN1 note"), false},
        EndCase{"in_rh_text", doc("{RHA1;header"), false},
        EndCase{"in_hex_escape",
                "\xFF"
                "4",
                true},
        EndCase{"in_triple", "\xFE\x27", true}, EndCase{"after_cr", "\r", true}),
    [](const ::testing::TestParamInfo<EndCase> &info) { return info.param.name; });

// Nothing after an end-of-file byte inside a command is read.
TEST(StreamEnd, EndOfFileByteInsideCommandEndsText) {
  for (const std::string &tail : {doc("{MD\x1A"
                                      "BO}x"),
                                  doc("{XY5\x1A"
                                      "x}y"),
                                  doc("{\tab\x1A"
                                      "x\t}y")}) {
    const Outcome r = readDoc("a" + tail);
    EXPECT_TRUE(r.ok) << hex(tail);
    EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(text("a"))) << hex(tail);
  }
}

// FN text that never closes takes the rest of the stream: the argument
// buffer grows geometrically, so 20 MB take a handful of allocations.
TEST(ArgumentGrowth, LongFootnoteTextGrowsGeometrically) {
  const std::string body = doc("{FN") + std::string(20u << 20, 'n');
  xyw::host::Allocator allocator;
  xyw::host::FontTable fonts;
  const auto reading = xyw::host::readDocument(body, allocator, fonts);
  EXPECT_FALSE(reading.main.ok);
  EXPECT_EQ(reading.main.calls.back().result, 0);
  EXPECT_LT(allocator.allocations(), 100);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

} // namespace
