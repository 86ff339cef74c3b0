// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleUV(ReaderContext &ctx) { return skipCommand(ctx); }
int handleUH(ReaderContext &ctx) { return skipCommand(ctx); }
int handleSF(ReaderContext &ctx) { return skipCommand(ctx); }
int handleRT(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
