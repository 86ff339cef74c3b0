// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handlePW(ReaderContext &ctx) { return skipCommand(ctx); }
int handlePL(ReaderContext &ctx) { return skipCommand(ctx); }
int handleFD(ReaderContext &ctx) { return skipCommand(ctx); }
int handleTP(ReaderContext &ctx) { return skipCommand(ctx); }
int handleBT(ReaderContext &ctx) { return skipCommand(ctx); }
int handlePB(ReaderContext &ctx) { return skipCommand(ctx); }
int handlePG(ReaderContext &ctx) { return skipCommand(ctx); }
int handleSP(ReaderContext &ctx) { return skipCommand(ctx); }
int handlePN(ReaderContext &ctx) { return skipCommand(ctx); }
int handleFP(ReaderContext &ctx) { return skipCommand(ctx); }
int handleREP(ReaderContext &ctx) { return skipCommand(ctx); }
int handleUP(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
