// Defining styles with SS and choosing them with US, PS and NS.
#include <string>

#include <gtest/gtest.h>

#include "support/tokens.h"

namespace {

using namespace xyw::test;

const std::string kRight = paraIndent(0, 0, 0, 1);
const std::string kCentre = paraIndent(0, 0, 0, 2);
const std::string kJustify = paraIndent(0, 0, 0, 3);
const std::string kNoFont = "\xFF\xFF\xFF\xFF";

std::string sizeOnly(std::int32_t points) { return font(0xFFFFFFFFu, points); }

TEST(StyleDefinition, BodyWritesTheRecordNotTheContext) {
  // Nothing of the body reaches the output or the formatting state: the
  // text after the definition needs no flush.
  EXPECT_EQ(mainTokens("{SSA,FR,SZ12PT,LM1IN,IP1IN}x"), text("x"));
  // The text after the definition is text, also when the body is empty.
  EXPECT_EQ(mainTokens("{SSA}x"), text("x"));
}

TEST(StyleDefinition, ApplicationByNameWritesTheFlaggedGroups) {
  EXPECT_EQ(mainTokens("{SSA,FR}{USA}x"), kRight + text("x"));
  EXPECT_EQ(mainTokens("{SSA,SZ12PT}{USA}x"), sizeOnly(12) + text("x"));
  // An empty body defines a style that writes nothing.
  EXPECT_EQ(mainTokens("{SSE}{SSF,FR}{USE}x{NS}y"), text("x") + kRight + text("y"));
}

TEST(StyleDefinition, RedefinitionRewritesTheRecordInPlace) {
  // Groups the new body leaves alone keep their values.
  EXPECT_EQ(mainTokens("{SSA,FR}{SSA,SZ14PT}{USA}x"), kRight + sizeOnly(14) + text("x"));
  // The redefinition adds no record: C follows B directly.
  EXPECT_EQ(mainTokens("{SSA,FR}{SSB,FC}{SSA,SZ14PT}{SSC,JU}{USC}{PS}x"),
            kJustify + kCentre + text("x"));
}

TEST(StyleDefinition, OffsetsAndNeighbours) {
  const std::string three = "{SSA,FR}{SSB,FC}{SSC,JU}";
  // After a definition the style just defined is current.
  EXPECT_EQ(mainTokens(three + "{US-1}x"), kCentre + text("x"));
  EXPECT_EQ(mainTokens(three + "{US-2}x"), kRight + text("x"));
  EXPECT_EQ(mainTokens(three + "{US+1}x"), text("x"));
  EXPECT_EQ(mainTokens(three + "{US-3}x"), text("x"));
  // Applying makes the style current; the unit of an offset is ignored.
  EXPECT_EQ(mainTokens(three + "{USA}{US+2IN}x"), kRight + kJustify + text("x"));
  EXPECT_EQ(mainTokens(three + "{USA}{NS}{NS}{NS}x"), kRight + kCentre + kJustify + text("x"));
  EXPECT_EQ(mainTokens(three + "{PS}{PS}{PS}x"), kCentre + kRight + text("x"));
  // A sign with nothing after it applies nothing.
  EXPECT_EQ(mainTokens(three + "{US-}{US+}x"), text("x"));
  // An offset beyond any index leads nowhere.
  EXPECT_EQ(mainTokens(three + "{US-1e300}{US+99999999999}x"), text("x"));
}

TEST(StyleDefinition, NamesAreWholeAndCaseSensitive) {
  EXPECT_EQ(mainTokens("{SSBody,FR}{USbody}{USBod}{USBodyX}x"), text("x"));
  // A name that begins with a sign is read as an offset.
  EXPECT_EQ(mainTokens("{SS+1,FR}{SSB,FC}{USB}{US+1}x"), kCentre + text("x"));
  // The first record with the name wins, and the name may hold spaces.
  EXPECT_EQ(mainTokens("{SSmy style,FC}{SSB,FR}{USmy style}x"), kCentre + text("x"));
}

TEST(StyleDefinition, ManyStylesGrowTheArray) {
  // The eleventh and twelfth styles need records beyond the first ten.
  std::string text_;
  for (int i = 1; i <= 25; ++i)
    text_ += "{SSS" + std::to_string(i) + ",SZ" + std::to_string(i) + "PT}";
  text_ += "{USS11}{USS12}{USS1}{USS25}{PS}x";
  EXPECT_EQ(mainTokens(text_),
            sizeOnly(11) + sizeOnly(12) + sizeOnly(1) + sizeOnly(25) + sizeOnly(24) + text("x"));
}

TEST(StyleDefinition, BaseOutlineStyleClearsTheIndentsWithoutAToken) {
  // #0 sets the indents to 0 but raises no flag: y follows at once; the
  // next ParaIndent the context writes carries the zeros.
  EXPECT_EQ(mainTokens("{IP1IN,2IN,3IN}x{SS#0}y{FR}z"),
            paraIndent(2880, 4320, 1440, 0) + text("x") + text("y") + kRight + text("z"));
}

TEST(StyleDefinition, UseInsideADefinitionSwitchesTheRecord) {
  // US inside B's body applies A at once; the rest of the body writes A.
  EXPECT_EQ(mainTokens("{SSA,FR}{SSB,USA,SZ14PT}x{USA}y{USB}z"),
            kRight + text("x") + kRight + sizeOnly(14) + text("y") + text("z"));
}

TEST(StyleDefinition, EmptyNamesAndNestedDefinitions) {
  // SS without a name defines nothing; the items after it are ordinary.
  EXPECT_EQ(mainTokens("{SS,FR}x"), kRight + text("x"));
  // SS inside a body does nothing: its items go on writing the record.
  EXPECT_EQ(mainTokens("{SSA,SSB,FR}{USA}x{USB}y"), kRight + text("x") + text("y"));
}

TEST(StyleDefinition, TextEndCompletesADefinition) {
  // A definition cut by the end of the text is complete: nothing fails and
  // nothing leaks.
  const Outcome outcome = readDoc(doc("x{SSA,FR"));
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.leaks, 0u);
  EXPECT_EQ(afterDefaults(outcome.tokens), text("x"));
}

