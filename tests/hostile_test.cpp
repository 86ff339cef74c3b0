// Hostile document shapes: huge or deeply repeated constructs. Each reading
// must keep every host rule (the checked reading of host/driver.h: output
// bounds, whole tokens, percentages, no leak, no bad free) and give the
// right result. Their cost is measured in bench/, not here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../bench/shapes.h"
#include "support/tokens.h"
#include "token_decoder.h"

namespace {

using xyw::host::DocumentReading;
using xyw::shapes::raw;
using xyw::shapes::SyntheticStream;
using xyw::test::allText;
using xyw::test::checkedReading;
using xyw::test::repeat;
namespace token = xyw::host::token;

// What the tests look at in a token stream, from one decoding of it.
struct Summary {
  std::string text;                                // all Text tokens joined
  std::map<std::uint32_t, std::size_t> attributes; // count by attribute code
};

Summary summarize(const std::string &tokens) {
  Summary s;
  s.text = allText(tokens);
  for (const auto &t : xyw::host::decodeTokens(tokens).tokens)
    if (t.is<token::Attribute>())
      ++s.attributes[t.as<token::Attribute>().code];
  return s;
}

bool endsWith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Hostile, FootnoteNeverClosedOver20MegabytesFailsAtTheEnd) {
  SyntheticStream stream(raw("start{FN1"), "note text ", 2'000'000, "");
  const DocumentReading r = checkedReading(stream.stream(), stream.size());
  EXPECT_EQ(r.violation, "");
  EXPECT_TRUE(r.main.failed);
  EXPECT_FALSE(r.main.ok);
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
    const DocumentReading r = checkedReading(c.document);
    EXPECT_EQ(r.violation, "");
    if (r.main.ok) {
      EXPECT_TRUE(endsWith(allText(r.main.tokens), "after"));
    }
  }
}

TEST(Hostile, HundredThousandItemsInOneCommand) {
  const DocumentReading r = checkedReading(raw("{") + repeat("MDBO,MDNM,", 50'000) + raw("}after"));
  ASSERT_EQ(r.violation, "");
  ASSERT_TRUE(r.main.ok);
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
  const DocumentReading r = checkedReading(doc);
  ASSERT_EQ(r.violation, "");
  ASSERT_TRUE(r.main.ok);
  EXPECT_EQ(allText(r.main.tokens), "afteragain");
}

TEST(Hostile, HundredThousandNotes) {
  const DocumentReading r = checkedReading(repeat(raw("x{FN1 n}"), 100'000));
  ASSERT_EQ(r.violation, "");
  ASSERT_TRUE(r.main.ok);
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
    const DocumentReading r =
        checkedReading(raw("{") + repeat(raw("MDBO{MDNM{"), 50'000) + closes + "after");
    ASSERT_EQ(r.violation, "");
    ASSERT_TRUE(r.main.ok);
    const Summary s = summarize(r.main.tokens);
    EXPECT_EQ(s.attributes.at(0x8001), 50'000u);
    EXPECT_EQ(s.text, "after");
  }
  {
    // An 0xAE right after an opening one is no item: the reading passes
    // over everything up to the first 0xAF.
    SCOPED_TRACE("openings in a row");
    const DocumentReading r =
        checkedReading(std::string(100'000, '\xAE') + "MDBO" + closes + "after");
    ASSERT_EQ(r.violation, "");
    ASSERT_TRUE(r.main.ok);
    const Summary s = summarize(r.main.tokens);
    EXPECT_EQ(s.attributes.count(0x8001), 0u);
    EXPECT_EQ(s.text, "after");
  }
  {
    SCOPED_TRACE("in footnote text");
    const std::string opens(100'000, '\xAE');
    const DocumentReading r = checkedReading(raw("{FN1") + opens + "deep" + closes + raw("}after"));
    ASSERT_EQ(r.violation, "");
    ASSERT_TRUE(r.main.ok);
    const Summary s = summarize(r.main.tokens);
    EXPECT_EQ(s.attributes.at(0x8010), 1u);
    EXPECT_NE(s.text.find("after"), std::string::npos);
  }
}

} // namespace
