/*
 * Checks the token decoder from both sides: tokens built as values are encoded and decoded back,
 * and hand-written byte streams are decoded directly. The table rows of the round trip also pin
 * each token's encoded length and its rendering as text. Streams from the builders in
 * support/tokens.h go through the same decoder, so the two descriptions of the layout are held
 * together. Malformed streams must report the place of the fault and keep the tokens before it,
 * and the last tests cover font names, JSON fields and the stream numbers that references
 * announce.
 */
#include <gtest/gtest.h>

#include "support/tokens.h"
#include "token_decoder.h"

namespace {

using namespace xyw::test;
using namespace xyw::host;

// Takes ints so that values above 127, such as 0xFF, can stand in a braced list without a
// narrowing error. Appending one char at a time keeps zero bytes, which a C string literal would
// end at.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list)
    s += static_cast<char>(b);
  return s;
}

// One token with its expected encoding length and text form. Sizes written as sums give the fixed
// part first: the text row's 5 + 14 is a code byte and a four-byte count, then 14 bytes of text.
struct RoundTrip {
  const char *name;
  TokenValue value;
  std::size_t size; // bytes the token takes
  const char *rendering;
};

// Encodes to 26 + 8 bytes: code, count, two gutter halves, two spacings, lead and flag make 26,
// and the two measures take four each. The spacings differ, and one measure and the lead are
// negative, so exchanged spacings or a lost sign would show.
token::Columns twoColumns() {
  token::Columns c;
  c.measures = {4320, -4320};
  c.firstHalfGutter = 180;
  c.etSpacing = 1;
  c.secondHalfGutter = 180;
  c.eeSpacing = 2;
  c.lead = -3;
  c.tableFlag = 1;
  return c;
}

// With end set the token is only five bytes long and carries no measures, gutters or flag.
token::Columns columnsEnd() {
  token::Columns c;
  c.end = true;
  return c;
}

// For the End and Break forms, which take five bytes: the code and a count field whose value tells
// them apart, with no flags, widths or gutter after it.
token::Table tableForm(token::Table::Form form) {
  token::Table t;
  t.form = form;
  return t;
}

// Ten fixed bytes (code, count, flags, gutter) and three widths of four bytes each, 22 in all.
token::Table threeColumnTable() {
  token::Table t;
  t.flags = 0x81;
  t.widths = {1440, 2880, 720};
  t.gutter = 144;
  return t;
}

// Values are compared whole after decoding, so the filler bytes of the page-number and date fields
// (20 and 80) and the two trailing -1 values of the page layout must survive too. Colours hold red
// in the low byte: 0x0000FF renders as #FF0000. A font index of 0xFFFFFFFF renders as "none".
const RoundTrip kRoundTrips[] = {
    {"text", token::Text{"Dear \\ \"Sir\"\xAE\x01"}, 5 + 14, R"(Text "Dear \\ \"Sir\"\xAE\x01")"},
    {"indent", token::ParaIndent{-720, 360, 0, 2}, 14,
     "ParaIndent left=-720 right=360 first=0 align=centred"},
    {"tabs", token::TabStops{{{0, 720}, {3, 2160}}}, 5 + 10, "TabStops 2: left@720 decimal@2160"},
    {"no tabs", token::TabStops{}, 5, "TabStops 0:"},
    {"tab", token::Tab{}, 2, "Tab"},
    {"bold on", token::Attribute{0x8001}, 5, "Attribute bold on"},
    {"note mark off", token::Attribute{0x10}, 5, "Attribute note-mark off"},
    {"spacing", token::ParaSpacing{0, 240}, 9, "ParaSpacing 240"},
    {"columns", twoColumns(), 26 + 8,
     "Columns 2 [4320 -4320] gutter=180+180 ET=1 EE=2 CT=-3 table=1"},
    {"columns end", columnsEnd(), 5, "Columns end"},
    {"table", threeColumnTable(), 10 + 12, "Table 3 flags=0x81 [1440 2880 720] gutter=144"},
    {"table end", tableForm(token::Table::Form::End), 5, "Table end"},
    {"table break", tableForm(token::Table::Form::Break), 5, "Table break"},
    {"column break", token::ColumnBreak{}, 1, "ColumnBreak"},
    {"header", token::Reference{0, 2, 1, ""}, 7, "Reference header pages=all stream=1"},
    {"footer", token::Reference{1, 0, 3, ""}, 7, "Reference footer pages=even stream=3"},
    {"page number", token::Reference{3, 4, 0, std::string(20, '\x0B')}, 23,
     "Reference page-number format=4"},
    {"page number 2", token::Reference{4, 0, 0, std::string(20, '\x0B')}, 23,
     "Reference page-number-2 format=0"},
    {"date", token::Reference{5, 4, 0, std::string(80, '\x0B')}, 83, "Reference date format=4"},
    {"page break", token::PageBreak{}, 1, "PageBreak"},
    {"para end", token::ParaEnd{}, 1, "ParaEnd"},
    {"font", token::Font{0, 10}, 9, "Font 0 10pt"},
    {"style size only", token::Font{0xFFFFFFFFu, 12}, 9, "Font none 12pt"},
    {"page layout", token::PageLayout{2, 12240, 15840, 1440, 1440, 1440, 1152, {-1, -1}}, 34,
     "PageLayout width=12240 length=15840 left=1440 top=1440 right=1440 bottom=1152"},
    {"line spacing", token::LineSpacing{1}, 2, "LineSpacing up-to-1.5"},
    {"red", token::Color{0, 0x0000FF}, 6, "Color text #FF0000"},
    {"background", token::Color{1, 0xFFFFFF}, 6, "Color background #FFFFFF"},
    {"graphic", token::Graphic{"PIC.PCX", 1440, 720, {1, 0, 100, 100}}, 58 + 7,
     R"(Graphic "PIC.PCX" 1440x720)"},
};