// The window boundary falls at every byte of an SS command: the style is
// the same as when the command lies in one window.
TEST(StyleDefinition, BodyCutByTheBlockBoundaryAnywhere) {
  const std::string body =
      "{SSHeading two,LM1IN,IP0.5IN,1IN,0,FR,LS1.5LI,TS1IN,2INR,SZ12PT,MDBO,FG255,0,0}";
  const std::string use = "{USHeading two}x";
  const std::string whole = mainTokens(body + use);
  ASSERT_EQ(whole, pageLayout(12240, 15840, 1440, 1440, 1440, 1152) + paraIndent(1440, 0, 720, 1) +
                       lineSpacing(1) + tabStops({{0, 1440}, {1, 2880}}) + sizeOnly(12) +
                       attribute(0x8001) + color(0, 0x0000FF) + text("x"));
  const std::string bytes = doc(body);
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    const std::size_t fillerLength = 4096 - cut;
    const std::string filler(fillerLength, 'a');
    const Outcome outcome = readDoc(filler + bytes + doc(use));
    ASSERT_TRUE(outcome.ok) << cut;
    EXPECT_EQ(afterDefaults(outcome.tokens), text(filler) + whole) << "cut after " << cut;
  }
}

TEST(StyleDefinition, HostMemoryRefusedAnywhere) {
  // Whichever allocation fails, the call reports it and nothing leaks.
  std::string text_;
  for (int i = 1; i <= 12; ++i)
    text_ += "{SSS" + std::to_string(i) + ",SZ" + std::to_string(i) + "PT}";
  text_ += "{USS12}{CT0,1IN/S3,1IN}x";
  const std::string bytes = doc(text_);
  xyw::host::Allocator probe;
  xyw::host::FontTable probeFonts;
  ASSERT_TRUE(xyw::host::readDocument(bytes, probe, probeFonts).main.ok);
  const int total = probe.allocations();
  ASSERT_GT(total, 12);
  int failedReadings = 0;
  for (int nth = 1; nth <= total; ++nth) {
    xyw::host::Allocator allocator;
    xyw::host::FontTable fonts;
    allocator.failAt(nth);
    const auto reading = xyw::host::readDocument(bytes, allocator, fonts);
    EXPECT_EQ(allocator.liveBlocks(), 0u) << nth;
    EXPECT_EQ(allocator.badFrees(), 0) << nth;
    if (!reading.main.ok)
      ++failedReadings;
  }
  EXPECT_GT(failedReadings, 12);
}

} // namespace
