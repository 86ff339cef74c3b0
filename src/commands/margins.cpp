// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleLM(ReaderContext &ctx) { return skipCommand(ctx); }
int handleRM(ReaderContext &ctx) { return skipCommand(ctx); }
int handleOF(ReaderContext &ctx) { return skipCommand(ctx); }
int handleIP(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
