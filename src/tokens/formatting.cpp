/*
 * Keeps the formatting state and writes it out lazily: a change sets values and raises a pending
 * flag, and the flush before the next text writes the waiting tokens and lowers their flags.
 * Setting up a document fills in the defaults, registers the fonts with the host and ends with a
 * flush, so the output opens with the page, paragraph and font tokens. Groups go out in a fixed
 * order: page layout, paragraph, character.
 */
#include "tokens/formatting.h"

#include <cstring>

#include "platform/strings.h"
#include "tokens/writers.h"

namespace xyw {

namespace {

constexpr double kDefaultTabInches[10] = {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5};

// The LineSpacing code of the flush: exactly one line is single spacing.
std::uint8_t lineSpacingCode(double lines) {
  // 1.0 gives 0, 1.5 gives 1 and 1.6 gives 2; a value below one gives 1 as well.
  if (lines == 1.0)
    return 0;
  return lines <= 1.5 ? 1 : 2;
}

} // namespace

// The descriptor starts zeroed and only the face name is filled in, so every other field reaches
// the host as zero.
std::uint32_t registerFont(ReaderContext &ctx, const char *name) {
  std::uint8_t descriptor[XYW_FONT_DESCRIPTOR_SIZE] = {};
  platform::copyStringBounded(reinterpret_cast<char *>(descriptor + XYW_FONT_FACE_OFFSET), name,
                              static_cast<int>(XYW_FONT_FACE_SIZE));
  return ctx.fontCallback(ctx.fontCallbackData, 1, descriptor);
}

void setDefaultTabs(ParaGroup &tabs) {
  std::memset(tabs.tabTypes, 0, sizeof tabs.tabTypes);
  for (double &position : tabs.tabPositions)
    position = 0.0;
  // Inches become twips, 1440 to the inch: the first stop is 0.5 * 1440 = 720.
  for (int i = 0; i < 10; ++i)
    tabs.tabPositions[i] = kDefaultTabInches[i] * 1440.0;
  tabs.tabCount = 10;
}

void registerSpecialFonts(ReaderContext &ctx) {
  Text &t = *ctx.text;
  // The text's font keeps the host's number unchanged and is lowered by one when its token is
  // written; the three special fonts below are stored already lowered, ready for writeFont.
  t.format.chars.font.fontNumber = registerFont(ctx, "Courier New");
  ctx.doc.lineDrawFont = 0;
  ctx.doc.symbolFont = 0;
  ctx.doc.wingdingsFont = 0;
  // A host number of 0 stays 0, since the unsigned subtraction would wrap to 0xFFFFFFFF.
  const auto lessOne = [](std::uint32_t number) { return number == 0 ? 0 : number - 1; };
  ctx.doc.lineDrawFont = lessOne(registerFont(ctx, "MS LineDraw"));
  ctx.doc.symbolFont = lessOne(registerFont(ctx, "Symbol"));
  ctx.doc.wingdingsFont = lessOne(registerFont(ctx, "Wingdings"));
}

namespace {

// The three note formats start alike: the document's paragraph defaults
// and a font of their own.
void setNoteFormatDefaults(ReaderContext &ctx) {
  Text &t = *ctx.text;
  // Fields not set below, such as the indents, alignment and extra leading, rest on this clearing.
  std::memset(t.format.page.noteFormats, 0, sizeof t.format.page.noteFormats);
  NoteFormat &first = t.format.page.noteFormats[0];
  first.para.paraIndentPending = 1;
  first.para.paraSpacingPending = 1;
  first.para.lineSpacingPending = 1;
  first.para.lineSpacing = 1.0;
  setDefaultTabs(first.para);
  first.para.tabStopsPending = 0;
  first.font.fontNumber = registerFont(ctx, "Courier New");
  first.font.fontSize = 10;
  first.font.fontPending = 1;
  // Copied once the font is registered, so the host is asked a single time and the three formats
  // share its number.
  t.format.page.noteFormats[1] = first;
  t.format.page.noteFormats[2] = first;
}

} // namespace

// The order matters at the end: registerSpecialFonts supplies the font number that the closing
// flush writes, so it has to run before that flush.
void setDocumentDefaults(ReaderContext &ctx) {
  Text &t = *ctx.text;
  ctx.doc.defaultUnit = 1440.0;
  t.format.dateFormatCode = 4;

  PageSetting &layout = t.format.page.layout;
  // In twips, 12240 by 15840 is 8.5 by 11 inches.
  layout.pageWidth = 12240;
  layout.pageLength = 15840;
  layout.leftMargin = 0;
  layout.rightMargin = 0;
  layout.topMargin = 1440;
  layout.bottomMargin = 1152;
  // The side margins come from the offsets here: writePageLayout adds margin and offset, 0 + 1440,
  // so the token carries one inch on each side.
  layout.leftOffset = 1440;
  layout.rightOffset = 1440;
  t.format.page.pageBreakPending = 0;
  layout.pageLayoutPending = 1;

  setNoteFormatDefaults(ctx);

  ParaGroup &para = t.format.para;
  para.leftIndent = 0;
  para.rightIndent = 0;
  para.firstLineIndent = 0;
  para.alignment = 0;
  para.lineSpacing = 1.0;
  para.extraLeading = 0;
  para.paraSpacing = 0;
  para.autoLeading = 0;
  para.paraIndentPending = 1;
  para.lineSpacingPending = 1;
  para.paraSpacingPending = 1;
  setDefaultTabs(para);
  para.tabStopsPending = 1;

  registerSpecialFonts(ctx);

  CharGroup &chars = t.format.chars;
  chars.font.fontSize = 10;
  chars.font.fontPending = 1;
  // The colours are set without raising their flags, so these defaults alone cause no Color token.
  chars.colors.bgColor = 0xFFFFFF;
  chars.colors.fgColor = 0;
  chars.boldOn = 0;
  chars.italicOn = 0;
  chars.underlineOn = 0;
  chars.dnOn = 0;

  for (Counter &counter : ctx.doc.counters)
    counter = Counter{'1', 0, 1};
  ctx.doc.outlineDefinition = 0;

  flushPending(ctx);
}

void writePageLayout(ReaderContext &ctx) {
  Text &t = *ctx.text;
  const PageSetting &p = t.format.page.layout;
  const std::int32_t values[6] = {
      truncateToInt(p.pageWidth),
      truncateToInt(p.pageLength),
      truncateToInt(p.leftMargin + p.leftOffset),
      truncateToInt(p.topMargin),
      truncateToInt(p.rightMargin + p.rightOffset),
      truncateToInt(p.bottomMargin),
  };
  writePageLayoutValues(ctx, values);
  t.format.page.layout.pageLayoutPending = 0;
}

// Each flag is lowered only after its token is written, so a second call with no change between
// writes nothing. The note section calls this directly, with all four flags raised.
void flushParagraph(ReaderContext &ctx) {
  Text &t = *ctx.text;
  ParaGroup &para = t.format.para;
  if (para.paraIndentPending == 1) {
    writeParaIndent(ctx, para.leftIndent, para.rightIndent, para.firstLineIndent, para.alignment);
    para.paraIndentPending = 0;
  }
  if (para.paraSpacingPending == 1) {
    writeParaSpacing(ctx, para.paraSpacing);
    para.paraSpacingPending = 0;
  }
  if (para.lineSpacingPending == 1) {
    // Each such flush adds the extra leading again.
    para.lineSpacing = para.lineSpacing + para.extraLeading;
    // The code is taken from the sum: a spacing of 1.0 with an extra leading above zero is no
    // longer single.
    writeLineSpacing(ctx, lineSpacingCode(para.lineSpacing));
    para.lineSpacingPending = 0;
  }
  if (para.tabStopsPending == 1) {
    writeTabStops(ctx, para);
    para.tabStopsPending = 0;
  }
}

void flushCharacter(ReaderContext &ctx) {
  Text &t = *ctx.text;
  CharGroup &chars = t.format.chars;
  if (chars.font.fontPending == 1) {
    // Token indexes start one below the host's font numbers.
    writeFont(ctx, chars.font.fontNumber - 1, chars.font.fontSize);
    chars.font.fontPending = 0;
  }
  if (chars.colors.fgColorPending == 1) {
    // The second argument tells the colours apart: 0 for the foreground, 1 for the background.
    writeColor(ctx, 0, chars.colors.fgColor);
    chars.colors.fgColorPending = 0;
  }
  if (chars.colors.bgColorPending == 1) {
    writeColor(ctx, 1, chars.colors.bgColor);
    chars.colors.bgColorPending = 0;
  }
}

// A flag counts as up only at exactly 1. Another nonzero value passes the combined test in
// flushPending but writes nothing here and stays set.
void flushPendingGroups(ReaderContext &ctx) {
  Text &t = *ctx.text;
  const ParaGroup &para = t.format.para;
  const CharGroup &chars = t.format.chars;
  if (t.format.page.layout.pageLayoutPending == 1)
    writePageLayout(ctx);
  if (para.paraIndentPending == 1 || para.paraSpacingPending == 1 || para.lineSpacingPending == 1 ||
      para.tabStopsPending == 1)
    flushParagraph(ctx);
  if (chars.font.fontPending == 1 || chars.colors.fgColorPending == 1 ||
      chars.colors.bgColorPending == 1)
    flushCharacter(ctx);
}

} // namespace xyw
