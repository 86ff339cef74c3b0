// The options a user may give the filter, as LibreOffice hands them over
// (soffice --infilter="XyWrite:date=2024-03-05"): key=value pairs
// separated by commas.
//
//   date=YYYY-MM-DD   date fields fixed on that day; without it they show
//                     the day the document is opened
//
// An empty text is no option. Anything else is refused, so that a
// mistyped option fails the load instead of being passed over unseen.
#pragma once

#include <string>

#include "xywreader/revenge.h"

namespace xyw::office {

// False, with `error` saying what is wrong, for an option it does not know
// or a value it cannot take; `options` is then untouched.
bool readFilterOptions(const std::string &text, revenge::ParseOptions &options, std::string &error);

} // namespace xyw::office
