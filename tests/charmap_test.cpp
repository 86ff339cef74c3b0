// Characters above 0x7F, 0xFE triples and 0xFF hex escapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scanner/charmaps.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

// Font token indexes of the host kit's font table: Courier New is
// registered first, then the three special fonts.
constexpr std::uint32_t kCurrent = 0;
// The numbers 1 to 3 are also the map selectors that lead to these fonts: set 0 code 0x27 has
// selector 2 in the checks below and comes out in font 2.
constexpr std::uint32_t kLineDraw = 1;
constexpr std::uint32_t kSymbol = 2;
constexpr std::uint32_t kWingdings = 3;
constexpr std::int32_t kSize = 10;

// Builds the string by length, so byte(0) is a string of one zero byte. A literal "\0" turned into
// a std::string would be empty.
std::string byte(int b) { return std::string(1, static_cast<char>(b)); }

// Code page 850, bytes 0x80 to 0xFF, as Windows-1252 codes; 0 where
// Windows-1252 has no such character. Written from the two code pages,
// not from the library's tables.
constexpr std::uint8_t kCp850AsAnsi[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0,    0,    0,    0,    0,    0xC1, 0xC2, 0xC0, 0xA9, 0,    0,    0,    0,    0xA2, 0xA5, 0,
    0,    0,    0,    0,    0,    0,    0xE3, 0xC3, 0,    0,    0,    0,    0,    0,    0,    0xA4,
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0,    0xCD, 0xCE, 0xCF, 0,    0,    0,    0,    0xA6, 0xCC, 0,
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE, 0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,
    0xAD, 0xB1, 0,    0xBE, 0xB6, 0xA7, 0xF7, 0xB8, 0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0,    0xA0,
};

// Code page 437, bytes 0x80 to 0xAF, as Windows-1252 codes (0x9E and 0xA9
// have none).
constexpr std::uint8_t kCp437AsAnsi[48] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0,    0x83,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0,    0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
};

// Set 2 codes expected from the line drawing font. Adding 0x72 gives their code page 850 bytes:
// 0x3E to 0x42 are 0xB0 to 0xB4, and 0x8C is 0xFE. All of them have a 0 in kCp850AsAnsi. The list
// is kept apart from that table because two other zeros there, for codes 0x63 and 0x80, are not
// drawn but replaced by a similar character.
bool set2Drawn(int code) {
  return (code >= 0x3E && code <= 0x42) || (code >= 0x47 && code <= 0x4A) ||
         (code >= 0x4D && code <= 0x53) || (code >= 0x56 && code <= 0x5C) ||
         (code >= 0x67 && code <= 0x6A) || code == 0x6D || code == 0x8C;
}

TEST(CharMaps, SingleBytesFollowCodePage437) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    // The map is indexed by the byte itself, while the expected table starts at 0x80.
    const xyw::CharMapEntry e = xyw::kSingleByteMap[b];
    // Bytes from 0xB0 up must take this branch, since kCp437AsAnsi has 48 entries and ends at
    // 0xAF. The two single bytes are its zero entries. A drawn byte keeps its own code and changes
    // font through selector 1.
    if (b == 0x9E || b == 0xA9 || b >= 0xB0) {
      EXPECT_EQ(e.selector, 1) << std::hex << b;
      EXPECT_EQ(e.character, b) << std::hex << b;
    } else {
      EXPECT_EQ(e.selector, 0) << std::hex << b;
      EXPECT_EQ(e.character, kCp437AsAnsi[b - 0x80]) << std::hex << b;
    }
  }
}

TEST(CharMaps, Set2FollowsCodePage850) {
  for (int c = 0; c < 256; ++c) {
    const xyw::CharMapEntry e = xyw::kExtendedSet2Map[c];
    // Codes outside 0x0E to 0x8D have no upper-half byte in code page 850 under the offset below,
    // and their entries must be wholly zero.
    if (c < 0x0E || c > 0x8D) {
      EXPECT_EQ(e.selector, 0) << std::hex << c;
      EXPECT_EQ(e.character, 0) << std::hex << c;
      continue;
    }
    // The offset maps 0x0E to 0x80 and 0x8D to 0xFF, so the table index below stays within 0 to
    // 127.
    const int cp850 = c + 0x72;
    if (set2Drawn(c)) {
      EXPECT_EQ(e.selector, 1) << std::hex << c;
      EXPECT_EQ(e.character, cp850) << std::hex << c;
      continue;
    }
    EXPECT_EQ(e.selector, 0) << std::hex << c;
    // These four codes differ from the table on purpose. Codes 0x63 and 0x80 have no equivalent
    // there, while 0x7D and 0x88 do (0xB4 and 0xB7) but the library's map is expected to give
    // another character.
    switch (c) {
    case 0x63: // dotless i
      EXPECT_EQ(e.character, 0xB9);
      break;
    case 0x7D: // acute accent
      EXPECT_EQ(e.character, 0xA4);
      break;
    case 0x80: // double low line
      EXPECT_EQ(e.character, 0x3D);
      break;
    case 0x88: // middle dot
      EXPECT_EQ(e.character, 0x95);
      break;
    default:
      // A zero here would mean a gap in the expected table or in set2Drawn, so the test stops
      // instead of comparing the map with a placeholder.
      ASSERT_NE(kCp850AsAnsi[cp850 - 0x80], 0) << "no ANSI character for set 2 code " << c;
      EXPECT_EQ(e.character, kCp850AsAnsi[cp850 - 0x80]) << std::hex << c;
    }
  }
}

