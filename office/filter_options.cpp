/*
 * Turns the filter's option text into ParseOptions, one comma-separated item at a time. Each item
 * is split at its first equals sign, and a date value must pass both a check of its shape and one
 * against the calendar. The first item refused ends the reading with a message, and the caller's
 * options change only once the whole text has been accepted.
 */
#include "filter_options.h"

#include <cctype>

namespace xyw::office {

namespace {

// A number of exactly `digits` digits.
bool digitsOf(const std::string &text, std::size_t from, std::size_t digits, int &value) {
  if (from + digits > text.size())
    return false;
  value = 0;
  for (std::size_t i = from; i < from + digits; ++i) {
    // isdigit is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    if (!std::isdigit(static_cast<unsigned char>(text[i])))
      return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

bool readDate(const std::string &text, revenge::Date &date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return false;
  if (!digitsOf(text, 0, 4, date.year) || !digitsOf(text, 5, 2, date.month) ||
      !digitsOf(text, 8, 2, date.day))
    return false;
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1)
    return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table gives February 29 days, so only a common year needs the exception: 2024-02-29 and
  // 2000-02-29 pass, 1900-02-29 does not.
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  const int days = date.month == 2 && !leap ? 28 : kDays[date.month - 1];
  return date.day <= days;
}

} // namespace

bool readFilterOptions(const std::string &text, revenge::ParseOptions &options,
                       std::string &error) {
  // Items are gathered in a copy, so a bad item after a good one leaves the caller's options
  // untouched.
  revenge::ParseOptions read = options;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(',', at);
    if (end == std::string::npos)
      end = text.size();
    const std::string item = text.substr(at, end - at);
    at = end + 1;
    const std::size_t equals = item.find('=');
    // Without an equals sign the count is npos and the whole item becomes the key; a bare "date"
    // is then refused below as an unknown option.
    const std::string key = item.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    if (key == "date" && equals != std::string::npos) {
      revenge::Date date;
      if (!readDate(value, date)) {
        error = "the date \"" + value + "\" is not a day written YYYY-MM-DD";
        return false;
      }
      read.date = date;
      continue;
    }
    error = "unknown option \"" + item + "\" (the filter takes date=YYYY-MM-DD)";
    return false;
  }
  options = std::move(read);
  return true;
}

} // namespace xyw::office
