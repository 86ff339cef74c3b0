/*
 * Turns a date code and a calendar date into text by way of fixed tables. The code selects a
 * constant picture, and formatDate walks that picture's parts in order, copying literals and
 * printing numbers or month names. The pictures have static storage, so a reference to one stays
 * valid for the whole run.
 */
#include "date_pictures.h"

#include <cstdio>

namespace xyw::host {

namespace {

using K = DatePart::Kind;

constexpr DatePart day(bool longForm = false) { return {K::Day, nullptr, longForm, false}; }
constexpr DatePart month(bool longForm, bool textual) {
  return {K::Month, nullptr, longForm, textual};
}
constexpr DatePart year(bool longForm) { return {K::Year, nullptr, longForm, false}; }
constexpr DatePart text(const char *literal) { return {K::Text, literal, false, false}; }

// The closing number must equal the parts listed: the slots after them hold default Text parts
// with a null pointer, which a larger count would have formatDate append.
constexpr DatePicture kCode0{{day(), text(" "), month(true, true), text(", "), year(true)}, 5};
constexpr DatePicture kCode1{{day(), text("-"), month(false, true), text("-"), year(false)}, 5};
constexpr DatePicture kCode2{{day(true), text("-"), month(true, false), text("-"), year(false)}, 5};
constexpr DatePicture kCode3{{month(false, true), text("-"), year(false)}, 3};
constexpr DatePicture kCode5{{month(true, true), text(", "), year(false)}, 3};
constexpr DatePicture kCode6{{month(false, true), text(" "), day(), text(", "), year(true)}, 5};
constexpr DatePicture kCode9{{month(false, false), text("/"), day(), text("/"), year(false)}, 5};
// Differs from kCode6 in the comma alone, which has no space after it: "Mar 5,2024" against "Mar
// 5, 2024".
constexpr DatePicture kDefault{{month(false, true), text(" "), day(), text(","), year(true)}, 5};

constexpr const char *kMonths[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

} // namespace

const DatePicture &datePicture(std::uint32_t code) {
  switch (code) {
  case 0:
    return kCode0;
  case 1:
    return kCode1;
  case 2:
    return kCode2;
  case 3:
    return kCode3;
  case 5:
    return kCode5;
  case 6:
    return kCode6;
  case 9:
    return kCode9;
  default:
    return kDefault;
  }
}

std::string formatDate(std::uint32_t code, const CalendarDate &date) {
  const DatePicture &picture = datePicture(code);
  std::string out;
  char buf[16];
  for (int i = 0; i < picture.count; ++i) {
    const DatePart &part = picture.parts[i];
    switch (part.kind) {
    case K::Text:
      out += part.text;
      break;
    case K::Day:
      std::snprintf(buf, sizeof buf, part.longForm ? "%02d" : "%d", date.day);
      out += buf;
      break;
    case K::Month:
      if (part.textual) {
        // Month 1 gives index 0 and month 12 gives 11; an unset month, 0, wraps to 11 and shows as
        // December instead of indexing before the table.
        const std::string name = kMonths[(date.month + 11) % 12];
        out += part.longForm ? name : name.substr(0, 3);
      } else {
        std::snprintf(buf, sizeof buf, part.longForm ? "%02d" : "%d", date.month);
        out += buf;
      }
      break;
    case K::Year:
      // 2005 is "2005" in the long form and 5, padded to "05", in the short one.
      std::snprintf(buf, sizeof buf, part.longForm ? "%04d" : "%02d",
                    part.longForm ? date.year : date.year % 100);
      out += buf;
      break;
    }
  }
  return out;
}

} // namespace xyw::host
