// The decimal-to-double conversion against the C library's strtod in the
// "C" locale: hand-picked hard cases, then a large generated set.
// XYW_DECIMAL_SWEEP=N adds 4 × N more seeds of generated cases.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "commands/decimal.h"

namespace {

std::uint64_t bitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

bool hasNonzeroDigit(const std::string &text) {
  return text.find_first_of("123456789") < text.find_first_of("eE");
}

// Checks one text, all of which is the number, against the double it must
// give (`from` names where that came from); false, with a failure that
// names the text, when the reading differs.
bool gives(const std::string &text, double want, const char *from) {
  const bool wantInRange = !(std::isinf(want) || (want == 0.0 && hasNonzeroDigit(text)));
  const xyw::DecimalReading r = xyw::readDecimal(text.c_str());
  const std::size_t read = static_cast<std::size_t>(r.end - text.c_str());
  if (bitsOf(r.value) == bitsOf(want) && r.inRange == wantInRange && read == text.size())
    return true;
  char got[64];
  char wanted[64];
  std::snprintf(got, sizeof got, "%a", r.value);
  std::snprintf(wanted, sizeof wanted, "%a", want);
  ADD_FAILURE() << "text (" << text.size() << " characters): " << text.substr(0, 120)
                << "\n  converted " << got << (r.inRange ? "" : " (out of range)") << ", " << from
                << " " << wanted << (wantInRange ? "" : " (out of range)") << "; read " << read
                << " characters";
  return false;
}

// The same against strtod in the C locale.
bool agrees(const std::string &text) {
  return gives(text, std::strtod(text.c_str(), nullptr), "strtod");
}

bool hasExtendedLongDouble() { return std::numeric_limits<long double>::digits >= 64; }

// The exact decimal of the point halfway between d and the next double up
// (finite d >= 0), as mantissa digits and exponent ("d.ddd", "e-308"), or
// empty when long double cannot hold it.
struct Halfway {
  std::string mantissa;
  std::string exponent;
};

Halfway halfwayAbove(double d) {
  if (!hasExtendedLongDouble())
    return {};
  // Above the largest double, the next would be 2^1024.
  const long double up = static_cast<long double>(d);
  const long double next = d == DBL_MAX ? up + (up - std::nextafter(DBL_MAX, 0.0))
                                        : static_cast<long double>(std::nextafter(d, HUGE_VAL));
  const long double half = (up + next) / 2;
  // Every such point has at most 767 significant digits.
  std::vector<char> text(900);
  std::snprintf(text.data(), text.size(), "%.800Le", half);
  std::string s = text.data();
  const std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  // Its own digits, but at least 40 places, so that one less in the last
  // place (oneBelow) stays close.
  while (mantissa.size() > 42 && mantissa.back() == '0')
    mantissa.pop_back();
  return {mantissa, s.substr(e)};
}

// The mantissa's digits lowered by one in the last place ("2.5" -> "2.4",
// "3" -> "2").
std::string oneBelow(std::string mantissa) {
  std::size_t i = mantissa.size();
  while (i-- > 0) {
    if (mantissa[i] == '.')
      continue;
    if (mantissa[i] != '0') {
      --mantissa[i];
      break;
    }
    mantissa[i] = '9';
  }
  return mantissa;
}

// ---- Hand-picked cases ----------------------------------------------------

struct TextCase {
  const char *name;
  std::string text;
};

void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class DecimalText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecimalText, AgreesWithStrtod) {
  std::setlocale(LC_NUMERIC, "C");
  agrees(GetParam().text);
}

const std::string k400Zeros(400, '0');

