// The command reader driven directly over hand-made input windows: item
// recognition, argument texts, and the same result wherever a window ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/handlers.h"
#include "commands/item_reader.h"
#include "core/window.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

constexpr double kInch = 1440.0;
constexpr double kCm = 1440 / 2.54;

// An initialised document context whose command reader is fed windows by
// hand. Every window lives in a buffer of its own that is spoiled once the
// reader is done with it, so a pointer kept into an old window shows.
class Reader {
public:
  Reader() {
    std::uint32_t flag = 0;
    ctx_ = xyw::host::reader().allocateContext(fonts_.data(), fonts_.callback(), &flag,
                                               allocator_.services(), 0);
    xyw::host::reader().initDoc(ctx_, 0, 0, stream_.stream());
    std::vector<std::uint8_t> first(XYW_MIN_OUTPUT_BUFFER);
    std::uint32_t length = 0;
    std::uint32_t percent = 0;
    xyw::host::reader().fillBuffer(ctx_, first.data(), &length, &percent, 0);
    ctx_->out = out_.data();
    ctx_->outStart = out_.data();
  }
  ~Reader() {
    xyw::host::reader().freeContext(ctx_);
    EXPECT_EQ(allocator_.liveBlocks(), 0u);
  }
  Reader(const Reader &) = delete;
  Reader &operator=(const Reader &) = delete;

  ReaderContext &ctx() { return *ctx_; }

  struct Result {
    bool ok = true;
    bool finished = false; // the command ended
    std::size_t consumed = 0;
  };

  // Feeds bytes[from, to) as one window, calling the reader as the fill
  // loop does. The first window must begin with the command's 0xAE.
  void feed(const std::string &bytes, std::size_t from, std::size_t to, Result &result) {
    if (!result.ok || result.finished || from >= to)
      return;
    std::vector<std::uint8_t> window(bytes.begin() + static_cast<long>(from),
                                     bytes.begin() + static_cast<long>(to));
    xyw::setWindow(*ctx_->text, window.data(), static_cast<std::uint32_t>(window.size()));
    while (!xyw::windowExhausted(*ctx_->text)) {
      if (xyw::readEmbeddedCommand(*ctx_) == 0) {
        result.ok = false;
        break;
      }
      if (ctx_->text->cmd.inCommand == 0) {
        result.finished = true;
        break;
      }
    }
    result.consumed = from + static_cast<std::size_t>(ctx_->text->in - window.data());
    std::memset(window.data(), 'Q', window.size());
    xyw::setWindow(*ctx_->text, nullptr, 0);
  }

  // Feeds bytes[0, end) cut at the given offsets.
  Result run(const std::string &bytes, std::vector<std::size_t> cuts, std::size_t end) {
    Result result;
    std::size_t from = 0;
    cuts.push_back(end);
    for (std::size_t cut : cuts) {
      feed(bytes, from, cut, result);
      from = cut;
    }
    return result;
  }

  std::string args() const {
    const xyw::CommandGroup &c = ctx_->text->cmd;
    return c.cmdArgs == nullptr ? std::string() : std::string(c.cmdArgs, c.cmdArgsLength);
  }

private:
  xyw::host::Allocator allocator_;
  xyw::host::FontTable fonts_;
  xyw::host::MemoryStream stream_{std::string()};
  ReaderContext *ctx_ = nullptr;
  std::vector<std::uint8_t> out_ = std::vector<std::uint8_t>(1 << 16);
};

// ---- Recognition: the mnemonic and handler an item gets.

struct ItemCase {
  const char *name;
  std::string item; // after the 0xAE
  const char *mnemonic;
  xyw::CommandHandler handler;
  std::uint32_t maxFields;
};

void PrintTo(const ItemCase &c, std::ostream *os) { *os << c.name; }

class Recognition : public ::testing::TestWithParam<ItemCase> {};

