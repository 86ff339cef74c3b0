// The few string services the reader needs from its platform: length, copy,
// bounded copy, comparison and decimal formatting. On Windows they call
// lstrlenA, lstrcpyA, lstrcpynA and wsprintfA("%d"); elsewhere portable code
// gives the same results. Null pointers read as empty strings. Comparison
// is by byte order on every build (lstrcmpA's order depends on the locale).
#pragma once

#include <cstdint>

namespace xyw::platform {

int stringLength(const char *text);
// Copies text and its terminator; returns dest.
char *copyString(char *dest, const char *text);
// Copies at most size - 1 bytes of text and always terminates (size > 0).
char *copyStringBounded(char *dest, const char *text, int size);
// Negative, zero or positive as a sorts before, equal to or after b.
int compareStrings(const char *a, const char *b);
// Writes value in decimal with a leading "-" when negative and a
// terminator; returns the number of characters (at most 11).
int formatDecimal(char *dest, std::int32_t value);

} // namespace xyw::platform
