// Recording why a reading fails. The kinds and the record are the host's
// too (xywreader/failure.h); each text keeps its own.
#pragma once

#include "xywreader/failure.h"

struct ReaderContext;

namespace xyw {

// Records why the reading fails, unless an earlier failure is recorded
// already (the first cause is the one that counts), and returns 0, the
// result of the step that fails. Inside an embedded command the position is
// the command's opening 0xAE and the item's mnemonic is kept; outside one it
// is the file offset at which the stream was being read.
int recordFailure(ReaderContext &ctx, FailureKind kind);

} // namespace xyw
