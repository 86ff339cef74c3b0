// The four text encodings: every byte has a result, and spot values taken
// from the fonts' published charts (and, where the system has it, iconv's
// own tables for 1252 and code page 437) agree with ours.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#if __has_include(<iconv.h>) && !defined(_WIN32)
#include <iconv.h>
// Guards both the helper and the test that use iconv, so the file builds where the header is
// absent.
#define XYW_HAVE_ICONV 1
#endif

#include "encodings.h"

namespace {

using xyw::host::Encoding;

// Code points as plain numbers, which the test macros can print.
std::uint32_t toUnicode(Encoding e, unsigned byte) {
  // The cast keeps the low eight bits, so callers must stay within 0 to 255.
  return xyw::host::toUnicode(e, static_cast<std::uint8_t>(byte));
}

// The exhaustive test covers just the encodings listed here; a new one has to be added by hand.
constexpr Encoding kAll[] = {Encoding::Windows1252, Encoding::LineDraw, Encoding::Symbol,
                             Encoding::Wingdings};

// Goes through all 256 bytes of each encoding. A byte without a character passes as U+FFFD, the
// value the spot table expects for such bytes.
TEST(Encodings, EveryByteHasAScalarValue) {
  for (Encoding e : kAll) {
    for (unsigned b = 0; b < 256; ++b) {
      const std::uint32_t cp = toUnicode(e, b);
      SCOPED_TRACE(std::string(xyw::host::encodingName(e)) + " byte " + std::to_string(b));
      // The highest Unicode code point. Together with the surrogate test below, this is what makes
      // a value encodable as UTF-8.
      EXPECT_LE(cp, 0x10FFFFu);
      // Surrogates are halves of UTF-16 pairs and not characters of their own.
      EXPECT_FALSE(cp >= 0xD800 && cp <= 0xDFFF);
      // Only the control bytes map to control code points; nothing above
      // 0x1F may become a C0 or C1 control, which no reader could see.
      if (b < 0x20)
        EXPECT_EQ(cp, b);
      else
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x80 && cp < 0xA0)) << std::hex << cp;
    }
  }
}

// One expected value. It is a char32_t so that the table can show the character itself; the test
// casts it to a number for printing.
struct Spot {
  Encoding encoding;
  std::uint8_t byte;
  char32_t expected;
};

// From the fonts' character charts.
constexpr Spot kSpots[] = {
    {Encoding::Windows1252, 0x41, U'A'},
    {Encoding::Windows1252, 0x80, U'€'},
    {Encoding::Windows1252, 0x81, 0xFFFD},
    {Encoding::Windows1252, 0x8D, 0xFFFD},
    {Encoding::Windows1252, 0x8F, 0xFFFD},
    {Encoding::Windows1252, 0x90, 0xFFFD},
    {Encoding::Windows1252, 0x9D, 0xFFFD},
    {Encoding::Windows1252, 0x93, U'“'},
    {Encoding::Windows1252, 0x9F, U'Ÿ'},
    {Encoding::Windows1252, 0xE9, U'é'},
    {Encoding::Windows1252, 0xFF, U'ÿ'},
    {Encoding::LineDraw, 0x41, U'A'},
    {Encoding::LineDraw, 0x80, U'€'},
    {Encoding::LineDraw, 0x9E, U'₧'},
    {Encoding::LineDraw, 0xA9, U'⌐'},
    {Encoding::LineDraw, 0xAA, U'ª'}, // not sent to this font: stays 1252
    {Encoding::LineDraw, 0xB0, U'░'},
    {Encoding::LineDraw, 0xB3, U'│'},
    {Encoding::LineDraw, 0xC4, U'─'},
    {Encoding::LineDraw, 0xC9, U'╔'},
    {Encoding::LineDraw, 0xCE, U'╬'},
    {Encoding::LineDraw, 0xDA, U'┌'},
    {Encoding::LineDraw, 0xDB, U'█'},
    {Encoding::LineDraw, 0xDF, U'▀'},
    {Encoding::LineDraw, 0xE0, U'α'},
    {Encoding::LineDraw, 0xE1, U'ß'},
    {Encoding::LineDraw, 0xF3, U'≤'},
    {Encoding::LineDraw, 0xFE, U'■'},
    {Encoding::LineDraw, 0xFF, 0x00A0},
    {Encoding::Symbol, 0x20, U' '},
    {Encoding::Symbol, 0x22, U'∀'},
    {Encoding::Symbol, 0x41, U'Α'},
    {Encoding::Symbol, 0x44, U'Δ'},
    {Encoding::Symbol, 0x47, U'Γ'},
    {Encoding::Symbol, 0x57, U'Ω'},
    {Encoding::Symbol, 0x61, U'α'},
    {Encoding::Symbol, 0x62, U'β'},
    {Encoding::Symbol, 0x6D, U'μ'},
    {Encoding::Symbol, 0x70, U'π'},
    {Encoding::Symbol, 0x7F, 0xFFFD},
    {Encoding::Symbol, 0x80, 0xFFFD},
    {Encoding::Symbol, 0xA3, U'≤'},
    {Encoding::Symbol, 0xA5, U'∞'},
    {Encoding::Symbol, 0xAE, U'→'},
    {Encoding::Symbol, 0xB3, U'≥'},
    {Encoding::Symbol, 0xB9, U'≠'},
    {Encoding::Symbol, 0xC5, U'⊕'},
    {Encoding::Symbol, 0xD6, U'√'},
    {Encoding::Symbol, 0xE5, U'∑'},
    {Encoding::Symbol, 0xF2, U'∫'},
    {Encoding::Symbol, 0xFF, 0xFFFD},
    {Encoding::Wingdings, 0x20, U' '},
    {Encoding::Wingdings, 0x22, U'✂'},
    {Encoding::Wingdings, 0x36, U'⌛'},
    {Encoding::Wingdings, 0x4A, U'☺'},
    {Encoding::Wingdings, 0x4C, U'☹'},
    {Encoding::Wingdings, 0x4E, U'☠'},
    {Encoding::Wingdings, 0x51, U'✈'},
    {Encoding::Wingdings, 0x54, U'❄'},
    {Encoding::Wingdings, 0x5E, U'♈'},
    {Encoding::Wingdings, 0x6C, U'●'},
    {Encoding::Wingdings, 0x6E, U'■'},
    {Encoding::Wingdings, 0x81, U'①'},
    {Encoding::Wingdings, 0x8C, U'❶'},
    {Encoding::Wingdings, 0x9F, U'•'},
    {Encoding::Wingdings, 0xAB, U'★'},
    {Encoding::Wingdings, 0xB7, 0x1F550}, // clock face one o'clock
    {Encoding::Wingdings, 0xC2, 0x1F55B}, // twelve o'clock
    {Encoding::Wingdings, 0xEF, U'⇦'},
    {Encoding::Wingdings, 0xFC, U'✔'},
    {Encoding::Wingdings, 0xFE, 0x1F5F9},
};

