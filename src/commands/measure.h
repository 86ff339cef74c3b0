// Numbers with units: the measurement reader and the unit table.
#pragma once

#include "reader/context.h"

namespace xyw {

inline constexpr double kUnknownUnit = -1.0;

// Reads the next field at *cursor: a decimal number and a unit factor in
// twips per unit (defaultUnit without a unit name, kUnknownUnit for a name
// not in the table). Returns 0 only when *cursor is null; on an empty text
// returns 1 and writes nothing, so the caller's variables keep their values.
int readMeasurement(ReaderContext &ctx, const char **cursor, double *number, double *factor);

// The factor of a unit name, or kUnknownUnit.
double lookupUnit(const char *name);

} // namespace xyw
