// The string services the reader needs from its platform: a bounded copy
// (font face names into their descriptor) and decimal formatting (page
// numbers, counters). On Windows they call lstrcpynA and wsprintfA("%d");
// elsewhere portable code gives the same results. A null text reads as an
// empty string.
#pragma once

#include <cstdint>

namespace xyw::platform {

// Copies at most size - 1 bytes of text and always terminates (size > 0).
char *copyStringBounded(char *dest, const char *text, int size);
// Writes value in decimal with a leading "-" when negative and a
// terminator; returns the number of characters (at most 11).
int formatDecimal(char *dest, std::int32_t value);

} // namespace xyw::platform
