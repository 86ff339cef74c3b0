// The definition paths of the formatting handlers, called directly on a
// context set up by hand: while a style is defined they write the record
// at currentStyle, while a note format is defined (where they have that
// path) the note format record, and the document's state stays as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/handlers.h"
#include "commands/modes.h"
#include "commands/targets.h"
#include "core/context.h"
#include "core/window.h"
#include "support/tokens.h"
#include "tokens/formatting.h"

namespace {

using namespace xyw;

// A context with the document defaults in place and ten zeroed style
// records; the test owns the records and the argument text.
class Definition : public ::testing::Test {
protected:
  // A fatal failure here skips the test body but still runs TearDown, which is why TearDown copes
  // with a null context. The order matters: the output pointers are set before the document
  // defaults, and the style records are attached after them.
  void SetUp() override {
    std::uint32_t flag = 0;
    ctx = xyw::host::reader().allocateContext(fonts.data(), fonts.callback(), &flag,
                                              allocator.services(), 0);
    ASSERT_NE(ctx, nullptr);
    // Start and write position begin together at the front of the fixture's buffer, so later
    // writes can be found from there.
    ctx->outStart = output.data();
    ctx->out = output.data();
    setDocumentDefaults(*ctx);
    // Taken after the defaults are in place, so a later difference between ctx->out and this
    // pointer comes from a handler under test.
    outputBefore = ctx->out;
    styles.assign(kInitialStyles, StyleRecord{});
    // Clears padding as well as fields. styleState compares whole records byte by byte, and
    // copying StyleRecord{} in the line above need not give padding a fixed value. The cast to
    // void pointer tells the compiler that overwriting the class type this way is intended.
    std::memset(static_cast<void *>(styles.data()), 0, styles.size() * sizeof(StyleRecord));
    ctx->doc.styles = styles.data();
    ctx->doc.styleCapacity = kInitialStyles;
    // The tests define records 1 and 2, both below this count. Record 3 lies past it but within
    // the capacity, and serves as an untouched neighbour.
    ctx->doc.styleCount = 3;
  }

  // Runs after every test of the fixture, so each one also checks for leaks: once the context is
  // freed, the allocator must have no block outstanding.
  void TearDown() override {
    if (ctx == nullptr)
      return;
    // The records and the argument text live in the fixture's vectors, not in the allocator's
    // blocks, so they are detached before the context is freed. The vectors themselves are
    // released later with the fixture.
    ctx->doc.styles = nullptr;
    ctx->doc.styleCapacity = 0;
    ctx->text->cmd.cmdArgs = nullptr;
    xyw::host::reader().freeContext(ctx);
    EXPECT_EQ(allocator.liveBlocks(), 0u);
  }

  // Calls the handler with the item the command reader would give it: the
  // argument text, and the records its row lets it write.
  int call(CommandHandler handler, const std::string &args) {
    // The text is copied into a member, so it outlives the call and a handler that has to be
    // called again still finds it. The pointer is set anew each time because refilling the vector
    // may move its storage.
    argsText.assign(args.begin(), args.end());
    argsText.push_back('\0');
    ctx->text->cmd.cmdArgs = argsText.data();
    // The length leaves out the terminating NUL. Empty arguments thus give length 0 with a valid
    // pointer to the NUL, not a null pointer.
    ctx->text->cmd.cmdArgsLength = static_cast<std::uint32_t>(args.size());
    return handler(*ctx, currentItem(*ctx, rowOf(handler)));
  }

  // Searches the table in order and returns the first row with this handler, so if several rows
  // shared one, the first would decide which records the item may write.
  static const CommandRow &rowOf(CommandHandler handler) {
    for (const CommandRow &row : commandRows())
      if (row.handler == handler)
        return row;
    // ADD_FAILURE marks the test failed without leaving the function, which still has to return a
    // reference to some row; skipRow provides one.
    ADD_FAILURE() << "a handler of no row";
    return skipRow();
  }

