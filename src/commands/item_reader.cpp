#include "commands/item_reader.h"

#include <cstring>

#include "commands/arguments.h"
#include "commands/command_table.h"
#include "commands/styles.h"
#include "commands/targets.h"
#include "core/window.h"
#include "platform/bytes.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

void clearName(CommandGroup &c) {
  c.cmdName[0] = '\0';
  c.nameLength = 0;
  c.mnemonicKey = 0;
}

// The clean-up after every item: name and argument text emptied, the
// argument buffer kept for the next item.
void endItem(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  clearName(c);
  clearArguments(ctx);
  c.skipNested = 0;
  c.fieldCount = 0;
  c.afterCopiedByte = 0;
  c.tabCommaPending = 0;
  c.handlerResume = 0;
  c.capture = Capture::Undecided;
  c.prefixLength = 0;
  c.step = CommandStep::ItemStart;
}

// The command's closing 0xAF (or the end of the text) also ends a style or
// note format definition that its items were writing.
void endCommand(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  c.inCommand = 0;
  c.step = CommandStep::ItemStart;
  if (c.inStyleDefinition != 0)
    finishStyleDefinition(ctx);
  c.inNoteFormat = 0;
}

// Takes the mnemonic's letters from the window onto cmdName, by the
// mnemonic rule (scanMnemonic). Returns false when the window ran out
// before the mnemonic was decided: the next window goes on from there.
bool collectMnemonic(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  MnemonicScan scan{c.mnemonicKey, c.nameLength};
  const CommandRow *row = nullptr;
  const std::uint8_t *const from = t.in;
  const std::uint8_t *const stop = scanMnemonic(scan, from, t.windowEnd, &row);
  const std::uint8_t *const taken = stop != nullptr ? stop : t.windowEnd;
  const auto count = static_cast<std::uint32_t>(taken - from);
  std::memcpy(c.cmdName + c.nameLength, from, count);
  c.nameLength = static_cast<std::uint8_t>(c.nameLength + count);
  c.cmdName[c.nameLength] = '\0';
  t.in = taken;
  if (stop == nullptr) {
    c.mnemonicKey = scan.key;
    return false;
  }
  c.row = row != nullptr ? row : &skipRow();
  return true;
}

// Passes over a tab-delimited span up to and including its closing tab.
// Returns false when the window ran out inside it.
bool passSpan(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  while (!windowExhausted(t)) {
    const std::uint8_t b = *t.in;
    if (b == kEndOfFile)
      break;
    consume(t);
    if (b == 0x09) {
      c.boundaryPending = 0;
      break;
    }
  }
  if (c.boundaryPending != 0 && windowExhausted(t))
    return false;
  c.boundaryPending = 0;
  c.row = &skipRow();
  return true;
}

// Passes over the rest of the command for a handler that asked for it,
// counting nested delimiters; the bytes count toward the latest header or
// footer range. Returns Pending when the window ran out.
Collect passNested(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  // Only a range that was recorded for the latest header or footer grows.
  StreamRange *range = ctx.doc.streams != nullptr && ctx.doc.streamCount > 0 &&
                               ctx.doc.streamRecorded == ctx.doc.streamCount
                           ? &ctx.doc.streams[ctx.doc.streamCount - 1]
                           : nullptr;
  while (!windowExhausted(t)) {
    const std::uint32_t left = windowLeft(t);
    std::uint32_t n = 0;
    while (n < left && t.in[n] != kCommandOpen && t.in[n] != kCommandClose && t.in[n] != kEndOfFile)
      ++n;
    if (range != nullptr)
      range->length += n;
    advance(t, n);
    if (n == left)
      break;
    const std::uint8_t b = *t.in;
    if (b == kEndOfFile) {
      // The header or footer text that RH or RF passes over never ends.
      recordFailure(ctx, FailureKind::CutCommand);
      return Collect::Failed;
    }
    if (b == kCommandClose && c.skipDepth == 1)
      return Collect::Done;
    c.skipDepth = b == kCommandOpen ? c.skipDepth + 1 : c.skipDepth - 1;
    if (range != nullptr)
      range->length += 1;
    consume(t);
  }
  return Collect::Pending;
}

