// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleFL(ReaderContext &ctx) { return skipCommand(ctx); }
int handleFR(ReaderContext &ctx) { return skipCommand(ctx); }
int handleFC(ReaderContext &ctx) { return skipCommand(ctx); }
int handleJU(ReaderContext &ctx) { return skipCommand(ctx); }
int handleNJ(ReaderContext &ctx) { return skipCommand(ctx); }
int handleLL(ReaderContext &ctx) { return skipCommand(ctx); }
int handleLS(ReaderContext &ctx) { return skipCommand(ctx); }
int handleAL(ReaderContext &ctx) { return skipCommand(ctx); }
int handleEL(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
