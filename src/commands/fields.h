// Numbers with units: the measurement reader, the unit table, and the field
// reader that handlers read their argument text with.
#pragma once

#include "commands/item.h"

namespace xyw {

inline constexpr double kUnknownUnit = -1.0;

// Reads the next field at *cursor: a decimal number and a unit factor in
// twips per unit (`defaultUnit` without a unit name, kUnknownUnit for a
// name not in the table). Returns 0 only when *cursor is null; on an empty
// text returns 1 and writes nothing, so the caller's variables keep their
// values. After the unit name the rest of the field and one comma are
// passed over, but "/", "x" and 0xAF are left; in `tabMode` the reading
// stops right after the unit name (TS reads a kind letter there).
int readMeasurement(double defaultUnit, bool tabMode, const char **cursor, double *number,
                    double *factor);

// The factor of a unit name, or kUnknownUnit.
double lookupUnit(const char *name);

// The fields of an item's argument text, read one after another. A field
// the text no longer holds leaves the last reading in place, so that its
// number and unit repeat.
struct Fields {
  ReaderContext *ctx;
  const char *cursor;
  bool tabMode;
  double number = 0.0;
  double factor = 0.0;
};

inline Fields fieldsOf(ReaderContext &ctx, const Item &item, bool tabMode = false) {
  return Fields{&ctx, item.args, tabMode};
}

// Whether the text holds another field.
inline bool more(const Fields &f) { return *f.cursor != '\0'; }

// Reads the next field's number and unit without judging the unit.
void next(Fields &f);

// The last reading in twips.
inline double value(const Fields &f) { return f.number * f.factor; }

// Whether the last reading's unit is one the reader knows; when it is not,
// the reading's failure is recorded and false returned.
bool unitKnown(Fields &f);

// The next field in twips; false (the failure recorded) for an unknown unit.
inline bool twips(Fields &f, double *twipsValue) {
  next(f);
  if (!unitKnown(f))
    return false;
  *twipsValue = value(f);
  return true;
}

// The next field's number; its unit, whatever it is, is passed over.
inline double number(Fields &f) {
  next(f);
  return f.number;
}

} // namespace xyw