  // The document's formatting as bytes, to see that nothing changed.
  std::string documentState() const {
    // Picks single members of the page group instead of the whole of it, because the note formats
    // and their index lie in that group too and are meant to change in the note format tests. The
    // style index is left out as well. The result is raw bytes, useful for comparing two moments
    // of one context and for nothing else.
    std::string s;
    auto add = [&s](const void *p, std::size_t n) { s.append(static_cast<const char *>(p), n); };
    add(&ctx->text->format.page.pageBreakPending, sizeof ctx->text->format.page.pageBreakPending);
    add(&ctx->text->format.page.pageNumberFormat, sizeof ctx->text->format.page.pageNumberFormat);
    add(&ctx->text->format.page.layout, sizeof ctx->text->format.page.layout);
    add(&ctx->text->format.para, sizeof ctx->text->format.para);
    add(&ctx->text->format.chars, sizeof ctx->text->format.chars);
    return s;
  }

  // The index is not checked; the tests use 0 to 2. The copy is a snapshot, unaffected by later
  // writes to the format.
  std::string noteFormatState(std::uint32_t index) const {
    const NoteFormat &f = ctx->text->format.page.noteFormats[index];
    return std::string(reinterpret_cast<const char *>(&f), sizeof f);
  }

  // Reads the fixture's own vector, which is the same storage that ctx->doc.styles points to, so
  // writes made by a handler through the context show up here.
  std::string styleState(std::size_t index) const {
    return std::string(reinterpret_cast<const char *>(&styles[index]), sizeof(StyleRecord));
  }