// The usual item, all of it in the window: read up to its handler's call
// as the steps read it (the step stays ItemStart: the caller calls the
// handler, as the Dispatch step would). Returns
// false, with nothing read, when the window ends before the byte after
// the item's argument text, or the item is not a usual one (a tab span,
// FN text, an end-of-file byte, an argument buffer that must grow): the
// steps then read it. `in` is where an item may begin and not the
// command's end.
bool readWholeItem(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  const std::uint8_t *p = t.in;
  const std::uint8_t *const end = t.windowEnd;
  if (*p == kCommandOpen)
    ++p;
  if (p == end)
    return false;
  if (*p == ',')
    ++p;
  if (p == end || *p == 0x09)
    return false;
  const std::uint8_t *const name = p;
  const CommandRow *found = nullptr;
  MnemonicScan scan;
  const std::uint8_t *const nameEnd = scanMnemonic(scan, p, end, &found);
  if (nameEnd == nullptr || nameEnd == end)
    return false;
  const CommandRow &row = found != nullptr ? *found : skipRow();
  const std::uint8_t *argsStart = nameEnd;
  const std::uint8_t *argsEnd = nameEnd;
  p = nameEnd;
  const std::uint8_t b = *nameEnd;
  const bool hasArguments = b != ',' && b != kCommandClose && b != kEndOfFile;
  if (hasArguments) {
    if (row.form == ArgumentForm::FootnoteText)
      return false;
    if (*argsStart == '=')
      ++argsStart;
    if (argsStart == end)
      return false;
    argsEnd = wholeArgumentsEnd(row, argsStart, end);
    if (argsEnd == nullptr)
      return false;
    p = *argsEnd == ';' ? argsEnd + 1 : argsEnd;
  }
  const auto argsLength = static_cast<std::uint32_t>(argsEnd - argsStart);
  if (argsLength != 0 &&
      (c.cmdArgs == nullptr || argsLength >= c.cmdArgsCapacity - c.cmdArgsLength))
    return false;
  // Taken: the state the steps leave at the handler's call.
  // Short copies move sixteen bytes where the window and the buffer have
  // them, the bytes past the copy left as the terminator finds them.
  const auto nameLength = static_cast<std::uint32_t>(nameEnd - name);
  auto *const nameTo = reinterpret_cast<std::uint8_t *>(c.cmdName);
  if (nameLength < 16 && end - name >= 16)
    copySixteen(nameTo, name);
  else
    copyBytes(nameTo, name, nameLength);
  c.cmdName[nameLength] = '\0';
  c.nameLength = static_cast<std::uint8_t>(nameLength);
  c.row = &row;
  // The rest of the item's state is as endItem left it: no fields counted,
  // nothing pending.
  if (hasArguments) {
    if (argsLength != 0) {
      auto *const argsTo = reinterpret_cast<std::uint8_t *>(c.cmdArgs) + c.cmdArgsLength;
      if (argsLength < 16 && end - argsStart >= 16 && c.cmdArgsCapacity - c.cmdArgsLength > 16)
        copySixteen(argsTo, argsStart);
      else
        copyBytes(argsTo, argsStart, argsLength);
      c.cmdArgsLength += argsLength;
      c.cmdArgs[c.cmdArgsLength] = '\0';
    }
  }
  t.in = p;
  return true;
}

} // namespace

void clearArguments(CommandGroup &c) {
  if (c.cmdArgs != nullptr)
    c.cmdArgs[0] = '\0';
  c.cmdArgsLength = 0;
}

void clearArguments(ReaderContext &ctx) { clearArguments(ctx.text->cmd); }

void resetCommandState(CommandGroup &c) {
  // Everything but the argument buffer, which is kept for the next text.
  char *args = c.cmdArgs;
  const std::uint32_t capacity = c.cmdArgsCapacity;
  c = CommandGroup{};
  c.cmdArgs = args;
  c.cmdArgsCapacity = capacity;
  clearArguments(c);
  c.footnoteDepth = 1;
}

int skipCommand(ReaderContext &ctx, const Item &) {
  Text &t = *ctx.text;
  while (!windowExhausted(t)) {
    const std::uint8_t b = *t.in;
    if (b == kEndOfFile || b == kCommandClose)
      return kDone;
    // A capital letter right after a comma begins the next item.
    if (isCapital(b) && lastConsumed(t) == ',')
      return kDone;
    consume(t);
  }
  return kNeedInput;
}

