/*
 * Turns field values and outside names into the text a reader sees, and reads a date back from its
 * written form. The functions share no state and can be called in any order. The two numeral
 * helpers serve formatPageNumber, which keeps numbers too large for roman numerals away from them.
 */
#include "fields.h"

#include <cstdio>

#include "date_pictures.h"
#include "encodings.h"

namespace xyw::render {

namespace {

std::string roman(std::uint32_t n, bool upper) {
  static const struct {
    std::uint32_t value;
    const char *digits;
  } kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                {5, "v"},    {4, "iv"},   {1, "i"}};
  std::string s;
  // Greedy from the largest value down; pairs such as cm stand in the table as values of their
  // own, so 1994 gives m, cm, xc, iv. Zero gives an empty string.
  for (const auto &r : kRoman)
    for (; n >= r.value; n -= r.value)
      s += r.digits;
  if (upper)
    for (char &c : s)
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string alphabetic(std::uint32_t n, bool upper) {
  std::string s; // 1 a ... 26 z, 27 aa
  while (n > 0) {
    // These numerals have no zero digit, so one is taken off before each division: 28 becomes 27
    // and gives b, then 1 becomes 0 and gives a, making "ab".
    --n;
    s.insert(s.begin(), static_cast<char>((upper ? 'A' : 'a') + n % 26));
    n /= 26;
  }
  return s;
}

} // namespace

std::string validUtf8(const std::string &s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const std::size_t n = host::utf8CharacterAt(s, i, cp);
    if (n > 0 && cp >= 0x20 && cp != 0x7F) {
      out.append(s, i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      // Only one byte is passed over, so a good character right after a bad byte is still kept.
      ++i;
    }
  }
  return out;
}

std::string formatDate(std::uint32_t code, const std::tm &date) {
  return host::formatDate(code, {date.tm_year + 1900, date.tm_mon + 1, date.tm_mday});
}

std::string formatPageNumber(std::uint32_t format, std::uint32_t number) {
  switch (format) {
  case 1:
    return alphabetic(number, false);
  case 2:
    return alphabetic(number, true);
  case 3:
    return number < 4000 ? roman(number, false) : std::to_string(number);
  case 4:
    return number < 4000 ? roman(number, true) : std::to_string(number);
  default:
    return std::to_string(number);
  }
}

bool parseDate(const std::string &text, std::tm &date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The tail matches only if something follows the day: "2024-1-051" has ten characters but fills
  // all four fields and is refused.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return false;
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
    return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap)
    return false;
  // Written only once every check has passed, so a refused text leaves the caller's date alone.
  date = std::tm{};
  date.tm_year = y - 1900;
  date.tm_mon = m - 1;
  date.tm_mday = d;
  return true;
}

std::tm today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

} // namespace xyw::render
