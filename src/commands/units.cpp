// UV sets the unit of numbers written without one; UH checks a unit name
// and keeps nothing; SF and RT are accepted and have no effect.
#include "commands/handlers.h"
#include "commands/measure.h"

namespace xyw {

namespace {

enum class UnitName { Absent, Known, Bad };

// The unit name at the start of the argument text: up to two characters,
// ending at the end of the text, a "," or an 0xAF. A third character makes
// the name bad, as does a name the unit table does not hold.
UnitName readUnitName(const ReaderContext &ctx, double *factor) {
  const char *args = ctx.cmd.cmdArgs;
  if (args == nullptr)
    return UnitName::Absent;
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
    return UnitName::Bad;
  *factor = lookupUnit(name);
  return *factor == kUnknownUnit ? UnitName::Bad : UnitName::Known;
}

} // namespace

int handleUV(ReaderContext &ctx) {
  double factor = 0.0;
  switch (readUnitName(ctx, &factor)) {
  case UnitName::Absent:
    return kDone;
  case UnitName::Bad:
    return kFailed;
  case UnitName::Known:
    ctx.defaultUnit = factor;
    return kDone;
  }
  return kDone;
}

int handleUH(ReaderContext &ctx) {
  double factor = 0.0;
  return readUnitName(ctx, &factor) == UnitName::Bad ? kFailed : kDone;
}

int handleSF(ReaderContext &) { return kDone; }

int handleRT(ReaderContext &) { return kDone; }

} // namespace xyw