namespace {

// Calls the item's handler (cmd.handlerResume says whether again) and
// ends the item, or moves on to passing over the rest of the command.
// Returns kFailed, kNeedInput when the handler waits for the next window
// (the step is then Handler), else kDone.
int callHandler(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  int result = c.row->handler(ctx, currentItem(ctx, *c.row));
  if (result == kNeedInput) {
    // Only a handler that met the end of the window waits for more.
    if (windowExhausted(t)) {
      c.step = CommandStep::Handler;
      return kNeedInput;
    }
    result = kDone;
  }
  if (result == kFailed) {
    endItem(ctx);
    return kFailed;
  }
  if (c.skipNested != 0) {
    c.skipDepth = 1;
    c.step = CommandStep::SkipNested;
  } else {
    endItem(ctx);
  }
  return kDone;
}

// Where an item may begin: false when the call should end here, with the
// window used up, the command ended, or the output full.
bool itemMayStart(ReaderContext &ctx) {
  Text &t = *ctx.text;
  if (windowExhausted(t))
    return false;
  // The command's end is taken even with the output full: at the end of
  // the text no later window would come to close it.
  if (*t.in == kCommandClose || *t.in == kEndOfFile) {
    endCommand(ctx);
    return false;
  }
  // Between items the call may end once the output is full; the next call
  // goes on with the next item.
  return !outputFull(ctx);
}

int readItems(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CommandGroup &c = t.cmd;
  if (c.inCommand == 0) {
    c.commandOffset = inputOffset(t);
    c.outputAtStart = outputLength(ctx);
  }
  c.inCommand = 1;
  // The usual case first: items whole in the window, one after another,
  // each read in one pass and handed to its handler. The steps below take
  // an item the window cuts, or an unusual one, from where it stands.
  while (c.step == CommandStep::ItemStart) {
    if (!itemMayStart(ctx))
      return kDone;
    if (!readWholeItem(ctx))
      break;
    c.handlerResume = 0;
    const int result = callHandler(ctx);
    if (result != kDone)
      return result == kFailed ? kFailed : kDone;
  }
  for (;;) {
    // The cases stand in the order of an uncut item, so each step falls
    // into the next without going round the switch; a cut one comes back
    // through it to the step it stored.
    switch (c.step) {
    case CommandStep::ItemStart:
      if (!itemMayStart(ctx))
        return kDone;
      // The command's own 0xAE, or a nested one where an item could begin:
      // its 0xAF ends this command too.
      if (*t.in == kCommandOpen)
        consume(t);
      c.step = CommandStep::ItemComma;
      [[fallthrough]];
    case CommandStep::ItemComma:
      if (windowExhausted(t))
        return kDone;
      if (*t.in == ',')
        consume(t);
      c.step = CommandStep::MnemonicStart;
      [[fallthrough]];
    case CommandStep::MnemonicStart:
      if (windowExhausted(t))
        return kDone;
      if (*t.in == 0x09) {
        consume(t);
        c.boundaryPending = 1;
        c.step = CommandStep::Span;
        goto span;
      }
      clearName(c);
      c.step = CommandStep::Mnemonic;
      [[fallthrough]];
    case CommandStep::Mnemonic:
      if (!collectMnemonic(ctx))
        return kDone;
      c.step = CommandStep::AfterMnemonic;
      [[fallthrough]];
    case CommandStep::AfterMnemonic: {
      if (windowExhausted(t))
        return kDone;
      const std::uint8_t b = *t.in;
      if (b == ',' || b == kCommandClose || b == kEndOfFile) {
        c.step = CommandStep::Dispatch;
        goto dispatch;
      }
      if (c.row->form == ArgumentForm::FootnoteText) {
        // FN's text keeps its nested commands.
        beginFootnoteText(ctx);
        c.step = CommandStep::FootnoteArgs;
        goto arguments;
      }
      beginArguments(ctx);
      c.step = CommandStep::ArgsStart;
      [[fallthrough]];
    }
    case CommandStep::ArgsStart:
      if (windowExhausted(t))
        return kDone;
      if (*t.in == '=')
        consume(t);
      c.step = CommandStep::Args;
      [[fallthrough]];
    case CommandStep::Args:
    case CommandStep::FootnoteArgs: {
    arguments:
      const Collect collected =
          c.step == CommandStep::Args ? collectArguments(ctx) : collectFootnoteText(ctx);
      if (collected == Collect::Failed) {
        endItem(ctx);
        return kFailed;
      }
      if (collected == Collect::Pending)
        return kDone;
      c.step = CommandStep::Dispatch;
      [[fallthrough]];
    }
    case CommandStep::Dispatch:
    case CommandStep::Handler: {
    dispatch:
      if (c.step == CommandStep::Handler) {
        if (windowExhausted(t))
          return kDone;
        c.handlerResume = 1;
      } else {
        c.handlerResume = 0;
      }
      const int result = callHandler(ctx);
      if (result != kDone)
        return result == kFailed ? kFailed : kDone;
      break;
    }
    case CommandStep::Span:
    span:
      if (!passSpan(ctx))
        return kDone;
      c.step = CommandStep::Dispatch;
      goto dispatch;
    case CommandStep::SkipNested: {
      const Collect passed = passNested(ctx);
      if (passed == Collect::Pending)
        return kDone;
      endItem(ctx);
      if (passed == Collect::Failed)
        return kFailed;
      break;
    }
    }
  }
}

} // namespace

int readEmbeddedCommand(ReaderContext &ctx) {
  const int result = readItems(ctx);
  keepLastByte(*ctx.text);
  return result;
}

} // namespace xyw
