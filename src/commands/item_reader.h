// The command reader: splits an embedded command into items, recognises
// each mnemonic, collects its argument text and calls its handler once.
#pragma once

#include <cstdint>

#include "commands/item.h"

namespace xyw {

// Reads an embedded command, or the rest of one, from the current window.
// Returns 0 when a handler or the argument collection failed, else 1. The
// command is finished when `cmd.inCommand` is 0 on return: `in` then rests
// on the closing 0xAF (not consumed) or on the end-of-file byte. Otherwise
// the window ran out, or the output is full between two items, and the next
// call goes on where this one stopped.
int readEmbeddedCommand(ReaderContext &ctx);

// The handler of unrecognised items and of GB, GS and TM: passes over the
// item's bytes up to the command's end or the next item.
int skipCommand(ReaderContext &ctx, const Item &item);

// Forgets any command in progress (a new text: a document, a sub-document,
// a note's text); the argument buffer is kept.
void resetCommandState(CommandGroup &c);

// Empties the argument text without releasing its buffer.
void clearArguments(CommandGroup &c);
void clearArguments(ReaderContext &ctx);

} // namespace xyw
