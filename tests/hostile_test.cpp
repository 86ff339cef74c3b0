// Hostile document shapes: huge or deeply repeated constructs. Each reading
// must keep every host rule (checked_cycle.h: output bounds, whole tokens,
// percentages, no leak, no bad free) and give the right result. Their cost
// is measured in bench/, not here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../bench/shapes.h"
#include "../fuzz/checked_cycle.h"
#include "token_decoder.h"

namespace {

using xyw::fuzz::CycleResult;
using xyw::fuzz::runCheckedCycle;
using xyw::shapes::raw;
using xyw::shapes::SyntheticStream;
namespace token = xyw::host::token;

std::string repeat(const std::string &unit, std::size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (std::size_t i = 0; i < count; ++i)
    out += unit;
  return out;
}

// What the tests look at in a token stream, from one decoding of it.
struct Summary {
  std::string text;                                // all Text tokens joined
  std::map<std::uint32_t, std::size_t> attributes; // count by attribute code
};

Summary summarize(const std::string &tokens) {
  Summary s;
  for (const auto &t : xyw::host::decodeTokens(tokens).tokens) {
    if (t.is<token::Text>())
      s.text += t.as<token::Text>().bytes;
    else if (t.is<token::Attribute>())
      ++s.attributes[t.as<token::Attribute>().code];
  }
  return s;
}

std::string allText(const std::string &tokens) { return summarize(tokens).text; }

bool endsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Hostile, FootnoteNeverClosedOver20MegabytesFailsAtTheEnd) {
  SyntheticStream stream(raw("start{FN1"), "note text ", 2'000'000, "");
  const CycleResult r = runCheckedCycle(stream.stream(), stream.size());
  EXPECT_EQ(r.violation, "");
  EXPECT_TRUE(r.main.failed);
  EXPECT_FALSE(r.main.completed);
  EXPECT_EQ(allText(r.main.tokens), "start");
}

TEST(Hostile, MegabyteArgumentTexts) {
  const std::string mega(1'000'000, 'B');
  const struct {
    const char *name;
    std::string document;
  } cases[] = {
      {"mode name", raw("{MD") + mega + raw("}after")},
      {"margin digits", raw("{LM") + std::string(1'000'000, '1') + raw("}after")},
      {"style name", raw("{SS") + mega + raw(",LM1IN}{US") + mega + raw("}after")},
      {"graphic name", raw("{IG") + mega + raw(",1INx1IN}after")},
      {"header text", raw("{RHA1;") + mega + raw("}after")},
      {"tab fields", raw("{TS") + repeat("1,", 500'000) + raw("}after")},
      {"unknown item", raw("{ZZ") + mega + raw("}after")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const CycleResult r = runCheckedCycle(c.document);
    EXPECT_EQ(r.violation, "");
    if (r.main.completed) {
      EXPECT_TRUE(endsWith(allText(r.main.tokens), "after"));
    }
  }
}

TEST(Hostile, HundredThousandItemsInOneCommand) {
  const CycleResult r = runCheckedCycle(raw("{") + repeat("MDBO,MDNM,", 50'000) + raw("}after"));
  ASSERT_EQ(r.violation, "");
  ASSERT_TRUE(r.main.completed);
  const Summary s = summarize(r.main.tokens);
  EXPECT_EQ(s.attributes.at(0x8001), 50'000u);
  EXPECT_EQ(s.attributes.at(0x0001), 50'000u);
  EXPECT_EQ(s.text, "after");
}

TEST(Hostile, HundredThousandStyles) {
  std::string doc;
  for (int i = 0; i < 100'000; ++i)
    doc += raw("{SSs" + std::to_string(i) + ",MDBO}");
  doc += raw("{USs99999}after{USs0}again");
  const CycleResult r = runCheckedCycle(doc);
  ASSERT_EQ(r.violation, "");
  ASSERT_TRUE(r.main.completed);
  EXPECT_EQ(allText(r.main.tokens), "afteragain");
}

TEST(Hostile, HundredThousandNotes) {
  const CycleResult r = runCheckedCycle(repeat(raw("x{FN1 n}"), 100'000));
  ASSERT_EQ(r.violation, "");
  ASSERT_TRUE(r.main.completed);
  // Each note leaves its mark in the text and its text in the note section.
  const Summary s = summarize(r.main.tokens);
  EXPECT_EQ(s.attributes.at(0x8010), 100'000u);
  EXPECT_NE(s.text.find("100000"), std::string::npos);
}

TEST(Hostile, HundredThousandNestedCommands) {
  const std::string closes(100'000, '\xAF');
  {
    // Each 0xAE after an item opens a nested command; the first 0xAF ends
    // them all and the others are stray bytes of the text.
    SCOPED_TRACE("after items");
    const CycleResult r =
        runCheckedCycle(raw("{") + repeat(raw("MDBO{MDNM{"), 50'000) + closes + "after");
    ASSERT_EQ(r.violation, "");
    ASSERT_TRUE(r.main.completed);
    const Summary s = summarize(r.main.tokens);
    EXPECT_EQ(s.attributes.at(0x8001), 50'000u);
    EXPECT_EQ(s.text, "after");
  }
  {
    // An 0xAE right after an opening one is no item: the reading passes
    // over everything up to the first 0xAF.
    SCOPED_TRACE("openings in a row");
    const CycleResult r = runCheckedCycle(std::string(100'000, '\xAE') + "MDBO" + closes + "after");
    ASSERT_EQ(r.violation, "");
    ASSERT_TRUE(r.main.completed);
    const Summary s = summarize(r.main.tokens);
    EXPECT_EQ(s.attributes.count(0x8001), 0u);
    EXPECT_EQ(s.text, "after");
  }
  {
    SCOPED_TRACE("in footnote text");
    const std::string opens(100'000, '\xAE');
    const CycleResult r = runCheckedCycle(raw("{FN1") + opens + "deep" + closes + raw("}after"));
    ASSERT_EQ(r.violation, "");
    ASSERT_TRUE(r.main.completed);
    const Summary s = summarize(r.main.tokens);
    EXPECT_EQ(s.attributes.at(0x8010), 1u);
    EXPECT_NE(s.text.find("after"), std::string::npos);
  }
}

} // namespace
