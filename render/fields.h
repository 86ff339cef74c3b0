// What every output format shows the same way: names from outside as
// UTF-8, and the printed forms of date and page number fields (what a
// byte of text shows is encodings.h's).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace xyw::render {

// Well-formed UTF-8 kept, any other byte (and each C0 control and DEL) as
// U+FFFD: for names from outside (file names may hold anything).
std::string validUtf8(const std::string &s);

// The date a date field of this code shows on a day (date_pictures.h:
// "d Mmmm, yyyy" is code 0, ...; an unknown code shows as code 4, the
// default).
std::string formatDate(std::uint32_t code, const std::tm &date);

// A page number in format 0 "1", 1 "a", 2 "A", 3 "i", 4 "I" (others "1").
std::string formatPageNumber(std::uint32_t format, std::uint32_t number);

// Parses YYYY-MM-DD; false when it is no valid date.
bool parseDate(const std::string &text, std::tm &date);
// Today, local time.
std::tm today();

} // namespace xyw::render
