// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleUF(ReaderContext &ctx) { return skipCommand(ctx); }
int handleSZ(ReaderContext &ctx) { return skipCommand(ctx); }
int handleFG(ReaderContext &ctx) { return skipCommand(ctx); }
int handleBG(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
