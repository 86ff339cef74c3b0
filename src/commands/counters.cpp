// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleDC(ReaderContext &ctx) { return skipCommand(ctx); }
int handleC(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw

#include "commands/counters.h"

namespace xyw {
int outlineLeftMargin(ReaderContext &, double) { return kDone; }
void writeOutlineNumber(ReaderContext &, std::int32_t) {}
} // namespace xyw
