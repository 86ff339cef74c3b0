// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleTS(ReaderContext &ctx) { return skipCommand(ctx); }
int handleTR(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