  host::Allocator allocator;
  host::FontTable fonts;
  // A default member initializer cannot use plain parentheses, and braces around the number would
  // make a vector of one element with that value, hence the spelled-out form.
  std::vector<std::uint8_t> output = std::vector<std::uint8_t>(XYW_MIN_OUTPUT_BUFFER);
  std::uint8_t *outputBefore = nullptr;
  std::vector<StyleRecord> styles;
  std::vector<char> argsText;
  // A plain pointer that the fixture must release itself, in TearDown. It stays null when SetUp
  // fails before or at the allocation.
  ReaderContext *ctx = nullptr;
};

// One row of the style table: the handler is run once on args, then check looks at the record that
// was being defined. The name becomes the last part of the test's name.
struct StyleCase {
  const char *name;
  CommandHandler handler;
  const char *args;
  std::function<void(const StyleRecord &)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StyleCase. Without it, a failure would show the parameter as raw bytes.
void PrintTo(const StyleCase &c, std::ostream *os) { *os << c.name; }

// Takes the parameter interface alone, not TestWithParam, since that class derives from
// ::testing::Test as Definition does and the base would then be there twice.
class StylePath : public Definition, public ::testing::WithParamInterface<StyleCase> {};

// Record 2 is defined so that it has a neighbour on either side, and a handler that writes at a
// wrong index is likely to hit one of them. The checks common to all handlers come first, then the
// case's own.
TEST_P(StylePath, WritesOnlyTheRecordBeingDefined) {
  const StyleCase &c = GetParam();
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->text->format.currentStyle = 2;
  const std::string before = documentState();
  // One snapshot serves for both neighbours, because records 1 and 3 start out equally zeroed.
  const std::string otherStyle = styleState(1);
  ASSERT_EQ(call(c.handler, c.args), kDone);
  EXPECT_EQ(documentState(), before) << "the document's formatting changed";
  // Compares the write position, not the buffer's contents: a token would have moved it forward.
  EXPECT_EQ(ctx->out, outputBefore) << "a token was written";
  EXPECT_EQ(styleState(1), otherStyle);
  EXPECT_EQ(styleState(3), otherStyle);
  c.check(styles[2]);
}

INSTANTIATE_TEST_SUITE_P(Handlers, StylePath,
                         ::testing::Values(StyleCase{"MD", handleMD, "UL",
                                                     [](const StyleRecord &s) {
                                                       // MD leaves three traces: the name as given, a
                                                       // pointer to the mode found under that name, and the
                                                       // flag that it is still to be applied.
                                                       EXPECT_STREQ(s.modeName, "UL");
                                                       ASSERT_NE(s.currentMode, nullptr);
                                                       EXPECT_STREQ(s.currentMode->name, "UL");
                                                       EXPECT_EQ(s.modePending, 1u);
                                                     }},
                                           StyleCase{"MDUnknownNameRecordsNoMode", handleMD, "ul",
                                                     [](const StyleRecord &s) {
                                                       // Lower case "ul" finds no mode where "UL" does, so
                                                       // the lookup depends on case. The handler still
                                                       // succeeds and keeps the name, but with no mode
                                                       // there is nothing pending.
                                                       EXPECT_STREQ(s.modeName, "ul");
                                                       EXPECT_EQ(s.currentMode, nullptr);
                                                       EXPECT_EQ(s.modePending, 0u);
                                                     }},
                                           StyleCase{"UF", handleUF, "Arial",
                                                     [](const StyleRecord &s) {
                                                       // The number comes from the fixture's font table by
                                                       // name. The size stays at the record's initial 0,
                                                       // which shows that UF does not bring in the
                                                       // document's size.
                                                       EXPECT_EQ(s.font.fontNumber, 5u);
                                                       EXPECT_EQ(s.font.fontPending, 1u);
                                                       EXPECT_EQ(s.font.fontSize, 0);
                                                     }},
                                           StyleCase{"SZ", handleSZ, "12PT",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.font.fontSize, 12);
                                                       // Size and font number share this one flag, so
                                                       // either UF or SZ alone marks the font as pending.
                                                       EXPECT_EQ(s.font.fontPending, 1u);
                                                     }},
                                           StyleCase{"FG", handleFG, "255,0,0",
                                                     [](const StyleRecord &s) {
                                                       // Red is the lowest byte of the colour value:
                                                       // 255,0,0 gives 0x0000FF. Foreground and background
                                                       // have separate flags, and setting one must leave
                                                       // the other clear.
                                                       EXPECT_EQ(s.colors.fgColor, 0xFFu);
                                                       EXPECT_EQ(s.colors.fgColorPending, 1u);
                                                       EXPECT_EQ(s.colors.bgColorPending, 0u);
                                                     }},
                                           StyleCase{"BG", handleBG, "0,0,255",
                                                     [](const StyleRecord &s) {
                                                       // Blue is the third byte, so 0,0,255 gives 0xFF0000.
                                                       // Swapped red and blue would show up here and in the
                                                       // FG case.
                                                       EXPECT_EQ(s.colors.bgColor, 0xFF0000u);
                                                       EXPECT_EQ(s.colors.bgColorPending, 1u);
                                                       EXPECT_EQ(s.colors.fgColorPending, 0u);
                                                     }},
                                           StyleCase{"LM", handleLM, "1IN",
                                                     [](const StyleRecord &s) {
                                                       // Lengths are stored at 1440 units to the inch, so
                                                       // 1IN becomes 1440.0.
                                                       EXPECT_EQ(s.page.leftMargin, 1440.0);
                                                       EXPECT_EQ(s.page.pageLayoutPending, 1u);
                                                     }},
                                           StyleCase{"OF", handleOF, "0.5IN,0.75IN",
                                                     [](const StyleRecord &s) {
                                                       // Left comes first, then right: 0.5 × 1440 = 720 and
                                                       // 0.75 × 1440 = 1080. Different values make a swap
                                                       // visible.
                                                       EXPECT_EQ(s.page.leftOffset, 720.0);
                                                       EXPECT_EQ(s.page.rightOffset, 1080.0);
                                                       EXPECT_EQ(s.page.pageLayoutPending, 1u);
                                                     }},
                                           // The document's page width and offsets,
                                           // where the style sets none.
                                           StyleCase{"RM", handleRM, "6IN",
                                                     [](const StyleRecord &s) {
                                                       // The argument is not stored as it stands: 6IN would
                                                       // be 8640 units. The expected 720 is worked out from
                                                       // the page, and the record's own width is still 0
                                                       // here, so taking that zero as a real width would
                                                       // give a wrong margin.
                                                       EXPECT_EQ(s.page.rightMargin, 720.0);
                                                       EXPECT_EQ(s.page.pageLayoutPending, 1u);
                                                     }},
                                           StyleCase{"IP", handleIP, "0.5IN,1IN,2IN",
                                                     [](const StyleRecord &s) {
                                                       // The order is first line, left, right, at 1440
                                                       // units to the inch.
                                                       EXPECT_EQ(s.para.firstLineIndent, 720.0);
                                                       EXPECT_EQ(s.para.leftIndent, 1440.0);
                                                       EXPECT_EQ(s.para.rightIndent, 2880.0);
                                                       EXPECT_EQ(s.para.paraIndentPending, 1u);
                                                     }},
                                           StyleCase{"JU", handleJU, "",
                                                     [](const StyleRecord &s) {
                                                       // The alignment codes seen in these tests are 0 for
                                                       // NJ, 1 for FR, 2 for FC and 3 for JU. Alignment has
                                                       // no flag of its own here and is marked through the
                                                       // indent's.
                                                       EXPECT_EQ(s.para.alignment, 3);
                                                       EXPECT_EQ(s.para.paraIndentPending, 1u);
                                                     }},
                                           StyleCase{"FR", handleFR, "",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.para.alignment, 1);
                                                     }},
                                           StyleCase{"NJ", handleNJ, "",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.para.alignment, 0);
                                                       // A zeroed record already has alignment 0, so this
                                                       // flag is what shows that NJ wrote to it.
                                                       EXPECT_EQ(s.para.paraIndentPending, 1u);
                                                     }},
                                           StyleCase{"LL", handleLL, "12PT,2LI",
                                                     [](const StyleRecord &s) {
                                                       // The two arguments go to different fields in
                                                       // different units: 12PT is 12 × 20 = 240 units of
                                                       // length, while 2LI is kept as a plain count of
                                                       // lines, 2.0. Each field has its own flag.
                                                       EXPECT_EQ(s.para.paraSpacing, 240.0);
                                                       EXPECT_EQ(s.para.lineSpacing, 2.0);
                                                       EXPECT_EQ(s.para.paraSpacingPending, 1u);
                                                       EXPECT_EQ(s.para.lineSpacingPending, 1u);
                                                     }},
                                           StyleCase{"LS", handleLS, "1.5LI",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.para.lineSpacing, 1.5);
                                                       EXPECT_EQ(s.para.lineSpacingPending, 1u);
                                                     }},
                                           StyleCase{"AL", handleAL, "1",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.para.autoLeading, 1u);
                                                       // Automatic leading is marked through the line
                                                       // spacing flag, as extra leading is in the EL case.
                                                       EXPECT_EQ(s.para.lineSpacingPending, 1u);
                                                     }},
                                           StyleCase{"EL", handleEL, "0.5LI",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.para.extraLeading, 0.5);
                                                       EXPECT_EQ(s.para.lineSpacingPending, 1u);
                                                     }},
                                           StyleCase{"TS", handleTS, "1IN,2INR",
                                                     [](const StyleRecord &s) {
                                                       // A letter after the unit selects the type of the
                                                       // stop: none gives 0, R gives 1, and D, used in the
                                                       // note format cases, gives 3. So 2INR is a stop of
                                                       // type 1 at 2 × 1440 = 2880.
                                                       EXPECT_EQ(s.para.tabCount, 2);
                                                       EXPECT_EQ(s.para.tabTypes[0], 0);
                                                       EXPECT_EQ(s.para.tabPositions[0], 1440.0);
                                                       EXPECT_EQ(s.para.tabTypes[1], 1);
                                                       EXPECT_EQ(s.para.tabPositions[1], 2880.0);
                                                       EXPECT_EQ(s.para.tabStopsPending, 1u);
                                                     }},
                                           StyleCase{"PW", handlePW, "14IN",
                                                     [](const StyleRecord &s) {
                                                       // 14 × 1440 = 20160.
                                                       EXPECT_EQ(s.page.pageWidth, 20160.0);
                                                       EXPECT_EQ(s.page.pageLayoutPending, 1u);
                                                     }},
                                           StyleCase{"PL", handlePL, "10IN",
                                                     [](const StyleRecord &s) {
                                                       EXPECT_EQ(s.page.pageLength, 14400.0);
                                                     }},
                                           StyleCase{"FD", handleFD, "10IN",
                                                     [](const StyleRecord &s) {
                                                       // FD sets the same field as PL, and the same
                                                       // argument gives the same length: 10 × 1440 = 14400.
                                                       EXPECT_EQ(s.page.pageLength, 14400.0);
                                                     }},
                                           StyleCase{"TP", handleTP, "1IN,2IN",
                                                     [](const StyleRecord &s) {
                                                       // Of the two arguments the second ends up as the
                                                       // margin: 2 × 1440 = 2880, not the 1440 of the
                                                       // first.
                                                       EXPECT_EQ(s.page.topMargin, 2880.0);
                                                     }},
                                           StyleCase{"BT", handleBT, "1IN,2IN,3IN",
                                                     [](const StyleRecord &s) {
                                                       // The last of three arguments gives 3 × 1440 = 4320.
                                                       EXPECT_EQ(s.page.bottomMargin, 4320.0);
                                                       EXPECT_EQ(s.page.pageLayoutPending, 1u);
                                                     }}),
                         [](const ::testing::TestParamInfo<StyleCase> &info) {
                           // GoogleTest accepts letters, digits and underscores here and needs the
                           // names to be unique within the suite, so a new case must keep to both.
                           return std::string(info.param.name);
                         });

