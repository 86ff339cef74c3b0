#include "commands/fields.h"

#include <cmath>
#include <cstring>

#include "commands/decimal.h"

namespace xyw {

namespace {

struct UnitRow {
  char name[8];
  double factor;
};

constexpr UnitRow kUnitTable[10] = {
    {"CI", 1440 / 5.63}, {"CM", 1440 / 2.54}, {"DD", 1440 / 67.55}, {"DI", 1440 / 10.0},
    {"IN", 1440 / 1.0},  {"LI", 1440 / 6.0},  {"MM", 1440 / 25.4},  {"PI", 1440 / 6.0},
    {"PT", 1440 / 72.0}, {"TW", 1440 / 12.0},
};

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A field's unit name and its rest end at these.
bool endsField(char c) {
  return c == '\0' || c == ',' || c == '/' || c == 'x' || static_cast<unsigned char>(c) == 0xAF;
}

// A number out of the range of double gives infinity or zero, told apart by
// the decimal order of the number (the power of ten of its first
// significant digit, plus one): 1e400 and a digit string of 400 digits
// overflow, 1e-400 and 0.000...1 with 400 zeros underflow. (The
// conversion's own infinity or zero says the same, but for texts of a
// million digits and more, where this count's exponent stops growing.)
long decimalOrder(const char *number, const char *end) {
  long order = 0;
  bool significant = false;
  bool fraction = false;
  const char *p = number;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      fraction = true;
    } else if (!significant && *p == '0') {
      if (fraction)
        --order;
    } else {
      significant = true;
      if (!fraction)
        ++order;
    }
  }
  if (p < end) {
    ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
      ++p;
    long exponent = 0;
    for (; p < end; ++p)
      if (exponent < 1000000)
        exponent = exponent * 10 + (*p - '0');
    order += negative ? -exponent : exponent;
  }
  return order;
}

// Reads a decimal number in the form strtod accepts (white space, sign,
// digits with an optional point and fraction, an optional exponent),
// independently of the process's locale. Returns the end of the number, or
// `text` when there is none.
const char *parseNumber(const char *text, double *value) {
  const char *p = text;
  while (isSpace(*p))
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  const DecimalReading number = readDecimal(p);
  if (number.end == p) {
    *value = 0.0;
    return text;
  }
  double magnitude = number.value;
  if (!number.inRange)
    magnitude = decimalOrder(p, number.end) > 0 ? HUGE_VAL : 0.0;
  *value = negative ? -magnitude : magnitude;
  return number.end;
}

} // namespace

double lookupUnit(const char *name) {
  for (const UnitRow &row : kUnitTable)
    if (std::strcmp(row.name, name) == 0)
      return row.factor;
  return kUnknownUnit;
}

int readMeasurement(double defaultUnit, bool tabMode, const char **cursor, double *number,
                    double *factor) {
  if (cursor == nullptr || *cursor == nullptr)
    return 0;
  const char *text = *cursor;
  if (*text == '\0')
    return 1;
  double value = 0.0;
  const char *p = parseNumber(text, &value);
  char unit[3] = {};
  int unitLength = 0;
  while (unitLength < 2 && !endsField(*p))
    unit[unitLength++] = *p++;
  const double unitFactor = unitLength == 0 ? defaultUnit : lookupUnit(unit);
  if (!tabMode) {
    while (!endsField(*p))
      ++p;
    if (*p == ',')
      ++p;
  }
  *cursor = p;
  *number = value;
  *factor = unitFactor;
  return 1;
}

void next(Fields &f) {
  readMeasurement(f.ctx->doc.defaultUnit, f.tabMode, &f.cursor, &f.number, &f.factor);
}

bool unitKnown(Fields &f) {
  if (f.factor != kUnknownUnit)
    return true;
  recordFailure(*f.ctx, FailureKind::UnknownUnit);
  return false;
}

} // namespace xyw
