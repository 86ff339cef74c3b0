// The reader's date codes as pictures: the parts a date field shows, in
// order. The text of a date (plain text, HTML, a fixed date in ODT's
// headers and in EPUB) and ODT's date field are both made from them, so
// that every output shows a date alike.
#pragma once

#include <cstdint>
#include <string>

namespace xyw::host {

struct CalendarDate {
  int year = 0, month = 0, day = 0; // month 1 to 12
};

struct DatePart {
  enum class Kind : std::uint8_t { Day, Month, Year, Text };
  Kind kind = Kind::Text;
  const char *text = nullptr; // of a Text part
  bool longForm = false;      // two-digit day or month, four-digit year, full month name
  bool textual = false;       // a month's name
};

struct DatePicture {
  DatePart parts[5];
  int count = 0;
};

// The picture of a date code: 0 "d Mmmm, yyyy", 1 "d-Mmm-yy", 2
// "dd-mm-yy", 3 "Mmm-yy", 5 "Mmmm, yy", 6 "Mmm d, yyyy", 9 "m/d/yy"; any
// other code shows as code 4, the default, "Mmm d,yyyy".
const DatePicture &datePicture(std::uint32_t code);

// The text a date field of this code shows on the date ("Mar 5,2024").
std::string formatDate(std::uint32_t code, const CalendarDate &date);

} // namespace xyw::host