// The window ends before the command's 0xAF, so the item is still open and
// its mnemonic and handler can be looked at.
TEST_P(Recognition, MnemonicAndHandler) {
  const ItemCase &c = GetParam();
  Reader reader;
  const std::string bytes = "\xAE" + c.item;
  const Reader::Result r = reader.run(bytes, {}, bytes.size());
  ASSERT_TRUE(r.ok);
  ASSERT_FALSE(r.finished);
  EXPECT_STREQ(reader.ctx().text->cmd.cmdName, c.mnemonic);
  EXPECT_EQ(reader.ctx().text->cmd.row->handler, c.handler);
  EXPECT_EQ(reader.ctx().text->cmd.row->maxFields, c.maxFields);
}

const xyw::CommandHandler kSkip = xyw::skipCommand;
const char *const kZ29 = "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ";

INSTANTIATE_TEST_SUITE_P(
    Items, Recognition,
    ::testing::Values(ItemCase{"shortest_match", "MDBO", "MD", xyw::handleMD, 1},
                      ItemCase{"three_letters", "REP", "REP", xyw::handleREP, 0},
                      ItemCase{"two_of_three_unknown", "RE5", "RE", kSkip, 0},
                      ItemCase{"c_before_digit", "C12", "C", xyw::handleC, 1},
                      ItemCase{"c_reaches_co", "CO2", "CO", xyw::handleCO, 1},
                      ItemCase{"c_reaches_ct", "CT1", "CT", xyw::handleCT, 13},
                      ItemCase{"c_before_comma", "C,", "C", kSkip, 0},
                      ItemCase{"c_before_letter", "CX1", "CX", kSkip, 0},
                      ItemCase{"ts_found_at_s", "TSX", "TS", xyw::handleTS, 21},
                      ItemCase{"skip_row", "GB1", "GB", kSkip, 1},
                      ItemCase{"lower_case", "lm5", "", kSkip, 0},
                      ItemCase{"digit_first", "5LM", "", kSkip, 0},
                      ItemCase{"twenty_nine_letters", std::string(29, 'Z') + "5", kZ29, kSkip, 0},
                      ItemCase{"thirty_letters", std::string(30, 'Z'), kZ29, kSkip, 0},
                      ItemCase{"tab_span", "\tUVCM\tmore", "", kSkip, 0}),
    [](const ::testing::TestParamInfo<ItemCase> &info) { return info.param.name; });

// ---- Argument texts, with the window cut at every byte before the end of
// the text: the reader then still holds the text, and it must not depend
// on where the cut fell.

struct ArgsCase {
  const char *name;
  std::string command; // the whole command, 0xAE included
  std::string before;  // the text ends right before this (its last match)
  const char *mnemonic;
  std::string args;
};

void PrintTo(const ArgsCase &c, std::ostream *os) { *os << c.name; }

