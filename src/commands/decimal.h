// Decimal text to double: the nearest double, ties to even, computed with
// integers alone, so the result does not depend on the floating-point unit's
// precision, rounding mode or the compiler's evaluation of double arithmetic.
#pragma once

namespace xyw {

// Converts the decimal number in [first, last): digits with an optional
// point and fraction (one digit at least), then optionally 'e' or 'E', an
// optional sign and digits. No sign or white space comes first; the caller
// has found the number's extent, and a character outside that form ends the
// reading. *value is the double nearest to the number (of two equally near,
// the one with the even last bit), subnormal results included. Returns
// false when the number is outside the range of double: *value is then
// infinity (the nearest double would be beyond the largest) or zero (the
// number is not zero but lies at or below half the least subnormal).
bool decimalToDouble(const char *first, const char *last, double *value);

} // namespace xyw