INSTANTIATE_TEST_SUITE_P(
    Hard, DecimalText,
    ::testing::Values(
        // Zeros, whatever their exponent.
        TextCase{"zero", "0"}, TextCase{"zeros_with_point", "000.000"},
        TextCase{"zero_huge_exponent", "0e99999999999999999999"},
        TextCase{"zero_tiny_exponent", "0.0e-400"},
        // The numbers of measurements.
        TextCase{"one", "1"}, TextCase{"one_and_a_half", "1.5"}, TextCase{"half", "0.5"},
        TextCase{"leading_point", ".25"}, TextCase{"trailing_point", "4."},
        TextCase{"twelve", "12"}, TextCase{"tenth", "0.1"}, TextCase{"three_tenths", "0.3"},
        TextCase{"centimetres", "2.54"}, TextCase{"didot", "67.55"}, TextCase{"exponent", "1.5e2"},
        TextCase{"capital_exponent", "1E3"}, TextCase{"signed_exponent", "25e-1"},
        TextCase{"plus_exponent", "2e+3"},
        // Short decimals whose value is exactly binary, and 2^-31 in full.
        TextCase{"eighth", "0.125"}, TextCase{"power_minus_10", "0.0009765625"},
        TextCase{"power_minus_31", "0.0000000004656612873077392578125"},
        TextCase{"five_quarters_scaled", "125e-2"},
        // Integers halfway between doubles: ties to even, either way.
        TextCase{"tie_down_2p53", "9007199254740993"}, TextCase{"tie_up_2p53", "9007199254740995"},
        TextCase{"tie_with_fraction", "9007199254740993.0"},
        TextCase{"tie_scaled", "90071992547409930e-1"},
        TextCase{"above_tie", "9007199254740993.0000000000000000000001"},
        TextCase{"below_tie", "9007199254740992.9999999999999999999999"},
        TextCase{"tie_2p64", "18446744073709552640"}, TextCase{"ten_to_23", "1e23"},
        // An integer below 2^53 times an exact power of ten whose product
        // x87's extended precision rounds twice: a conversion that
        // multiplies in double there (Clinger's way) is off by one unit.
        TextCase{"product_rounded_twice_on_x87", "3936687907322547e9"},
        TextCase{"product_rounded_twice_on_x87_too", "302946495406939e15"},
        TextCase{"product_rounded_twice_on_x87_up", "1446463777268498e9"},
        // 17 and more significant digits.
        TextCase{"tenth_in_full", "0.1000000000000000055511151231257827021181583404541015625"},
        TextCase{"seventeen_digits", "1.2345678901234567"},
        TextCase{"twenty_digits", "12345678901234567890"},
        TextCase{"thirty_digits", "123456789012345678901234567890"},
        TextCase{"nineteen_nines", "9999999999999999999"},
        TextCase{"twenty_nines", "99999999999999999999"},
        TextCase{"pi_long", "3.14159265358979323846264338327950288419716939937510582097494459"},
        // The edges of the normal range.
        TextCase{"largest", "1.7976931348623157e308"},
        TextCase{"rounds_to_largest", "1.7976931348623158e308"},
        TextCase{"overflows", "1.7976931348623159e308"}, TextCase{"ten_to_308", "1e308"},
        TextCase{"ten_to_309", "1e309"}, TextCase{"smallest_normal", "2.2250738585072014e-308"},
        TextCase{"largest_subnormal", "2.2250738585072009e-308"},
        TextCase{"between_them", "2.2250738585072011e-308"},
        TextCase{"between_them_too", "2.2250738585072012e-308"},
        // Subnormals and underflow.
        TextCase{"smallest_subnormal", "4.9406564584124654e-324"},
        TextCase{"five_e_minus_324", "5e-324"}, TextCase{"ten_to_minus_323", "1e-323"},
        TextCase{"under_half_smallest", "2.4703282292062327e-324"},
        TextCase{"over_half_smallest", "2.4703282292062328e-324"},
        TextCase{"ten_to_minus_324", "1e-324"}, TextCase{"ten_to_minus_310", "1e-310"},
        TextCase{"ten_to_minus_342", "1e-342"}, TextCase{"ten_to_minus_343", "9.99e-343"},
        TextCase{"ten_to_minus_400", "1e-400"},
        // Leading and trailing zeros.
        TextCase{"leading_zeros", "0000000000000000000000000000001"},
        TextCase{"leading_fraction_zeros", "0.000000000000000000000000000001"},
        TextCase{"zeros_both_sides", "000.000123e5"},
        TextCase{"trailing_zeros", "1000000000000000000000000000"},
        TextCase{"trailing_fraction_zeros", "1.50000000000000000000000000000000"},
        TextCase{"zeros_then_exponent", "1" + k400Zeros + "e-400"},
        TextCase{"fraction_zeros_then_exponent", "0." + k400Zeros + "1e401"},
        TextCase{"four_hundred_nines", std::string(400, '9')},
        TextCase{"long_fraction_underflow", "0." + k400Zeros + "1"},
        // Exponents at their edges.
        TextCase{"exponent_zero", "1e0"}, TextCase{"exponent_minus_zero", "1e-0"},
        TextCase{"exponent_leading_zeros", "1e0000000000000000000000000005"},
        TextCase{"exponent_huge", "1e99999999999999999999"},
        TextCase{"exponent_huge_negative", "1e-99999999999999999999"},
        TextCase{"digits_against_exponent", "0." + std::string(2000, '0') + "1e2001"},
        // Long digit strings: past the 800 digits kept, and halfway
        // between 1 and the next double with a tail far out.
        TextCase{"thousand_digits", std::string(1000, '7') + "e-1000"},
        TextCase{"half_ulp_of_one", "1.00000000000000011102230246251565404236316680908203125"},
        TextCase{"half_ulp_of_one_and_more",
                 "1.00000000000000011102230246251565404236316680908203125" + std::string(900, '0') +
                     "1"},
        TextCase{"below_half_ulp_of_one_long",
                 "1.00000000000000011102230246251565404236316680908203124" +
                     std::string(900, '9')}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return info.param.name; });