// Handlers change single fields of a record and do not reset it. The second LM replaces 1440 by
// 2880, and the size set between the two LM calls survives.
TEST_F(Definition, StyleRedefinitionKeepsWhatTheBodyDoesNotReplace) {
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->text->format.currentStyle = 1;
  ASSERT_EQ(call(handleLM, "1IN"), kDone);
  ASSERT_EQ(call(handleSZ, "12PT"), kDone);
  ASSERT_EQ(call(handleLM, "2IN"), kDone);
  EXPECT_EQ(styles[1].page.leftMargin, 2880.0);
  EXPECT_EQ(styles[1].font.fontSize, 12);
}

// NJ changes a record when that record has no indent pending, as the table's NJ case shows, and
// leaves it alone when one is. Here FC has set the flag, so the alignment stays at FC's 2.
TEST_F(Definition, NoJustifyInAStyleWithAPendingIndentDoesNothing) {
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->text->format.currentStyle = 2;
  // With the document's flag clear and the record's set, the test tells which one NJ consults:
  // going by the document's, it would act.
  ctx->text->format.para.paraIndentPending = 0;
  ASSERT_EQ(call(handleFC, ""), kDone);
  const std::string before = documentState();
  const std::string record = styleState(2);
  ASSERT_EQ(call(handleNJ, ""), kDone);
  EXPECT_EQ(documentState(), before);
  EXPECT_EQ(styleState(2), record);
  EXPECT_EQ(styles[2].para.alignment, 2);
}

