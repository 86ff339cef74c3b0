// PROVISIONAL: style handlers pass their items over until they are built.
#include "commands/styles.h"

#include "commands/handlers.h"
#include "commands/reader.h"

namespace xyw {

int handleSS(ReaderContext &ctx) { return skipCommand(ctx); }
int handleUS(ReaderContext &ctx) { return skipCommand(ctx); }
int handlePS(ReaderContext &ctx) { return skipCommand(ctx); }
int handleNS(ReaderContext &ctx) { return skipCommand(ctx); }

void finishStyleDefinition(ReaderContext &ctx) { ctx.cmd.inStyleDefinition = 0; }
void applyStyle(ReaderContext &, std::int32_t) {}
void setDefaultStyleTabs(ReaderContext &) {}
std::int32_t findStyle(const ReaderContext &, const char *) { return -1; }

} // namespace xyw
