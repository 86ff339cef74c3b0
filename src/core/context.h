// The records that hold a document's whole state, by how long they live.
//
// ReaderContext
//   host services and the output of the call under way
//   Document   what lives for the whole document: styles and their index,
//              the note table and where the note section stands, header and
//              footer ranges, counters and the outline, columns and tables,
//              the special fonts, the default unit
//   Text main  the main text, and its note section
//   Text sub   a header or footer while one is open
//   Text *text the text being read: &main, or &sub
//
// A Text holds what each text has of its own: where it lies in the file and
// how far it has been read, its block and window, what a window's end left
// open (a CR, a triple, an escape, a command), the command reader, its
// formatting (page, paragraph, character, date format, current style), its
// stage and why it failed. Opening a header starts the sub text with the
// main text's formatting and switches to it; closing switches back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/failure.h"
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
// text, every style record and every note format record hold one.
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

struct CommandRow;

// The records a handler writes, resolved by the command reader before it
// calls the handler: the style being defined, the note format being
// defined, or the text's own formatting, as far as the command's row allows
// (a group that a record lacks is the text's).
struct Target {
  PageSetting *page;
  ParaGroup *para;
  FontSetting *font;
  ColorSetting *colors;
  StyleRecord *style; // the style being defined, if the row writes styles; else null
};

// How far a handler's capture of the input after its item has come (C's
// suffix after the last item of an outline level's definition).
enum class Capture : std::uint8_t {
  Undecided, // the byte after the item has not been looked at
  Suffix,    // the command ended: the text after it is being captured
  None,      // the command goes on: nothing to capture
};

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
  const CommandRow *row;       // the current item's row (the skip row if unrecognised)
  char *cmdArgs;               // zero-terminated; may hold zero bytes
  std::uint32_t cmdArgsLength; // bytes of argument text, zero bytes included
  std::uint32_t cmdArgsCapacity;
  std::uint32_t inCommand;
  std::uint32_t inStyleDefinition;
  std::uint32_t inNoteFormat;
  std::uint32_t skipNested;
  std::uint32_t boundaryPending;
  CommandStep step;
  std::uint8_t nameLength;
  std::uint32_t mnemonicKey;    // the key of the mnemonic's letters so far (MnemonicScan)
  std::uint8_t afterCopiedByte; // the byte at `in` follows a copied argument byte
  std::uint8_t tabCommaPending; // a TS comma ended the last window, not yet copied
  std::uint8_t lastByte;        // the window's last byte, once consumed (see lastConsumed)
  std::uint32_t fieldCount;
  std::uint32_t skipDepth;
  std::uint32_t handlerResume; // 1 when a handler is called again
  Capture capture;             // C's capture of an outline level's suffix
  std::uint8_t prefixLength;   // LM's capture of an outline level's prefix
  std::uint32_t commandOffset; // file offset of the command's opening 0xAE
  std::uint32_t outputAtStart; // output of this call before the command (a failing one is cut)
  std::uint32_t footnoteStart; // file offset of the FN text's first byte
  std::uint32_t footnoteDepth; // 0xAE/0xAF nesting inside FN text
};

// The read position of a text in the file.
struct InputPosition {
  std::uint32_t readOffset; // where the next block is read
  std::int32_t bytesLeft;
  std::int32_t bytesRead;
  std::int32_t streamLength;
  std::uint32_t lastPercent; // percentages never decrease
};

struct PageGroup {
  std::uint32_t pageBreakPending;
  std::uint32_t pageNumberFormat;
  PageSetting layout;
  std::uint32_t noteFormatIndex;
  NoteFormat noteFormats[kNoteFormatCount];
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
};

// What the text's content looks like at the current position. A header or
// footer starts with the main text's and keeps its changes to itself.
struct Formatting {
  PageGroup page;
  ParaGroup para;
  CharGroup chars;
  std::uint8_t dateFormatCode;
  std::int32_t currentStyle;
};

// Scanner state that must survive the end of a window: a CR or LF whose LF
// may follow in the next window, an 0xFE triple still missing bytes, and a
// hex escape still missing digits.
struct ScanCarry {
  std::uint8_t lfPending;
  std::uint8_t tripleNeeded;
  std::uint8_t tripleBytes[2];
  std::uint32_t hexPending;
  std::uint8_t hexDigits[2]; // 0xFF marks a digit not yet read
};