class ArgumentText : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(ArgumentText, SameTextWhereverTheWindowEnds) {
  const ArgsCase &c = GetParam();
  const std::size_t end = c.command.rfind(c.before);
  ASSERT_NE(end, std::string::npos);
  for (std::size_t cut = 1; cut <= end; ++cut) {
    Reader reader;
    const Reader::Result r = reader.run(c.command, {cut}, end);
    ASSERT_TRUE(r.ok) << "cut " << cut;
    ASSERT_FALSE(r.finished) << "cut " << cut;
    EXPECT_STREQ(reader.ctx().text->cmd.cmdName, c.mnemonic) << "cut " << cut;
    EXPECT_EQ(hex(reader.args()), hex(c.args)) << "cut " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ArgumentText,
    ::testing::Values(ArgsCase{"general", "\xAEMDBO\xAF", "\xAF", "MD", "BO"},
                      ArgsCase{"equals_passed", "\xAEMD=BO\xAF", "\xAF", "MD", "BO"},
                      ArgsCase{"second_equals_kept", "\xAEMD==BO\xAF", "\xAF", "MD", "=BO"},
                      ArgsCase{"semicolon_ends", "\xAELM10;RM70\xAF", ";", "LM", "10"},
                      ArgsCase{"field_limit", "\xAELM10,RM70\xAF", ",", "LM", "10"},
                      ArgsCase{"fields_within_limit",
                               "\xAE"
                               "BG1,2,3,4\xAF",
                               ",4", "BG", "1,2,3"},
                      ArgsCase{"ts_comma_capital", "\xAETS1,2,3,LM5\xAF", ",LM", "TS", "1,2,3"},
                      ArgsCase{"ts_comma_digit", "\xAETS1,2\xAF", "\xAF", "TS", "1,2"},
                      ArgsCase{"ts_double_comma", "\xAETS1,,2\xAF", "\xAF", "TS", "1,,2"},
                      ArgsCase{"ts_21_fields", "\xAETS" + values(1, 22) + "\xAF", ",22", "TS",
                               values(1, 21)},
                      ArgsCase{"other_comma_capital", "\xAEIP1,LM5\xAF", "\xAF", "IP", "1,LM5"},
                      ArgsCase{"fm_one_byte",
                               "\xAE"
                               "FM2LM5\xAF",
                               "LM5", "FM", "2"},
                      ArgsCase{"nested_open_ends", "\xAEMDBO\xAEMDNM\xAF", "\xAEMDNM", "MD", "BO"},
                      ArgsCase{"fn_nested",
                               "\xAE"
                               "FN1\xAEMDBO\xAFnote\xAEMDNM\xAF\xAF",
                               "\xAF", "FN", "1\xAEMDBO\xAFnote\xAEMDNM\xAF"},
                      ArgsCase{"fn_keeps_delimiters",
                               "\xAE"
                               "FN=a;b,c\xAF",
                               "\xAF", "FN", "=a;b,c"}),
    [](const ::testing::TestParamInfo<ArgsCase> &info) { return info.param.name; });

// ---- Whole commands cut at every byte (and at every pair of bytes): the
// command ends in the same place with the same outcome. UV and UH serve
// as witnesses: UV's unit shows which items were dispatched with which
// text, a bad UH shows a dispatch that should not happen.

struct CommandCase {
  const char *name;
  std::string command; // 0xAE ... 0xAF
  bool ok;
  double unit; // defaultUnit afterwards
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

class WholeCommand : public ::testing::TestWithParam<CommandCase> {};

void expectOutcome(Reader &reader, const Reader::Result &r, const CommandCase &c,
                   const std::string &where) {
  EXPECT_EQ(r.ok, c.ok) << where;
  if (!c.ok)
    return;
  EXPECT_TRUE(r.finished) << where;
  // The reader stops on the closing 0xAF, which the fill loop consumes.
  EXPECT_EQ(r.consumed, c.command.size() - 1) << where;
  EXPECT_EQ(reader.ctx().doc.defaultUnit, c.unit) << where;
  EXPECT_EQ(reader.ctx().text->cmd.cmdArgsLength, 0u) << where;
  EXPECT_EQ(reader.ctx().text->cmd.cmdName[0], '\0') << where;
}

TEST_P(WholeCommand, SameOutcomeWhereverCut) {
  const CommandCase &c = GetParam();
  const std::size_t n = c.command.size();
  {
    Reader reader;
    expectOutcome(reader, reader.run(c.command, {}, n), c, "uncut");
  }
  for (std::size_t cut = 1; cut < n; ++cut) {
    Reader reader;
    expectOutcome(reader, reader.run(c.command, {cut}, n), c, "cut " + std::to_string(cut));
  }
  // Windows of one byte each.
  std::vector<std::size_t> every;
  for (std::size_t cut = 1; cut < n; ++cut)
    every.push_back(cut);
  Reader reader;
  expectOutcome(reader, reader.run(c.command, every, n), c, "one byte per window");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WholeCommand,
    ::testing::Values(
        CommandCase{"unit", "\xAEUVCM\xAF", true, kCm},
        CommandCase{"bad_unit", "\xAEUVXX\xAF", false, kInch},
        CommandCase{"two_items", "\xAEUVPT,UVCM\xAF", true, kCm},
        CommandCase{"semicolon", "\xAEUVPT;UVCM\xAF", true, kCm},
        CommandCase{"unknown_then_item", "\xAEXY5,UVCM\xAF", true, kCm},
        CommandCase{"unknown_swallows_rest", "\xAEXY5 UVCM UHXX\xAF", true, kInch},
        CommandCase{"skip_resumes_after_commas", "\xAEXY5,6,7,UVCM\xAF", true, kCm},
        CommandCase{"skip_row_then_item", "\xAEGB1,2,UVCM\xAF", true, kCm},
        CommandCase{"no_text_then_unknown",
                    "\xAE"
                    "FL1,UVCM\xAF",
                    true, kCm},
        CommandCase{"span_passes_over", "\xAE\tUVXX\tUHXX,UVCM\xAF", true, kCm},
        CommandCase{"span_swallows", "\xAE\tUVXX\tUHXX\xAF", true, kInch},
        CommandCase{"lone_c",
                    "\xAE"
                    "C\xAF",
                    true, kInch},
        CommandCase{"long_run", "\xAE" + std::string(30, 'Z') + ",UVCM\xAF", true, kCm},
        CommandCase{"nested_command", "\xAEUVPT\xAEUVCM\xAF", true, kCm},
        CommandCase{"leading_comma", "\xAE,UVCM\xAF", true, kCm},
        CommandCase{"uv_after_mnemonic_no_text", "\xAEUV\xAF", true, kInch},
        CommandCase{"ts_then_unit", "\xAETS1,2,UVCM\xAF", true, kCm},
        CommandCase{"ts_22_then_unit", "\xAETS" + values(1, 22) + ",UVCM\xAF", true, kCm},
        CommandCase{"fn_hides_unit",
                    "\xAE"
                    "FN1\xAEUVXX\xAF\xAF",
                    true, kInch},
        CommandCase{"fm_then_unit",
                    "\xAE"
                    "FM2UVCM\xAF",
                    true, kCm},
        CommandCase{"rh_passes_over", "\xAERHA1;\xAEUVXX\xAFtext\xAF", true, kInch},
        // One character of RH text is ignored: the rest is read as items.
        CommandCase{"rh_ignored_reads_items", "\xAERHA;\xAEUVXX\xAF", false, kInch}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return info.param.name; });

// The end-of-file byte inside a command: the reader stops on it and leaves
// it for the fill loop.
struct EndCase {
  const char *name;
  std::string command; // ends with 0x1A
  bool ok;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }

class EndOfFile : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfFile, StopsOnIt) {
  const EndCase &c = GetParam();
  const std::size_t n = c.command.size();
  for (std::size_t cut = 0; cut < n; ++cut) {
    Reader reader;
    std::vector<std::size_t> cuts;
    if (cut > 0)
      cuts.push_back(cut);
    const Reader::Result r = reader.run(c.command, cuts, n);
    EXPECT_EQ(r.ok, c.ok) << "cut " << cut;
    EXPECT_EQ(r.consumed, n - 1) << "cut " << cut;
    if (c.ok) {
      EXPECT_TRUE(r.finished) << "cut " << cut;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, EndOfFile,
                         ::testing::Values(EndCase{"between_items", "\xAEUVCM,\x1A", true},
                                           EndCase{"in_mnemonic", "\xAEUV\x1A", true},
                                           EndCase{"in_unknown", "\xAEXY5\x1A", true},
                                           EndCase{"in_span", "\xAE\tab\x1A", true},
                                           EndCase{"in_arguments", "\xAEUVC\x1A", false},
                                           EndCase{"after_equals", "\xAEMD=\x1A", false},
                                           EndCase{"after_ts_comma", "\xAETS1,\x1A", false},
                                           EndCase{"in_rh_text", "\xAERHA1;text\x1A", false}),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                           return info.param.name;
                         });

// FN text takes an end-of-file byte as text.
TEST(EndOfFile, FootnoteTextCopiesIt) {
  Reader reader;
  const std::string bytes = "\xAE"
                            "FNa\x1A"
                            "b";
  const Reader::Result r = reader.run(bytes, {}, bytes.size());
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.finished);
  EXPECT_EQ(hex(reader.args()), hex("a\x1A"
                                    "b"));
}

} // namespace