// Where a number ends: what follows the digits, the point and a complete
// exponent is not read.
TEST(Decimal, EndOfTheNumber) {
  const struct {
    const char *text;
    int length; // of the number; 0: none
    double value;
  } cases[] = {
      {"", 0, 0},      {".", 0, 0},         {"e5", 0, 0},      {"+1", 0, 0},
      {" 1", 0, 0},    {".e1", 0, 0},       {"12IN", 2, 12},   {"5e", 1, 5},
      {"5e+", 1, 5},   {"5E-x", 1, 5},      {"5e3x", 3, 5000}, {"1e5e5", 3, 1e5},
      {".5.", 2, 0.5}, {"1.2.3", 3, 1.2},   {"4.IN", 2, 4},    {"0x1p3", 1, 0},
      {"1,2", 1, 1},   {"2.5\xAF", 3, 2.5}, {"7e+2,", 4, 700}, {"00012", 5, 12},
  };
  for (const auto &c : cases) {
    const xyw::DecimalReading r = xyw::readDecimal(c.text);
    EXPECT_EQ(r.end - c.text, c.length) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_TRUE(r.inRange) << c.text;
  }
}

// The next double up from finite d >= 0 (infinity above the largest).
double nextUp(double d) { return std::nextafter(d, HUGE_VAL); }

// The point halfway between d and the next double gives the even one of
// the two; just above it, the next; just below, d. These are checked
// against what d says, not strtod: MinGW-w64's strtod rounds such ties
// between two subnormals up to the smallest normal.
void checkAroundHalfway(double d) {
  const Halfway h = halfwayAbove(d);
  const double even = (bitsOf(d) & 1) == 0 ? d : nextUp(d);
  gives(h.mantissa + h.exponent, even, "the even neighbour");
  gives(h.mantissa + "0000000000000000000000000001" + h.exponent, nextUp(d), "the next double");
  gives(oneBelow(h.mantissa) + h.exponent, d, "the double below");
  gives(oneBelow(h.mantissa) + std::string(60, '9') + h.exponent, d, "the double below");
}

// At the edges of the range and of the binades, and some that look round.
TEST(Decimal, HalfwayPointsAtTheEdges) {
  if (!hasExtendedLongDouble())
    GTEST_SKIP() << "long double cannot hold the halfway points";
  const double edges[] = {
      0.0, // towards the smallest subnormal
      std::numeric_limits<double>::denorm_min(),
      5e-324 * 3,
      std::nextafter(DBL_MIN, 0.0), // largest subnormal to smallest normal
      DBL_MIN,
      std::nextafter(DBL_MAX, 0.0),
      DBL_MAX, // the threshold of overflow
      1.0,
      std::nextafter(1.0, 0.0),
      0.1,
      9007199254740992.0,
      1e23,
  };
  for (double d : edges)
    checkAroundHalfway(d);
}