// LS looks at the document's automatic leading even while a style is being defined. With that on,
// it reports success but writes nothing, although the record's own autoLeading is 0.
TEST_F(Definition, LineSpacingInAStyleFollowsTheDocumentsAutoLeading) {
  ctx->text->format.para.autoLeading = 1;
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->text->format.currentStyle = 2;
  const std::string record = styleState(2);
  ASSERT_EQ(call(handleLS, "2LI"), kDone);
  EXPECT_EQ(styleState(2), record);
}

// The first argument list starts with a valid stop and fails at the second, which has a letter but
// no unit, so TS has already begun its work when it fails. Of the record, the pending flags are
// checked, not whether positions were partly stored.
TEST_F(Definition, FailingHandlerInAStyleLeavesTheDocumentAlone) {
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->text->format.currentStyle = 2;
  const std::string before = documentState();
  EXPECT_EQ(call(handleTS, "1IN,2R"), kFailed);
  EXPECT_EQ(call(handlePW, "1XX"), kFailed);
  EXPECT_EQ(call(handleSZ, "1XX"), kFailed);
  EXPECT_EQ(documentState(), before) << "tabParsing must be cleared on failure too";
  EXPECT_EQ(styles[2].para.tabStopsPending, 0u);
  EXPECT_EQ(styles[2].page.pageLayoutPending, 0u);
  EXPECT_EQ(styles[2].font.fontPending, 0u);
}