TEST(TokenDecoder, EveryKindRoundTripsAndRenders) {
  for (const RoundTrip &c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    const std::string encoded = encodeToken(c.value);
    EXPECT_EQ(encoded.size(), c.size);
    const Decoded d = decodeTokens(encoded);
    ASSERT_TRUE(d.ok) << d.error.message;
    // Exactly one token shows that the decoder used up the whole encoding and did not read its
    // tail as a further token.
    ASSERT_EQ(d.tokens.size(), 1u);
    EXPECT_EQ(d.tokens[0].value, c.value);
    EXPECT_EQ(d.tokens[0].size, c.size);
    EXPECT_EQ(d.tokens[0].code(), static_cast<std::uint8_t>(encoded[0]));
    EXPECT_EQ(renderToken(d.tokens[0]), c.rendering);
    EXPECT_EQ(tokenJson(d.tokens[0])["type"], tokenName(c.value));
  }
}

TEST(TokenDecoder, AgreesWithTheTestBuilders) {
  const std::string stream = defaultTokens() + text("a") + paraEnd() + pageBreak() + tab() +
                             attribute(0x8002) + color(1, 0x123456) + streamReference(1, 1, 2) +
                             fieldReference(5, 3);
  const Decoded d = decodeTokens(stream);
  ASSERT_TRUE(d.ok) << d.error.message;
  // Six default tokens and the eight added here. The count is asserted, not just expected, because
  // the fixed indexes below would otherwise run past the end.
  ASSERT_EQ(d.tokens.size(), 14u);
  EXPECT_EQ(d.tokens[4].as<token::TabStops>().stops.size(), 10u);
  // The tenth stop: 720 + 9 * 1440 = 13680 twips.
  EXPECT_EQ(d.tokens[4].as<token::TabStops>().stops[9].position, 13680);
  // The field is shared: it holds the pages for a header or footer and the format code for a page
  // number or date, here 3.
  EXPECT_EQ(d.tokens[13].as<token::Reference>().pagesOrFormat, 3);
  std::string again;
  for (const Token &t : d.tokens) {
    // Each offset must equal the length of everything encoded so far, so the tokens lie end to end
    // with no gap or overlap.
    EXPECT_EQ(t.offset, again.size());
    again += encodeToken(t.value);
  }
  EXPECT_EQ(again, stream);
}

// Both offsets count from the start of the stream, not of the token.
struct Malformed {
  const char *name;
  std::string bytes;
  std::size_t offset;      // the byte at fault
  std::size_t tokenOffset; // the token it belongs to
  const char *message;     // part of the message
};

TEST(TokenDecoder, AcceptsTheEmptyTextOfACounterAtZero) {
  // A count of zero still makes a full five-byte token, so two tokens are expected and the decoder
  // must go on to the paragraph end.
  const auto decoded = xyw::host::decodeTokens(text("") + paraEnd());
  ASSERT_TRUE(decoded.ok) << decoded.error.message;
  ASSERT_EQ(decoded.tokens.size(), 2u);
}

