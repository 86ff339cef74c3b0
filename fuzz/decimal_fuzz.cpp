// The decimal-to-double conversion against strtod in the "C" locale. The
// first byte chooses how the rest makes a number:
//  - even: the bytes are the text; those that do not fit the form (digits,
//    one point, 'e' or 'E' with an optional sign and digits) are left out;
//  - odd: eight bytes are the bits of a double, and the text is the point
//    halfway between it and the next double, in full, cut after a number of
//    digits the next byte gives, or with the remaining bytes' digits after
//    it (just above the point, or, for a cut one, just below).
#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "commands/decimal.h"

namespace {

std::string numberFromBytes(const std::uint8_t *data, std::size_t size) {
  std::string s;
  bool point = false;
  bool exponent = false;
  bool mantissaDigit = false;
  bool exponentDigit = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c >= '0' && c <= '9') {
      s += c;
      (exponent ? exponentDigit : mantissaDigit) = true;
    } else if (c == '.' && !point && !exponent) {
      s += c;
      point = true;
    } else if ((c == 'e' || c == 'E') && mantissaDigit && !exponent) {
      s += c;
      exponent = true;
      if (i + 1 < size && (data[i + 1] == '+' || data[i + 1] == '-'))
        s += static_cast<char>(data[++i]);
    }
  }
  if (!mantissaDigit)
    return std::string();
  if (exponent && !exponentDigit)
    s.erase(s.find_first_of("eE"));
  return s;
}

std::string halfwayFromBytes(const std::uint8_t *data, std::size_t size) {
  if (size < 9 || std::numeric_limits<long double>::digits < 64)
    return std::string();
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, 8);
  const double d = std::fabs(std::bit_cast<double>(bits));
  if (!std::isfinite(d))
    return std::string();
  const long double up = d;
  const long double next = d == DBL_MAX ? up + (up - std::nextafter(DBL_MAX, 0.0))
                                        : static_cast<long double>(std::nextafter(d, HUGE_VAL));
  char text[900];
  std::snprintf(text, sizeof text, "%.800Le", (up + next) / 2);
  std::string s = text;
  const std::size_t e = s.find('e');
  std::string mantissa = s.substr(0, e);
  while (mantissa.back() == '0')
    mantissa.pop_back();
  const std::size_t cut = data[8];
  if (cut > 0 && cut < mantissa.size())
    mantissa.resize(cut);
  for (std::size_t i = 9; i < size; ++i)
    mantissa += static_cast<char>('0' + data[i] % 10);
  return mantissa + s.substr(e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1)
    return 0;
  static const bool cLocale = std::setlocale(LC_NUMERIC, "C") != nullptr;
  (void)cLocale;
  const std::string text = (data[0] & 1) == 0 ? numberFromBytes(data + 1, size - 1)
                                              : halfwayFromBytes(data + 1, size - 1);
  if (text.empty())
    return 0;
  const xyw::DecimalReading r = xyw::readDecimal(text.c_str());
  const double value = r.value;
  const bool inRange = r.inRange;
  const double want = std::strtod(text.c_str(), nullptr);
  const bool nonzero = text.find_first_of("123456789") < text.find_first_of("eE");
  const bool wantInRange = !(std::isinf(want) || (want == 0.0 && nonzero));
  const std::size_t read = static_cast<std::size_t>(r.end - text.c_str());
  if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(want) ||
      inRange != wantInRange || read != text.size()) {
    std::fprintf(stderr, "decimal %s\n  converted %a%s, strtod %a%s; read %zu of %zu\n",
                 text.c_str(), value, inRange ? "" : " (out of range)", want,
                 wantInRange ? "" : " (out of range)", read, text.size());
    std::abort();
  }
  return 0;
}