TEST(CharMaps, Set0SpotChecks) {
  struct Case {
    int code, selector, character;
  };
  // Three of these entries reappear as whole documents below: 0x27 as symbol_triple, 0x8C as
  // wingdings_triple and 0x44 as unlisted_set0_writes_zero. Entries with selector 0 and character
  // 0 are codes the set does not list.
  const Case cases[] = {{0x00, 0, 0xA9}, {0x0E, 0, 0x20}, {0x10, 1, 0x9E}, {0x1A, 0, 0x00},
                        {0x27, 2, 0x41}, {0x43, 2, 0xC7}, {0x44, 0, 0x00}, {0x7F, 0, 0x9F},
                        {0x8C, 3, 0xA8}, {0x8D, 3, 0xB3}, {0x92, 0, 0xFE}, {0x93, 0, 0x00},
                        {0xFF, 0, 0x00}};
  for (const Case &c : cases) {
    EXPECT_EQ(xyw::kExtendedSet0Map[c.code].selector, c.selector) << std::hex << c.code;
    EXPECT_EQ(xyw::kExtendedSet0Map[c.code].character, c.character) << std::hex << c.code;
  }
}

struct TranslationCase {
  // Becomes part of the test's name, so it must be unique in the suite and use letters, digits and
  // underscores.
  const char *name;
  // Raw document bytes, which may include zeros. Those are appended with byte(0), as a literal
  // would be cut at them.
  std::string input;
  std::string expected; // tokens after the defaults
};

// GoogleTest finds this by its argument type and prints the name in a failure, not a dump of the
// struct's bytes.
void PrintTo(const TranslationCase &c, std::ostream *os) { *os << c.name; }

class Translation : public ::testing::TestWithParam<TranslationCase> {};

// Reading must succeed for the malformed escapes too: they lose bytes but do not fail the
// document. The tokens are compared as hex so that a difference in unprintable bytes can be read.
TEST_P(Translation, Tokens) {
  const TranslationCase &c = GetParam();
  const Outcome r = readDoc(c.input);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(hex(afterDefaults(r.tokens)), hex(c.expected));
  EXPECT_EQ(r.leaks, 0u);
}

// Return to the normal font. The 0xFE triples that complete expect it after their character even
// when no font token came before, as in set2_no_font_before, whereas a plain byte with selector 0,
// such as the one in accented, expects none.
const std::string kBack = font(kCurrent, kSize);

// A triple is 0xFE, the code, then the set number: FE 3E 02 is set 2 code 0x3E, drawn as 0x3E +
// 0x72 = 0xB0. After 0xFF a bad first digit stays as text, so "xy" survives whole, while in "4g"
// the 4 is lost and the g stays. The literals are split after \xFF because a C++ hex escape takes
// in all hex digits that follow, so "\xFF41" would be a single escape too large for a char.
INSTANTIATE_TEST_SUITE_P(
    Characters, Translation,
    ::testing::Values(
        TranslationCase{"accented", "a" + byte(0x82) + "b",
                        text("a") + text(byte(0xE9)) + text("b")},
        TranslationCase{"line_drawing", byte(0xC4),
                        font(kLineDraw, kSize) + text(byte(0xC4)) + kBack},
        TranslationCase{"peseta_drawn", byte(0x9E),
                        font(kLineDraw, kSize) + text(byte(0x9E)) + kBack},
        TranslationCase{"symbol_triple", "\xFE\x27" + byte(0),
                        font(kSymbol, kSize) + text("A") + kBack},
        TranslationCase{"wingdings_triple", "\xFE\x8C" + byte(0),
                        font(kWingdings, kSize) + text(byte(0xA8)) + kBack},
        TranslationCase{"unlisted_set0_writes_zero", "\xFE\x44" + byte(0), text(byte(0)) + kBack},
        TranslationCase{"set2_no_font_before", "\xFE\x0E\x02", text(byte(0xC7)) + kBack},
        TranslationCase{"set2_drawn", "\xFE\x3E\x02",
                        font(kLineDraw, kSize) + text(byte(0xB0)) + kBack},
        TranslationCase{"other_set", "\xFE\x10\x05", text("?") + kBack},
        TranslationCase{"hex_escape_writes_its_character",
                        "\xFF"
                        "41after",
                        text("A") + text("after")},
        TranslationCase{"hex_escape_lowercase_dropped",
                        "\xFF"
                        "4g",
                        text("g")},
        TranslationCase{"hex_escape_first_byte_bad",
                        "\xFF"
                        "xy",
                        text("xy")},
        TranslationCase{"hex_escape_then_escape",
                        "\xFF\xFF"
                        "41z",
                        text("A") + text("z")},
        TranslationCase{"hex_escape_before_command",
                        "\xFF"
                        "4\xAE"
                        "XY\xAFq",
                        text("q")},
        // The end-of-file byte ends the text even inside a construct.
        TranslationCase{"eof_in_hex_escape",
                        "a\xFF"
                        "4\x1A"
                        "41b",
                        text("a")},
        TranslationCase{"eof_after_triple_lead",
                        "a\xFE\x1A"
                        "bcd",
                        text("a")},
        TranslationCase{"eof_in_triple",
                        "a\xFE\x27\x1A"
                        "bcd",
                        text("a")}),
    [](const ::testing::TestParamInfo<TranslationCase> &info) { return info.param.name; });

} // namespace
