// The one record that holds a document's whole state, and the records it
// owns. Groups that a sub-document saves and restores whole (command, page,
// paragraph, character) are each one struct.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/failure.h"
#include "xywreader/xywreader.h"

namespace xyw {

inline constexpr std::uint32_t kBlockSize = 4096;
inline constexpr std::uint32_t kOutputLimit = XYW_OUTPUT_LIMIT;
inline constexpr int kMaxTabs = 21;
inline constexpr int kMaxColumns = 12;
inline constexpr int kCounterCount = 15;
inline constexpr int kInitialStyles = 10;
inline constexpr int kNoteFormatCount = 3;

// A handler's result: done, failed, or "call me again with the next window"
// (a handler that looks at input after its item, cut by the window's end).
inline constexpr int kFailed = 0;
inline constexpr int kDone = 1;
inline constexpr int kNeedInput = 2;

struct ModeRow {
  char name[4];
  std::uint32_t keepOthers;
  std::uint32_t code;
};

struct StreamRange {
  std::uint32_t start;
  std::uint32_t length;
};

struct NoteEntry {
  std::uint32_t format;
  std::int32_t length;
  std::uint32_t start;
};

struct Counter {
  std::uint32_t counterStyle;
  std::int32_t counterValue;
  std::uint32_t standalone;
};

// Page size, margins and offsets, in twips, with the flag that says the
// group is due (in a style record: that the style sets it).
struct PageSetting {
  std::uint32_t pageLayoutPending;
  double pageWidth;
  double pageLength;
  double leftMargin;
  double topMargin;
  double rightMargin;
  double bottomMargin;
  double leftOffset;
  double rightOffset;
};

// The paragraph group: indents, alignment, spacing and tab stops. The
// context, every style record and every note format record hold one.
struct ParaGroup {
  std::uint32_t paraIndentPending;
  std::uint32_t paraSpacingPending;
  std::uint32_t lineSpacingPending;
  std::uint32_t autoLeading;
  std::uint8_t alignment;
  double leftIndent;
  double rightIndent;
  double firstLineIndent;
  double paraSpacing;  // twips
  double lineSpacing;  // lines of 240 twips
  double extraLeading; // lines of 240 twips
  std::int32_t tabCount;
  std::uint32_t tabStopsPending;
  std::uint8_t tabTypes[kMaxTabs];
  double tabPositions[kMaxTabs];
};

struct FontSetting {
  std::uint32_t fontPending;
  std::uint32_t fontNumber; // as the host returned it
  std::int32_t fontSize;    // points
};

struct ColorSetting {
  std::uint32_t fgColorPending;
  std::uint32_t fgColor; // 0x00BBGGRR
  std::uint32_t bgColorPending;
  std::uint32_t bgColor;
};

struct NoteFormat {
  ParaGroup para;
  FontSetting font;
};

struct StyleRecord {
  char *name;
  PageSetting page;
  ParaGroup para;
  FontSetting font;
  std::uint32_t modePending;
  ColorSetting colors;
  char modeName[4];
  const ModeRow *currentMode;
  std::uint32_t outlineNumbered;
  std::uint8_t outlinePrefix[5];
  std::uint8_t outlineSuffix[7];
  std::uint32_t outlineLeadingTab;
  std::uint32_t outlineTrailingTab;
  std::uint32_t outlineCounter;
};

using CommandHandler = int (*)(ReaderContext &);

// Where the command reader stands inside an embedded command. Every step
// that needs a byte waits for the next window when this one is exhausted.
enum class CommandStep : std::uint8_t {
  ItemStart,     // between items: command end, nested 0xAE, or next item
  ItemComma,     // after an opening 0xAE: one "," may follow
  MnemonicStart, // first byte of an item: tab span or letters
  Mnemonic,      // collecting capital letters
  Span,          // inside a tab-delimited span
  AfterMnemonic, // the byte after the mnemonic decides on argument text
  ArgsStart,     // argument text begins: an "=" may be passed over
  Args,          // collecting argument text
  FootnoteArgs,  // collecting FN text with its nesting
  Dispatch,      // handler to be called
  Handler,       // handler asked for the next window
  SkipNested,    // passing over the rest of the command
};

struct CommandGroup {
  char cmdName[30];
  CommandHandler cmdHandler;
  std::uint32_t cmdMaxFields;
  char *cmdArgs;               // zero-terminated; may hold zero bytes
  std::uint32_t cmdArgsLength; // bytes of argument text, zero bytes included
  std::uint32_t cmdArgsCapacity;
  std::uint32_t inCommand;
  std::uint32_t inStyleDefinition;
  std::uint32_t inNoteFormat;
  std::uint32_t skipNested;
  std::uint32_t boundaryPending;
  std::uint32_t cmdState; // 0 between items, 1 mnemonic, 2 arguments, 3 handler
  CommandStep step;
  std::uint8_t nameLength;
  std::uint8_t found;         // the mnemonic matched a row
  std::uint8_t letterPending; // a lone "C" waits for the next byte's verdict
  std::uint8_t checkNext;     // the byte at in follows a copied argument byte
  std::uint8_t commaPending;  // a TS comma ended the last window, not yet copied
  std::uint8_t lastByte;      // the byte consumed last (skipCommand looks back)
  std::uint32_t fieldCount;
  std::uint32_t skipDepth;
  std::uint32_t handlerResume; // 1 when a handler is called again
  std::uint32_t captureCount;  // progress of a handler's capture of input
  std::uint32_t commandOffset; // file offset of the command's opening 0xAE
};

// The read position of the current stream; a sub-document saves it whole.
struct InputPosition {
  std::uint32_t blockOffset;
  std::uint32_t readOffset;
  std::int32_t bytesLeft;
  std::int32_t bytesRead;
  std::int32_t streamLength;
  std::uint32_t firstFill;
  std::uint32_t fillState;
  std::uint32_t textEnded; // the scan met the end of the text
  std::uint32_t finished;  // 100 per cent has been reported
  std::uint32_t lastPercent;
};

struct PageGroup {
  std::uint32_t pageBreakPending;
  std::uint32_t pageNumberFormat;
  PageSetting layout;
  std::int32_t noteCount;
  std::uint32_t noteFormatIndex;
  NoteFormat noteFormats[kNoteFormatCount];
  NoteEntry *notes;
  std::uint32_t noteCapacity;
};

struct CharGroup {
  FontSetting font;
  ColorSetting colors;
  std::uint32_t boldOn;
  std::uint32_t italicOn;
  std::uint32_t underlineOn;
  std::uint32_t dnOn;
  char modeName[4];
  const ModeRow *currentMode;
  std::uint32_t hexPending;
  std::uint8_t hexDigits[2];
};

// Scanner state that must survive the end of a window: a CR or LF whose LF
// may follow in the next window, and an 0xFE triple still missing bytes.
struct ScanCarry {
  std::uint8_t lfPending;
  std::uint8_t tripleNeeded;
  std::uint8_t tripleBytes[2];
};

struct SaveArea {
  InputPosition savedInput;
  ScanCarry savedCarry;
  CommandGroup savedCommand; // holds savedArgs where cmdArgs belongs
  std::uint32_t savedFootnoteStart;
  std::uint32_t savedFootnoteDepth;
  std::uint32_t savedArgsContinued;
  PageGroup savedPage;
  ParaGroup savedPara;
  CharGroup savedChar;
  std::uint8_t savedDateFormat;
  std::int32_t savedCurrentStyle;
  Failure savedFailure;
};

// Where the note section stands while a note's text spans fill calls.
struct NoteProgress {
  std::uint32_t sectionStarted;
  std::uint32_t bodyOpen; // the input is inside note nextNote's text
  std::uint32_t failed;   // a note's text failed: later texts are skipped
};

} // namespace xyw

