// UV sets the unit of numbers written without one; UH checks a unit name
// and keeps nothing; SF and RT are accepted and have no effect.
#include "commands/fields.h"
#include "commands/handlers.h"

namespace xyw {

namespace {

enum class UnitName { Absent, Known, TooLong, Unknown };

// The unit name at the start of the argument text: up to two characters,
// ending at the end of the text, a "," or an 0xAF. A third character makes
// the name too long for any unit.
UnitName readUnitName(const Item &item, double *factor) {
  const char *args = item.args;
  char name[4] = {};
  int length = 0;
  while (length < 3 && args[length] != '\0' && args[length] != ',' &&
         static_cast<unsigned char>(args[length]) != 0xAF) {
    name[length] = args[length];
    ++length;
  }
  if (length == 0)
    return UnitName::Absent;
  if (length == 3)
    return UnitName::TooLong;
  *factor = lookupUnit(name);
  return *factor == kUnknownUnit ? UnitName::Unknown : UnitName::Known;
}

} // namespace

// The result of a unit name that cannot be used: the reading fails.
int unitResult(ReaderContext &ctx, UnitName name) {
  switch (name) {
  case UnitName::TooLong:
    return recordFailure(ctx, FailureKind::BadArgument);
  case UnitName::Unknown:
    return recordFailure(ctx, FailureKind::UnknownUnit);
  case UnitName::Absent:
  case UnitName::Known:
    break;
  }
  return kDone;
}

int handleUV(ReaderContext &ctx, const Item &item) {
  double factor = 0.0;
  const UnitName name = readUnitName(item, &factor);
  if (name == UnitName::Known)
    ctx.doc.defaultUnit = factor;
  return unitResult(ctx, name);
}

int handleUH(ReaderContext &ctx, const Item &item) {
  double factor = 0.0;
  return unitResult(ctx, readUnitName(item, &factor));
}

int handleSF(ReaderContext &, const Item &) { return kDone; }

int handleRT(ReaderContext &, const Item &) { return kDone; }

} // namespace xyw
