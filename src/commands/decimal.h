// Decimal numbers in text to double: the nearest double, ties to even, the
// same on every build. It is computed with integers, but for short decimals
// on builds where a double division rounds once (x86-64 and the like, not
// x87), which take one exact division in the default rounding mode; so
// neither x87's extended precision (nor a precision a host has set there)
// nor the locale changes it.
#pragma once

namespace xyw {

struct DecimalReading {
  const char *end; // after the number; the text itself when it holds none
  double value;    // 0 when there is no number
  bool inRange;    // false: out of the range of double (value infinity or zero)
};

// Reads the decimal number at the start of the zero-terminated `text`:
// digits with an optional point and fraction (one digit at least), then an
// exponent if there is one: 'e' or 'E', an optional sign and one digit at
// least (an 'e' that is not followed so is not part of the number). No sign
// or white space is read. The value is the double nearest to the number,
// subnormal results included; of two equally near, the one whose last bit
// is even. A number whose nearest double would lie beyond the largest gives
// infinity, one that is not zero but lies at or below half the least
// subnormal gives zero; both are out of range.
DecimalReading readDecimal(const char *text);

} // namespace xyw