TEST(Encodings, SpotValuesFromTheFontCharts) {
  // On failure the byte goes through int, since a uint8_t would print as a character and not as a
  // number.
  for (const Spot &s : kSpots)
    EXPECT_EQ(toUnicode(s.encoding, s.byte), static_cast<std::uint32_t>(s.expected))
        << xyw::host::encodingName(s.encoding) << " byte 0x" << std::hex << int(s.byte);
}

TEST(Encodings, PrintableAsciiIsItselfOutsideSymbolAndWingdings) {
  // Stops before 0x7F, which is not printable. Symbol and Wingdings are left out because they
  // replace letters: 0x41 is a Greek capital alpha in Symbol.
  for (unsigned b = 0x20; b < 0x7F; ++b) {
    EXPECT_EQ(toUnicode(Encoding::Windows1252, b), b);
    EXPECT_EQ(toUnicode(Encoding::LineDraw, b), b);
  }
}

TEST(Encodings, FontNamesChooseTheEncoding) {
  using xyw::host::encodingForFont;
  EXPECT_EQ(encodingForFont("MS LineDraw"), Encoding::LineDraw);
  // Names match whatever their case.
  EXPECT_EQ(encodingForFont("ms linedraw"), Encoding::LineDraw);
  EXPECT_EQ(encodingForFont("Symbol"), Encoding::Symbol);
  EXPECT_EQ(encodingForFont("WINGDINGS"), Encoding::Wingdings);
  // The whole name has to match: a name that merely begins with "Wingdings" falls back to 1252, as
  // do unknown and empty names.
  EXPECT_EQ(encodingForFont("Wingdings 2"), Encoding::Windows1252);
  EXPECT_EQ(encodingForFont("Courier New"), Encoding::Windows1252);
  EXPECT_EQ(encodingForFont(""), Encoding::Windows1252);
}

