// The handlers of the command table, family by family, each family in the
// file named beside it. A handler reads its item's argument text with the
// field reader (commands/fields.h), writes the records the reader resolved
// for it (item.target), and returns kDone (also when it ignored the item),
// kFailed (the reading's failure recorded) or kNeedInput (it must look at
// input that the next window holds).
#pragma once

#include "commands/item.h"

namespace xyw {

// Modes: modes.cpp
int handleMD(ReaderContext &ctx, const Item &item);
// Fonts, sizes and colours: fonts.cpp
int handleUF(ReaderContext &ctx, const Item &item);
int handleSZ(ReaderContext &ctx, const Item &item);
int handleFG(ReaderContext &ctx, const Item &item);
int handleBG(ReaderContext &ctx, const Item &item);
// Margins, offsets and indents: margins.cpp
int handleLM(ReaderContext &ctx, const Item &item);
int handleRM(ReaderContext &ctx, const Item &item);
int handleOF(ReaderContext &ctx, const Item &item);
int handleIP(ReaderContext &ctx, const Item &item);
// Alignment and spacing: spacing.cpp
int handleFL(ReaderContext &ctx, const Item &item);
int handleFR(ReaderContext &ctx, const Item &item);
int handleFC(ReaderContext &ctx, const Item &item);
int handleJU(ReaderContext &ctx, const Item &item);
int handleNJ(ReaderContext &ctx, const Item &item);
int handleLL(ReaderContext &ctx, const Item &item);
int handleLS(ReaderContext &ctx, const Item &item);
int handleAL(ReaderContext &ctx, const Item &item);
int handleEL(ReaderContext &ctx, const Item &item);
// Tab stops: tab_stops.cpp
int handleTS(ReaderContext &ctx, const Item &item);
int handleTR(ReaderContext &ctx, const Item &item);
// Page setup and page numbers: page.cpp
int handlePW(ReaderContext &ctx, const Item &item);
int handlePL(ReaderContext &ctx, const Item &item);
int handleFD(ReaderContext &ctx, const Item &item);
int handleTP(ReaderContext &ctx, const Item &item);
int handleBT(ReaderContext &ctx, const Item &item);
int handlePB(ReaderContext &ctx, const Item &item);
int handlePG(ReaderContext &ctx, const Item &item);
int handleSP(ReaderContext &ctx, const Item &item);
int handlePN(ReaderContext &ctx, const Item &item);
int handleFP(ReaderContext &ctx, const Item &item);
int handleREP(ReaderContext &ctx, const Item &item);
int handleUP(ReaderContext &ctx, const Item &item);
// Headers and footers: headers.cpp
int handleRH(ReaderContext &ctx, const Item &item);
int handleRF(ReaderContext &ctx, const Item &item);
// Footnotes and note formats: notes.cpp
int handleFN(ReaderContext &ctx, const Item &item);
int handleFM(ReaderContext &ctx, const Item &item);
// Date field: date.cpp
int handleDA(ReaderContext &ctx, const Item &item);
// Styles: styles.cpp (applying one: style_apply.cpp)
int handleSS(ReaderContext &ctx, const Item &item);
int handleUS(ReaderContext &ctx, const Item &item);
int handlePS(ReaderContext &ctx, const Item &item);
int handleNS(ReaderContext &ctx, const Item &item);
// Counters and outline numbering: counters.cpp
int handleDC(ReaderContext &ctx, const Item &item);
int handleC(ReaderContext &ctx, const Item &item);
// Tables and column spacing: table_columns.cpp
int handleSN(ReaderContext &ctx, const Item &item);
int handleBC(ReaderContext &ctx, const Item &item);
int handleGU(ReaderContext &ctx, const Item &item);
int handleET(ReaderContext &ctx, const Item &item);
int handleEE(ReaderContext &ctx, const Item &item);
int handleBO(ReaderContext &ctx, const Item &item);
int handleUB(ReaderContext &ctx, const Item &item);
// Columns: columns.cpp
int handleCT(ReaderContext &ctx, const Item &item);
int handleCO(ReaderContext &ctx, const Item &item);
int handleEC(ReaderContext &ctx, const Item &item);
// Embedded graphics: graphics.cpp
int handleIG(ReaderContext &ctx, const Item &item);
// Default unit and inert commands: units.cpp
int handleUV(ReaderContext &ctx, const Item &item);
int handleUH(ReaderContext &ctx, const Item &item);
int handleSF(ReaderContext &ctx, const Item &item);
int handleRT(ReaderContext &ctx, const Item &item);
// Items passed over (unrecognised, GB, GS, TM): item_reader.cpp
int skipCommand(ReaderContext &ctx, const Item &item);

} // namespace xyw
