// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleSN(ReaderContext &ctx) { return skipCommand(ctx); }
int handleBC(ReaderContext &ctx) { return skipCommand(ctx); }
int handleGU(ReaderContext &ctx) { return skipCommand(ctx); }
int handleET(ReaderContext &ctx) { return skipCommand(ctx); }
int handleEE(ReaderContext &ctx) { return skipCommand(ctx); }
int handleBO(ReaderContext &ctx) { return skipCommand(ctx); }
int handleUB(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