// Setting eleven stops first, one more than the ten defaults, makes the reset prove that it also
// clears what lay beyond them.
TEST_F(Definition, TabResetInAStyleGivesTheRecordTheDefaultStops) {
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->text->format.currentStyle = 2;
  ASSERT_EQ(call(handleTS, "1IN,2IN,3IN,4IN,5IN,6IN,7IN,8IN,9IN,10IN,11IN"), kDone);
  const std::string before = documentState();
  ASSERT_EQ(call(handleTR, ""), kDone);
  EXPECT_EQ(documentState(), before);
  const ParaGroup &p = styles[2].para;
  EXPECT_EQ(p.tabStopsPending, 1u);
  ASSERT_EQ(p.tabCount, 10);
  // Goes on past tabCount to the end of the array. The defaults run 720, 2160 and so on up to 720
  // + 1440 × 9 = 13680; slot 10 held 11IN, or 15840, and must be back to 0.
  for (int i = 0; i < kMaxTabs; ++i) {
    EXPECT_EQ(p.tabTypes[i], 0) << i;
    EXPECT_EQ(p.tabPositions[i], i < 10 ? 720.0 + 1440.0 * i : 0.0) << i;
  }
}

// With both definition flags set, the outline path takes precedence over the style path: the 1440
// that 1IN would give reaches neither the document nor the record.
TEST_F(Definition, OutlineDefinitionTakesTheOutlinePathOfLeftMargin) {
  ctx->text->cmd.inStyleDefinition = 1;
  ctx->doc.outlineDefinition = 1;
  ctx->text->format.currentStyle = 2;
  // The outline path captures the text after the command; this window
  // ends before any, so LM passes on its wait for the next window.
  setWindow(*ctx->text, ctx->text->in, 0);
  // A wait is not a failure: the handler asks to be called again for the same command once more
  // text is there.
  EXPECT_EQ(call(handleLM, "1IN"), kNeedInput);
  const std::uint8_t next[2] = {0xAF, 0xAE};
  setWindow(*ctx->text, next, 2);
  // Marks the next call as a continuation of the one that waited. The test sets it by hand because
  // no command reader runs here.
  ctx->text->cmd.handlerResume = 1;
  EXPECT_EQ(call(handleLM, "1IN"), kDone);
  EXPECT_EQ(ctx->text->format.page.layout.leftMargin, 0.0);
  EXPECT_EQ(styles[2].page.leftMargin, 0.0);
  EXPECT_EQ(styles[2].page.pageLayoutPending, 0u);
  // The unit is checked before the path is taken.
  ctx->text->cmd.handlerResume = 0;
  // With the resume mark cleared this is a fresh call, so the argument is examined again and its
  // unknown unit fails.
  EXPECT_EQ(call(handleLM, "1XX"), kFailed);
}

// The counterpart of StyleCase for note formats; check receives the format at index 1 after the
// handler has run.
struct NoteCase {
  const char *name;
  CommandHandler handler;
  const char *args;
  std::function<void(const NoteFormat &)> check;
};

void PrintTo(const NoteCase &c, std::ostream *os) { *os << c.name; }

// Combines the fixture with the parameter interface in the same way as StylePath, for the same
// reason.
class NoteFormatPath : public Definition, public ::testing::WithParamInterface<NoteCase> {};