TEST(TokenDecoder, RejectsMalformedStreamsAtTheFaultyByte) {
  // Starting the faulty token at 3 keeps a token-relative offset from passing as a stream offset.
  const std::string lead = paraEnd() + tab(); // 3 well-formed bytes first
  // A token cut short is at fault where the bytes run out: the indent cut to 13 bytes gives 3 + 13
  // = 16. A bad value is at fault where its field starts: a count or reference kind right after
  // the code gives 4, an unknown code gives 3.
  const Malformed cases[] = {
      {"unknown code 9", lead + bytes({9}), 3, 3, "unknown token code 9"},
      {"unknown code 255", lead + bytes({0xFF, 0}), 3, 3, "unknown token code 255"},
      {"text cut in its count", lead + bytes({0, 5, 0}), 6, 3, "cut short"},
      {"text cut in its bytes", lead + u32le(0).substr(0, 1) + u32le(4) + "abc", 11, 3,
       "cut short"},
      {"tab cut", lead + bytes({3}), 4, 3, "Tab token cut short"},
      {"indent cut", lead + paraIndent(1, 2, 3, 0).substr(0, 13), 16, 3, "ParaIndent"},
      {"22 tab stops", lead + bytes({2}) + u32le(22), 4, 3, "TabStops count 22"},
      {"tab stops cut", lead + tabStops({{0, 1}, {0, 2}}).substr(0, 12), 15, 3, "TabStops"},
      {"13 columns", lead + bytes({6}) + u32le(13), 4, 3, "Columns count 13"},
      {"13 table columns", lead + bytes({7}) + u32le(13), 4, 3, "Table count 13"},
      {"table cut", lead + bytes({7}) + u32le(2) + bytes({0x80}), 9, 3, "Table"},
      {"reference kind 2", lead + bytes({10, 2, 0, 1, 0, 0, 0}), 4, 3, "unknown kind 2"},
      {"reference kind 6", lead + bytes({10, 6}), 4, 3, "unknown kind 6"},
      {"date field cut", lead + fieldReference(5, 4).substr(0, 40), 43, 3, "Reference"},
      {"graphic without terminator", lead + bytes({20}) + "PIC.PCX", 11, 3, "terminating zero"},
      {"graphic cut after name", lead + bytes({20}) + std::string("P\0", 2) + u32le(1), 10, 3,
       "Graphic"},
  };
  for (const Malformed &c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = decodeTokens(c.bytes);
    ASSERT_FALSE(d.ok);
    EXPECT_EQ(d.error.offset, c.offset);
    EXPECT_EQ(d.error.tokenOffset, c.tokenOffset);
    EXPECT_NE(d.error.message.find(c.message), std::string::npos) << d.error.message;
    EXPECT_EQ(d.tokens.size(), 2u) << "the well-formed lead is kept";
  }
}

TEST(TokenDecoder, FontsAreNamedFromTheHostTable) {
  // The host kit's table numbers from 1; the token carries the number less one.
  Allocator allocator;
  FontTable fonts;
  // The table passed here must also be the one given to the rendering below, since a font index
  // has meaning only within its table.
  const DocumentReading reading = readDocument(std::string("x"), allocator, fonts);
  ASSERT_TRUE(reading.main.ok);
  const Decoded d = decodeTokens(reading.main.tokens);
  ASSERT_TRUE(d.ok);
  // The font is the last of the six default tokens, hence index 5. It carries 0, which the lookup
  // must turn back into the table's number 1.
  ASSERT_TRUE(d.tokens[5].is<token::Font>());
  EXPECT_EQ(renderToken(d.tokens[5], &fonts), "Font 0 \"Courier New\" 10pt");
  EXPECT_EQ(tokenJson(d.tokens[5], &fonts)["name"], "Courier New");
}

TEST(TokenDecoder, JsonCarriesTheDecodedFields) {
  const Decoded d = decodeTokens(text("a\xAE") + paraIndent(-720, 0, 0, 3) + color(0, 0xFF));
  ASSERT_TRUE(d.ok);
  const nlohmann::ordered_json t = tokenJson(d.tokens[0]);
  EXPECT_EQ(t["text"], "a\\xAE");
  // Counts the raw bytes, not the five characters of the escaped form.
  EXPECT_EQ(t["length"], 2);
  EXPECT_EQ(t["offset"], 0);
  const nlohmann::ordered_json i = tokenJson(d.tokens[1]);
  EXPECT_EQ(i["left"], -720);
  EXPECT_EQ(i["alignment"], "justified");
  // The text token before it takes 1 + 4 + 2 = 7 bytes.
  EXPECT_EQ(i["offset"], 7);
  EXPECT_EQ(tokenJson(d.tokens[2])["rgb"], "#FF0000");
  // Every rendering is valid UTF-8 JSON whatever bytes the text holds.
  EXPECT_NO_THROW((void)t.dump());
}

TEST(TokenDecoder, AnnouncedStreamsStopAtAMalformedToken) {
  // Stream 3 is announced only after the unknown code 9, so it must not be listed, while 1 and 2,
  // decoded before the fault, are.
  const std::string stream = streamReference(0, 2, 1) + text("x") + streamReference(1, 2, 2) +
                             bytes({9}) + streamReference(0, 0, 3);
  // The parentheses around the vector are needed: the preprocessor would otherwise split the
  // macro's arguments at the comma inside the braces.
  EXPECT_EQ(announcedStreams(stream), (std::vector<std::uint32_t>{1, 2}));
  // Only four of the reference's seven bytes are there, with one byte of its four-byte number;
  // that partial number must not be reported as stream 1.
  EXPECT_TRUE(announcedStreams(bytes({10, 0, 2, 1})).empty()) << "a cut reference announces none";
}

} // namespace
