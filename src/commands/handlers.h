// The handlers of the command table. Each takes the context, reads the
// item's argument text cmdArgs (absent or empty when there is none) and
// returns 1 when done (also when it ignored the item), 0 on failure, or
// kNeedInput when it must look at input that the next window holds.
#pragma once

#include "reader/context.h"

namespace xyw {

// Modes
int handleMD(ReaderContext &ctx);
// Fonts, sizes and colours
int handleUF(ReaderContext &ctx);
int handleSZ(ReaderContext &ctx);
int handleFG(ReaderContext &ctx);
int handleBG(ReaderContext &ctx);
// Margins, offsets and indents
int handleLM(ReaderContext &ctx);
int handleRM(ReaderContext &ctx);
int handleOF(ReaderContext &ctx);
int handleIP(ReaderContext &ctx);
// Alignment and spacing
int handleFL(ReaderContext &ctx);
int handleFR(ReaderContext &ctx);
int handleFC(ReaderContext &ctx);
int handleJU(ReaderContext &ctx);
int handleNJ(ReaderContext &ctx);
int handleLL(ReaderContext &ctx);
int handleLS(ReaderContext &ctx);
int handleAL(ReaderContext &ctx);
int handleEL(ReaderContext &ctx);
// Tab stops
int handleTS(ReaderContext &ctx);
int handleTR(ReaderContext &ctx);
// Page setup and page numbers
int handlePW(ReaderContext &ctx);
int handlePL(ReaderContext &ctx);
int handleFD(ReaderContext &ctx);
int handleTP(ReaderContext &ctx);
int handleBT(ReaderContext &ctx);
int handlePB(ReaderContext &ctx);
int handlePG(ReaderContext &ctx);
int handleSP(ReaderContext &ctx);
int handlePN(ReaderContext &ctx);
int handleFP(ReaderContext &ctx);
int handleREP(ReaderContext &ctx);
int handleUP(ReaderContext &ctx);
// Headers and footers
int handleRH(ReaderContext &ctx);
int handleRF(ReaderContext &ctx);
// Footnotes and note formats
int handleFN(ReaderContext &ctx);
int handleFM(ReaderContext &ctx);
// Date field
int handleDA(ReaderContext &ctx);
// Styles
int handleSS(ReaderContext &ctx);
int handleUS(ReaderContext &ctx);
int handlePS(ReaderContext &ctx);
int handleNS(ReaderContext &ctx);
// Counters and numbering
int handleDC(ReaderContext &ctx);
int handleC(ReaderContext &ctx);
// Tables and column parameters
int handleSN(ReaderContext &ctx);
int handleBC(ReaderContext &ctx);
int handleGU(ReaderContext &ctx);
int handleET(ReaderContext &ctx);
int handleEE(ReaderContext &ctx);
int handleBO(ReaderContext &ctx);
int handleUB(ReaderContext &ctx);
// Columns
int handleCT(ReaderContext &ctx);
int handleCO(ReaderContext &ctx);
int handleEC(ReaderContext &ctx);
// Embedded graphics
int handleIG(ReaderContext &ctx);
// Default unit and inert commands
int handleUV(ReaderContext &ctx);
int handleUH(ReaderContext &ctx);
int handleSF(ReaderContext &ctx);
int handleRT(ReaderContext &ctx);

} // namespace xyw