// Index 1 again leaves a neighbour on either side. Unlike the style records, the note formats are
// not zeroed by the fixture, so each neighbour is compared with a snapshot of its own.
TEST_P(NoteFormatPath, WritesOnlyTheFormatBeingDefined) {
  const NoteCase &c = GetParam();
  ctx->text->cmd.inNoteFormat = 1;
  ctx->text->format.page.noteFormatIndex = 1;
  const std::string before = documentState();
  const std::string first = noteFormatState(0);
  const std::string last = noteFormatState(2);
  ASSERT_EQ(call(c.handler, c.args), kDone);
  EXPECT_EQ(documentState(), before) << "the document's formatting changed";
  EXPECT_EQ(ctx->out, outputBefore);
  EXPECT_EQ(noteFormatState(0), first);
  EXPECT_EQ(noteFormatState(2), last);
  c.check(ctx->text->format.page.noteFormats[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, NoteFormatPath,
    ::testing::Values(NoteCase{"UF", handleUF, "Arial",
                               [](const NoteFormat &f) {
                                 EXPECT_EQ(f.font.fontNumber, 5u);
                                 // The format has its own font group and flag, separate from the
                                 // document's, which the byte comparison shows to be untouched.
                                 EXPECT_EQ(f.font.fontPending, 1u);
                               }},
                      NoteCase{"SZ", handleSZ, "8PT",
                               [](const NoteFormat &f) {
                                 EXPECT_EQ(f.font.fontSize, 8);
                                 EXPECT_EQ(f.font.fontPending, 1u);
                               }},
                      NoteCase{"IP", handleIP, "0.5IN,1IN",
                               [](const NoteFormat &f) {
                                 // IP also accepts two values; they fill the first line and the
                                 // left indent in that order.
                                 EXPECT_EQ(f.para.firstLineIndent, 720.0);
                                 EXPECT_EQ(f.para.leftIndent, 1440.0);
                                 EXPECT_EQ(f.para.paraIndentPending, 1u);
                               }},
                      NoteCase{"FC", handleFC, "",
                               [](const NoteFormat &f) {
                                 EXPECT_EQ(f.para.alignment, 2);
                                 EXPECT_EQ(f.para.paraIndentPending, 1u);
                               }},
                      NoteCase{"LL", handleLL, "12PT,2LI",
                               [](const NoteFormat &f) {
                                 // The same conversion as in a style: 12 × 20 = 240 units for the
                                 // paragraph, 2.0 lines for the spacing.
                                 EXPECT_EQ(f.para.paraSpacing, 240.0);
                                 EXPECT_EQ(f.para.lineSpacing, 2.0);
                               }},
                      NoteCase{"LS", handleLS, "2LI",
                               [](const NoteFormat &f) {
                                 EXPECT_EQ(f.para.lineSpacing, 2.0);
                                 EXPECT_EQ(f.para.lineSpacingPending, 1u);
                               }},
                      NoteCase{"AL", handleAL, "1",
                               [](const NoteFormat &f) { EXPECT_EQ(f.para.autoLeading, 1u); }},
                      NoteCase{"EL", handleEL, "1LI",
                               [](const NoteFormat &f) { EXPECT_EQ(f.para.extraLeading, 1.0); }},
                      NoteCase{"TS", handleTS, "1IN,2IND",
                               [](const NoteFormat &f) {
                                 EXPECT_EQ(f.para.tabCount, 2);
                                 EXPECT_EQ(f.para.tabTypes[1], 3);
                                 EXPECT_EQ(f.para.tabPositions[1], 2880.0);
                                 // The slot just past the two stops must read 0, so nothing may be
                                 // left there from the format's earlier stops.
                                 EXPECT_EQ(f.para.tabPositions[2], 0.0);
                                 EXPECT_EQ(f.para.tabStopsPending, 1u);
                               }}),
    [](const ::testing::TestParamInfo<NoteCase> &info) { return std::string(info.param.name); });

// The note format has the same rule for NJ as a style: its own pending indent, set by FR here,
// holds NJ back even with the document's flag clear.
TEST_F(Definition, NoteFormatNoJustifyWithAPendingIndentDoesNothing) {
  ctx->text->cmd.inNoteFormat = 1;
  ctx->text->format.page.noteFormatIndex = 1;
  ctx->text->format.para.paraIndentPending = 0;
  ASSERT_EQ(call(handleFR, ""), kDone);
  const std::string before = documentState();
  ASSERT_EQ(call(handleNJ, ""), kDone);
  EXPECT_EQ(documentState(), before);
  EXPECT_EQ(ctx->text->format.page.noteFormats[1].para.alignment, 1);
}

// The inverse of the table above: these handlers have no such path, so an open note format does
// not divert them. The document takes the values and all three formats must stay byte for byte the
// same.
TEST_F(Definition, CommandsWithoutANoteFormatPathChangeTheDocument) {
  ctx->text->cmd.inNoteFormat = 1;
  ctx->text->format.page.noteFormatIndex = 1;
  // The flags are cleared and the tab count is set to 1 beforehand, so that the values expected
  // below can be put down to the handlers and not to the defaults.
  ctx->text->format.page.layout.pageLayoutPending = 0;
  ctx->text->format.para.tabStopsPending = 0;
  ctx->text->format.para.tabCount = 1;
  const std::string formats = noteFormatState(0) + noteFormatState(1) + noteFormatState(2);

  ASSERT_EQ(call(handleLM, "1IN"), kDone);
  ASSERT_EQ(call(handleOF, "0.5IN,0.75IN"), kDone);
  ASSERT_EQ(call(handlePW, "14IN"), kDone);
  EXPECT_EQ(ctx->text->format.page.layout.leftMargin, 1440.0);
  EXPECT_EQ(ctx->text->format.page.layout.leftOffset, 720.0);
  EXPECT_EQ(ctx->text->format.page.layout.rightOffset, 1080.0);
  EXPECT_EQ(ctx->text->format.page.layout.pageWidth, 20160.0);
  EXPECT_EQ(ctx->text->format.page.layout.pageLayoutPending, 1u);

  ASSERT_EQ(call(handleFG, "255,0,0"), kDone);
  ASSERT_EQ(call(handleBG, "0,255,0"), kDone);
  EXPECT_EQ(ctx->text->format.chars.colors.fgColor, 0xFFu);
  // Green is the middle byte: 0,255,0 gives 0x00FF00.
  EXPECT_EQ(ctx->text->format.chars.colors.bgColor, 0xFF00u);
  EXPECT_EQ(ctx->text->format.chars.colors.fgColorPending, 1u);
  EXPECT_EQ(ctx->text->format.chars.colors.bgColorPending, 1u);

  ASSERT_EQ(call(handleTR, ""), kDone);
  // Ten default stops replace the single one set up above.
  EXPECT_EQ(ctx->text->format.para.tabCount, 10);
  EXPECT_EQ(ctx->text->format.para.tabStopsPending, 1u);

  ASSERT_EQ(call(handleMD, "BO"), kDone);
  EXPECT_EQ(ctx->text->format.chars.boldOn, 1u);
  // The token is expected right where output stood at the start, which also means that none of the
  // commands before MD wrote anything.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(outputBefore), 5),
            xyw::test::attribute(0x8001));

  EXPECT_EQ(noteFormatState(0) + noteFormatState(1) + noteFormatState(2), formats);
}

// The break may not be marked before the handler has seen a following byte. At the end of a window
// it asks for more and leaves the flag clear, so the resumed call is the one that sets it.
TEST_F(Definition, PageBreakWaitsForTheNextWindowAtItsEnd) {
  const std::uint8_t close[1] = {0xAF};
  // The pointer is valid but the length is 0, so the handler has to go by the window's end and not
  // read the byte that happens to be there.
  setWindow(*ctx->text, close, 0);
  EXPECT_EQ(call(handlePB, ""), kNeedInput);
  EXPECT_EQ(ctx->text->format.page.pageBreakPending, 0u);
  setWindow(*ctx->text, close, 1);
  ctx->text->cmd.handlerResume = 1;
  // PG finishes the wait that PB began, so what a resumed call needs must come from the context
  // and not depend on which of the two handlers started.
  EXPECT_EQ(call(handlePG, ""), kDone);
  EXPECT_EQ(ctx->text->format.page.pageBreakPending, 1u);
  EXPECT_EQ(ctx->text->in, close) << "the closing byte is left to the reader";
}

} // namespace