TEST(Encodings, Utf8) {
  using xyw::host::decodeToUtf8;
  EXPECT_EQ(decodeToUtf8(Encoding::Windows1252, "caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(decodeToUtf8(Encoding::Wingdings, "\xB7"), "\xF0\x9F\x95\x90");
  std::string out;
  xyw::host::appendUtf8(out, 0xD800);
  xyw::host::appendUtf8(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// What every output shows for a byte: the reader's "no character" drops
// out, the tab stays, every other control (C0, DEL, C1 from code page 437)
// and a hole of 1252 shows as U+FFFD, so no page or XML gets a character it
// cannot hold.
TEST(Encodings, VisibleText) {
  using xyw::host::visibleUtf8;
  const struct {
    Encoding encoding;
    std::string bytes, shown;
  } cases[] = {
      {Encoding::Windows1252, std::string("a\0b", 3), "ab"},
      {Encoding::Windows1252, "a\tb", "a\tb"},
      {Encoding::Windows1252, "\n\r\x1B\x7F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {Encoding::Windows1252, "\x81\x80\xE9", "\xEF\xBF\xBD\xE2\x82\xAC\xC3\xA9"},
      {Encoding::LineDraw, "\xC4\xA9", "\xE2\x94\x80\xE2\x8C\x90"},
      {Encoding::Symbol, "a", "\xCE\xB1"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(visibleUtf8(c.encoding, c.bytes), c.shown) << c.bytes;
  std::string out = "x";
  EXPECT_FALSE(xyw::host::appendVisible(out, 0));
  EXPECT_TRUE(xyw::host::appendVisible(out, 0x85)); // NEL, a C1 control
  EXPECT_EQ(out, "x\xEF\xBF\xBD");
}

// The one UTF-8 check under names, XML and what the tool shows: a
// character is taken only whole and well-formed, and never read past the
// text's end.
TEST(Encodings, Utf8Characters) {
  const struct {
    std::string text;
    std::size_t length; // of the character at the start, 0 for none
    std::uint32_t codePoint;
  } cases[] = {
      {"A", 1, 0x41},
      {std::string(1, '\0'), 1, 0},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEF\xBF\xBF", 3, 0xFFFF},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xC0\x80", 0, 0},         // overlong NUL
      {"\xC1\xBF", 0, 0},         // overlong
      {"\xE0\x9F\xBF", 0, 0},     // overlong
      {"\xF0\x8F\xBF\xBF", 0, 0}, // overlong
      {"\xED\xA0\x80", 0, 0},     // a surrogate
      {"\xF4\x90\x80\x80", 0, 0}, // past U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\x80", 0, 0}, // a continuation byte alone
      {"\xFF", 0, 0},
      {"\xC3", 0, 0}, // cut short by the end
      {"\xE2\x82", 0, 0},
      {"\xE2\x82"
       "A",
       0, 0}, // cut short by another character
      {"\xF0\x9F\x98", 0, 0},
  };
  for (const auto &c : cases) {
    char32_t cp = 0xDEAD;
    EXPECT_EQ(xyw::host::utf8CharacterAt(c.text, 0, cp), c.length) << c.text;
    if (c.length > 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(cp), c.codePoint) << c.text;
    }
  }
  char32_t cp = 0;
  EXPECT_EQ(xyw::host::utf8CharacterAt("ab", 1, cp), 1u);
  EXPECT_EQ(xyw::host::utf8CharacterAt("ab", 2, cp), 0u);
}

#ifdef XYW_HAVE_ICONV
// The code point iconv gives for one byte in a charset, or 0 if none.
std::uint32_t viaIconv(const char *charset, unsigned char byte) {
  iconv_t cd = iconv_open("UTF-32LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return 0;
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char *inp = in;
  char *outp = reinterpret_cast<char *>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1) || outLeft != 4)
    return 0;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
}

TEST(Encodings, AgreeWithIconvFor1252AndCodePage437) {
  // Probes both charsets first. Byte 0xC4 is the horizontal line U+2500 in code page 437, so the
  // probe also tells that table from 1252, where it is a letter.
  if (viaIconv("CP1252", 'A') != U'A' || viaIconv("IBM437", 0xC4) != 0x2500)
    GTEST_SKIP() << "iconv lacks CP1252 or IBM437";
  for (unsigned b = 0x20; b < 0x100; ++b) {
    // The five bytes from 0x81 on have no character in 1252: ours gives U+FFFD, where a charset
    // library may report an error. 0x7F is a control byte.
    if (b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
      continue;
    EXPECT_EQ(toUnicode(Encoding::Windows1252, b), viaIconv("CP1252", b)) << std::hex << b;
    // The LineDraw table is a mix: 0xB0 and above, 0x9E and 0xA9 follow code page 437, and the
    // rest follows 1252. So 0xB3 is checked against 437, but 0xAA against 1252.
    const bool from437 = b >= 0xB0 || b == 0x9E || b == 0xA9;
    EXPECT_EQ(toUnicode(Encoding::LineDraw, b), viaIconv(from437 ? "IBM437" : "CP1252", b))
        << std::hex << b;
  }
}
#endif

} // namespace
