// PROVISIONAL: these rows pass their items over until their handlers are built.
#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleMD(ReaderContext &ctx) { return skipCommand(ctx); }

} // namespace xyw
