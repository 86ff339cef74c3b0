// FN marks and the note entries they record; FM and the note format it
// points the following items at.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "commands/command_table.h"
#include "commands/handlers.h"
#include "commands/targets.h"
#include "core/context.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

std::string withoutDefaults(const Outcome &r) { return afterDefaults(r.tokens); }

TEST(NoteMarks, OneNoteGivesItsMarkAndItsSectionEntry) {
  const Outcome r = readDoc(doc("See{FN1three word note} here"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(withoutDefaults(r), text("See") + noteMark(1) + text(" here") + sectionStart() +
                                    sectionNote(1, text("three word note")));
  EXPECT_EQ(r.leaks, 0u);
}

TEST(NoteMarks, MarksCountUpAndTheTwelfthIsTwelve) {
  std::string document;
  std::string main;
  std::string section = sectionStart();
  for (int n = 1; n <= 12; ++n) {
    document += "{FN1note " + std::to_string(n) + "}.";
    main += noteMark(n) + text(".");
    section += sectionNote(n, text("note " + std::to_string(n)));
  }
  const Outcome r = readDoc(doc(document));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(withoutDefaults(r), main + section);
}

TEST(NoteMarks, TheFirstByteChoosesTheFormatAndIsNeverText) {
  // A letter chooses format 0 and is lost like a digit.
  for (const char *first : {"1", "2", "3", "x", "0", "9"}) {
    SCOPED_TRACE(first);
    const Outcome r = readDoc(doc(std::string("{FN") + first + "body}"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(withoutDefaults(r), noteMark(1) + sectionStart() + sectionNote(1, text("body")));
  }
}

TEST(NoteMarks, NestedCommandsStayInTheNotesText) {
  const Outcome r = readDoc(doc("a{FN1x{DA}y{DAm/d/yy}z}b"));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(withoutDefaults(r),
            text("a") + noteMark(1) + text("b") + sectionStart() +
                sectionNote(1, text("x") + fieldReference(XYW_REFERENCE_DATE, 4) + text("y") +
                                   fieldReference(XYW_REFERENCE_DATE, 9) + text("z")));
}

TEST(NoteMarks, AZeroByteInsideTheTextDoesNotCutTheNote) {
  // An extended character of set 0 ends in a zero byte; the note goes on.
  const std::string body = std::string("ab\xFE\x41") + '\0' + "cd";
  const Outcome r = readDoc(doc("{FN1" + body + "}"));
  ASSERT_TRUE(r.ok);
  const std::string tokens = withoutDefaults(r);
  const std::size_t section = tokens.find(sectionStart());
  ASSERT_NE(section, std::string::npos);
  const std::string joined = allText(tokens.substr(section));
  ASSERT_GE(joined.size(), 5u);
  EXPECT_EQ(joined.substr(0, 22), std::string(20, '-') + "1.");
  EXPECT_EQ(joined.substr(22, 2), "ab");
  EXPECT_EQ(joined.substr(joined.size() - 2), "cd");
}

TEST(NoteMarks, EmptyAndOneByteNotes) {
  // No text at all: no mark, no note. A digit alone: a mark and an entry
  // that the section gives a ParaEnd but no number.
  const Outcome empty = readDoc(doc("a{FN}b"));
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(withoutDefaults(empty), text("a") + text("b"));

  const Outcome single = readDoc(doc("a{FN2}b{FN1c}"));
  ASSERT_TRUE(single.ok);
  EXPECT_EQ(withoutDefaults(single), text("a") + noteMark(1) + text("b") + noteMark(2) +
                                         sectionStart() + paraEnd() + sectionNote(2, text("c")));
}

TEST(NoteMarks, NoteTextCutByTheBlockEndAtEveryByte) {
  const std::string command = "{FN1a{DA}bc}";
  for (std::size_t cut = 1; cut < command.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Dropped control bytes move the command to the block's end without
    // filling the output.
    const std::string filler(4096 - cut, '\x01');
    const Outcome r = readDoc(doc(filler + command + "z"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(withoutDefaults(r),
              noteMark(1) + text("z") + sectionStart() +
                  sectionNote(1, text("a") + fieldReference(XYW_REFERENCE_DATE, 4) + text("bc")));
  }
}

TEST(NoteMarks, NoteTextRunningIntoTheEndOfTheFileFails) {
  const Outcome r = readDoc(doc("a{FN1never closed"));
  EXPECT_FALSE(r.ok);
  EXPECT_GE(r.failedCall, 0);
  EXPECT_EQ(r.leaks, 0u);
}

// FM, driven directly: it chooses the record that routing then hands to
// paragraph and font handlers, and nothing else.
// The records an item of the command `mnemonic` would write now.
const xyw::CommandRow &rowNamed(std::string_view mnemonic) {
  for (const xyw::CommandRow &row : xyw::commandRows())
    if (row.mnemonic == mnemonic)
      return row;
  return xyw::skipRow();
}

xyw::Target targetOf(ReaderContext &ctx, const char *mnemonic) {
  return *xyw::resolveTarget(ctx, rowNamed(mnemonic));
}

int callFM(ReaderContext &ctx) { return xyw::handleFM(ctx, xyw::currentItem(ctx, rowNamed("FM"))); }

struct Context {
  std::unique_ptr<ReaderContext> ctx = fresh();
  static std::unique_ptr<ReaderContext> fresh() {
    auto c = std::make_unique<ReaderContext>();
    c->text = &c->main;
    xyw::bindOwnTarget(c->main);
    return c;
  }
  char args[8] = {};
  void setArgs(const char *value) {
    std::snprintf(args, sizeof args, "%s", value);
    ctx->text->cmd.cmdArgs = args;
    ctx->text->cmd.cmdArgsLength = static_cast<std::uint32_t>(std::strlen(args));
    ctx->text->cmd.cmdArgsCapacity = sizeof args;
    std::snprintf(ctx->text->cmd.cmdName, sizeof ctx->text->cmd.cmdName, "FM");
  }
};

TEST(NoteFormats, FmChoosesTheRecordThatRoutingReturns) {
  const struct {
    const char *args;
    std::uint32_t record;
  } cases[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"7", 0}, {"L", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args);
    Context t;
    t.ctx->text->format.page.noteFormatIndex = 1;
    t.setArgs(c.args);
    EXPECT_EQ(callFM(*t.ctx), 1);
    EXPECT_EQ(t.ctx->text->cmd.inNoteFormat, 1u);
    EXPECT_EQ(t.ctx->text->format.page.noteFormatIndex, c.record);
    EXPECT_EQ(t.ctx->text->cmd.cmdName[0], '\0');
    EXPECT_EQ(t.ctx->text->cmd.cmdArgsLength, 0u);
    const xyw::Target indents = targetOf(*t.ctx, "IP");
    EXPECT_EQ(indents.para, &t.ctx->text->format.page.noteFormats[c.record].para);
    EXPECT_EQ(targetOf(*t.ctx, "UF").font, &t.ctx->text->format.page.noteFormats[c.record].font);
    // Page and colours have no note format path, nor has TR.
    EXPECT_EQ(indents.page, &t.ctx->text->format.page.layout);
    EXPECT_EQ(targetOf(*t.ctx, "FG").colors, &t.ctx->text->format.chars.colors);
    EXPECT_EQ(targetOf(*t.ctx, "TR").para, &t.ctx->text->format.para);
  }
}

TEST(NoteFormats, FmInsideADefinitionAndWithoutArgumentChangesNothing) {
  Context t;
  t.setArgs("3");
  t.ctx->text->cmd.inNoteFormat = 1;
  t.ctx->text->format.page.noteFormatIndex = 1;
  EXPECT_EQ(callFM(*t.ctx), 1);
  EXPECT_EQ(t.ctx->text->format.page.noteFormatIndex, 1u);

  t.ctx->text->cmd.inNoteFormat = 0;
  t.setArgs("");
  EXPECT_EQ(callFM(*t.ctx), 1);
  EXPECT_EQ(t.ctx->text->cmd.inNoteFormat, 0u);
  EXPECT_EQ(t.ctx->text->format.page.noteFormatIndex, 1u);
}

TEST(NoteFormats, TheDefinitionEndsAtItsCommandsCloseWhereverTheWindowEnds) {
  // FM3 with items after it, cut by the end of the first block at every
  // byte: the items after the cut still belong to the definition, and the
  // text after the command is text again.
  const std::string command = "{FM3LS2,IP5,10}";
  for (std::size_t cut = 1; cut < command.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string filler(4096 - cut, '\x01');
    Session d(doc(filler + command + "after"));
    std::string tokens;
    const auto first = d.fill(&tokens);
    ASSERT_EQ(first.result, 1);
    ReaderContext &ctx = *d.context();
    // While the command is open past "FM3" its items go to record 2.
    if (cut > 4) {
      EXPECT_EQ(ctx.text->cmd.inNoteFormat, 1u);
      EXPECT_EQ(targetOf(ctx, "LS").para, &ctx.text->format.page.noteFormats[2].para);
    }
    const auto calls = d.fillToEnd(&tokens);
    ASSERT_EQ(calls.back().percent, 100u);
    EXPECT_EQ(ctx.text->cmd.inNoteFormat, 0u);
    EXPECT_EQ(ctx.text->format.page.noteFormatIndex, 2u);
    EXPECT_EQ(targetOf(ctx, "LS").para, &ctx.text->format.para);
    EXPECT_EQ(allText(afterDefaults(tokens)), "after");
  }
}

TEST(NoteFormats, AnFmItemInsideTheDefinitionKeepsTheRecord) {
  Session d(doc("{FM2FM3}x"));
  std::string tokens;
  d.fillToEnd(&tokens);
  EXPECT_EQ(d.context()->text->format.page.noteFormatIndex, 1u);
  EXPECT_EQ(d.context()->text->cmd.inNoteFormat, 0u);
}

// Line spacing through LS, once that handler reads its argument: FM3
// followed by LS2 changes note format 2 only.
bool lineSpacingIsBuilt() {
  const Outcome probe = readDoc(doc("{LS2}x"));
  return probe.ok && afterDefaults(probe.tokens) != text("x");
}

TEST(NoteFormats, Fm3WithLs2ChangesOnlyRecordTwo) {
  if (!lineSpacingIsBuilt())
    GTEST_SKIP() << "LS does not act yet";
  // The LineSpacing token that LS2 gives the document.
  const Outcome ls = readDoc(doc("{LS2}x"));
  const std::string lsTokens = afterDefaults(ls.tokens);
  std::string doubleSpacing;
  for (const xyw::host::Token &t : xyw::host::decodeTokens(lsTokens).tokens)
    if (t.is<xyw::host::token::LineSpacing>())
      doubleSpacing = xyw::host::encodeToken(t.value);
  ASSERT_FALSE(doubleSpacing.empty());

  const std::string command = "{FM3LS2}";
  for (std::size_t cut = 0; cut < command.size(); ++cut) {
    SCOPED_TRACE(cut);
    const std::string filler = cut == 0 ? std::string() : std::string(4096 - cut, '\x01');
    const Outcome r = readDoc(doc(filler + command + "a{FN3three}{FN1one}"));
    ASSERT_TRUE(r.ok);
    const std::string formatThree =
        paraIndent(0, 0, 0, 0) + paraSpacing(0) + doubleSpacing + defaultStops() + font(0, 10);
    // The document's own spacing is untouched: nothing is flushed before "a".
    EXPECT_EQ(withoutDefaults(r), text("a") + noteMark(1) + noteMark(2) + sectionStart() +
                                      sectionNote(1, text("three"), formatThree) +
                                      sectionNote(2, text("one")));
  }
}

} // namespace