// ---- Generated cases ------------------------------------------------------

// A double of random bits: any finite one, or one near the subnormals, the
// largest, or 1.
double randomDouble(std::mt19937_64 &rng) {
  for (;;) {
    std::uint64_t bits = rng() >> 1;
    switch (rng() % 4) {
    case 0:
      bits &= (std::uint64_t(1) << 56) - 1; // subnormals and the smallest normals
      break;
    case 1:
      bits |= std::uint64_t(0x7F8) << 52; // the largest binades
      break;
    case 2:
      bits = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1000 + rng() % 64) << 52);
      break;
    default:
      break;
    }
    const double d = std::bit_cast<double>(bits);
    if (std::isfinite(d))
      return d;
  }
}

// A digit string with an optional point and exponent: mostly short, some
// of hundreds of digits, with runs of zeros and nines.
std::string randomDigits(std::mt19937_64 &rng) {
  std::string s;
  const unsigned shape = rng() % 16;
  const std::size_t length = shape == 0 ? 1 + rng() % 900 : 1 + rng() % 30;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned kind = rng() % 8;
    s += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + rng() % 10);
  }
  if (rng() % 2 != 0)
    s.insert(rng() % (s.size() + 1), ".");
  if (rng() % 2 != 0)
    s += (rng() % 2 != 0 ? "e" : "E") + std::to_string(static_cast<long>(rng() % 720) - 360);
  return s;
}

// One seed's worth of cases; the number of texts that differ.
int generatedDisagreements(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  char text[64];
  int failures = 0;
  auto check = [&](const std::string &s) {
    if (!agrees(s))
      ++failures;
  };
  for (int i = 0; i < 25000 && failures < 20; ++i) {
    const double d = randomDouble(rng);
    // Shortest to longest forms: the fewer digits, the farther from d.
    std::snprintf(text, sizeof text, "%.17g", d);
    check(text);
    std::snprintf(text, sizeof text, "%.*e", static_cast<int>(rng() % 17), d);
    check(text);
    if (i % 4 == 0)
      check(randomDigits(rng));
    if (i % 4 == 1) {
      // A measurement's kind of number: a few digits and a fraction.
      std::snprintf(text, sizeof text, "%u.%0*u", static_cast<unsigned>(rng() % 1000),
                    static_cast<int>(1 + rng() % 6), static_cast<unsigned>(rng() % 1000000));
      check(text);
    }
    if (i % 8 == 3) {
      // An integer below 2^53 times 10 to 1..22, which a conversion by
      // double multiplication rounds twice on x87.
      std::snprintf(text, sizeof text, "%llue%d",
                    static_cast<unsigned long long>(rng() & ((std::uint64_t(1) << 53) - 1)),
                    static_cast<int>(1 + rng() % 22));
      check(text);
    }
    if (i % 8 == 2 && hasExtendedLongDouble()) {
      // Halfway points cut after 17 to 40 digits (below them), and just
      // above the full point.
      const Halfway h = halfwayAbove(d);
      const std::size_t cut = 18 + rng() % 24;
      check(h.mantissa.substr(0, cut) + h.exponent);
      check(h.mantissa + "1" + h.exponent);
      if (!gives(h.mantissa + "1" + h.exponent, nextUp(d), "the next double"))
        ++failures;
    }
  }
  return failures;
}

// Four seeds of about 70,000 texts each, run side by side by ctest; with
// XYW_DECIMAL_SWEEP=N each goes on with N more.
class DecimalGenerated : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(DecimalGenerated, AgreeWithStrtod) {
  std::setlocale(LC_NUMERIC, "C");
  const char *sweep = std::getenv("XYW_DECIMAL_SWEEP");
  const long more = sweep != nullptr ? std::strtol(sweep, nullptr, 10) : 0;
  for (long round = 0; round <= more; ++round) {
    const std::uint64_t seed = GetParam() + 4 * static_cast<std::uint64_t>(round);
    ASSERT_EQ(generatedDisagreements(seed), 0) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DecimalGenerated, ::testing::Values(1, 2, 3, 4));

} // namespace