// The stages of a text's reading (every change is made in scanner/stages.h).
//
//   Start --first fill--> Text --end of text--> Done         (no notes)
//                                   \---------> BeforeNotes  (notes)
//   BeforeNotes --separator--> BetweenNotes --a note's heading--> InNote
//   InNote --its text ends--> BetweenNotes --last note--> Done
//   any stage --a failing step--> Failed
//
// xywInitDoc puts the main text at Start; a header or footer starts at
// Text when it is opened (its document is set up already) and has no note
// section. Done and Failed stay until then.
enum class Stage : std::uint8_t {
  Start,        // bound by xywInitDoc: the next fill call sets up the document
  Text,         // scanning the text
  BeforeNotes,  // the text has ended; the note section begins (in the next call if full)
  BetweenNotes, // the note section goes on with note `nextNote`
  InNote,       // inside the text of note `nextNote`
  Done,         // 100 per cent reported: further calls write nothing
  Failed,       // a step failed: nothing more is written, further calls return 0
};

struct Text {
  Stage stage;
  Failure failure; // why the reading failed, once it has
  InputPosition input;
  std::uint8_t block[kBlockSize];
  const std::uint8_t *in;          // the byte being looked at
  const std::uint8_t *windowStart; // first byte of this call's window
  const std::uint8_t *windowEnd;   // just past its last byte
  std::uint32_t blockDone;         // bytes of the block consumed by earlier calls
  std::uint32_t atTextEnd;         // the window is the end-of-text byte after the stream
  ScanCarry carry;
  CommandGroup cmd;
  Formatting format;
  Target own;     // the text's own groups: where items write outside definitions
  Target defined; // where the current item writes while a definition is open
};

struct Document {
  double defaultUnit;

  // styles
  StyleRecord *styles;
  std::int32_t styleCount;
  std::uint32_t styleFound;
  std::uint32_t styleCapacity;
  std::int32_t *styleSlots;     // hash index of defined names: record or -1
  std::uint32_t styleSlotCount; // a power of two, or 0
  std::uint32_t styleIndexLost; // the index could not grow: search in order

  // notes and the note section
  NoteEntry *notes;
  std::int32_t noteCount;
  std::uint32_t noteCapacity;
  std::uint32_t nextNote;
  std::int32_t notesBeforeSubText; // notes a header or footer records are dropped

  // columns and tables
  std::uint32_t tableFlag;
  std::uint32_t etValue;
  std::uint32_t eeValue;
  std::uint32_t halfGutterA;
  std::uint32_t halfGutterB;
  std::int32_t columnCount;
  std::int32_t currentColumn;
  std::uint32_t columnLead;
  std::uint32_t columnMeasures[kMaxColumns];
  std::uint32_t columnStyles[kMaxColumns];
  std::uint32_t columnsBaseStyle;

  // headers and footers
  StreamRange *streams;
  std::int32_t streamCount;
  std::uint32_t streamCapacity;
  std::int32_t streamRecorded; // entries of `streams` that hold a range

  // special fonts, counters, outline
  std::uint32_t lineDrawFont;
  std::uint32_t symbolFont;
  std::uint32_t wingdingsFont;
  Counter counters[kCounterCount];
  std::uint32_t outlineDefinition;
  double outlineBaseIndent;
  std::uint32_t outlineBaseStyle;
  std::int32_t lastOutlineCounter;
};

// How the scanner finds and copies plain runs: chosen from the processor
// when the context is allocated.
enum class RunScan : std::uint8_t {
  Words,  // eight bytes at a time in a 64-bit word
  Sse2,   // sixteen at a time
  Avx2,   // thirty-two at a time
  Avx512, // 64 at a time, copies with masks (x86-64)
};

} // namespace xyw

struct ReaderContext {
  HostServices *host;
  HostStream *stream;
  std::uintptr_t fontCallbackData;
  XywFontCallback fontCallback;

  // the output of the fill call under way
  std::uint8_t *out;
  std::uint8_t *outStart;

  xyw::Document doc;
  xyw::Text main;
  xyw::Text sub;
  xyw::Text *text;
  xyw::RunScan runScan;
};