struct ReaderContext {
  // host
  HostServices *host;
  HostStream *stream;
  std::uintptr_t fontCallbackData;
  XywFontCallback fontCallback;

  // sub-document save area
  xyw::SaveArea save;

  // input
  xyw::InputPosition input;
  std::uint8_t block[xyw::kBlockSize];
  std::uint8_t *out;
  const std::uint8_t *in;
  const std::uint8_t *windowStart;
  std::uint8_t *outStart;
  std::uint32_t blockDone;
  std::uint32_t blockLen;
  std::uint32_t blockPos;
  std::uint32_t atTextEnd; // the window is the end-of-text byte after the stream
  xyw::ScanCarry carry;

  // command
  xyw::CommandGroup cmd;

  // units
  double defaultUnit;
  std::uint32_t tabParsing;

  // styles
  xyw::StyleRecord *styles;
  std::int32_t currentStyle;
  std::int32_t styleCount;
  std::uint32_t styleFound;
  std::uint32_t styleCapacity;
  std::int32_t *styleSlots;     // hash index of defined names: record or -1
  std::uint32_t styleSlotCount; // a power of two, or 0
  std::uint32_t styleIndexLost; // the index could not grow: search in order

  // page, paragraph and character groups
  xyw::PageGroup page;
  xyw::ParaGroup para;
  xyw::CharGroup chars;

  // columns and tables
  std::uint32_t tableFlag;
  std::uint32_t etValue;
  std::uint32_t eeValue;
  std::uint32_t halfGutterA;
  std::uint32_t halfGutterB;
  std::int32_t columnCount;
  std::int32_t currentColumn;
  std::uint32_t columnLead;
  std::uint32_t columnMeasures[xyw::kMaxColumns];
  std::uint32_t columnStyles[xyw::kMaxColumns];
  std::uint32_t columnsBaseStyle;

  // tail
  std::uint8_t dateFormatCode;
  xyw::StreamRange *streams;
  std::int32_t streamCount;
  std::uint32_t inSubStream;
  std::uint32_t streamCapacity;
  std::int32_t streamRecorded; // entries of `streams` that hold a range
  std::uint32_t lineDrawFont;
  std::uint32_t symbolFont;
  std::uint32_t wingdingsFont;
  xyw::Counter counters[xyw::kCounterCount];
  std::uint32_t outlineDefinition;
  double outlineBaseIndent;
  std::uint32_t outlineBaseStyle;
  std::int32_t lastOutlineCounter;
  std::uint32_t inNoteBody;
  std::uint32_t footnoteStart;
  std::uint32_t footnoteDepth;
  std::uint32_t argsContinued;
  std::uint32_t nextNote;
  xyw::NoteProgress noteProgress;
  xyw::Failure failure; // why the reading failed, once it has
};
