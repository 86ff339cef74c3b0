/*
 * Keeps a running record of formatting by applying one token at a time: each token overwrites just
 * the fields it carries, and the rest stay in force. The return value tells the caller whether the
 * token was used up here or is still to be handled.
 */
#include "formatting.h"

namespace xyw::revenge::detail {

namespace tk = host::token;

std::string fontNameOf(const std::vector<std::string> &fontNames, std::uint32_t index) {
  return index < fontNames.size() ? fontNames[index] : std::string();
}

bool applyFormatting(Formatting &format, const host::Token &token,
                     const std::vector<std::string> &fontNames) {
  ParagraphFormat &p = format.paragraph;
  CharacterFormat &c = format.characters;
  if (token.is<tk::ParaIndent>()) {
    const auto &t = token.as<tk::ParaIndent>();
    p.left = t.left;
    p.right = t.right;
    p.firstLine = t.firstLine;
    p.alignment = t.alignment;
  } else if (token.is<tk::ParaSpacing>()) {
    p.spacing = token.as<tk::ParaSpacing>().spacing;
  } else if (token.is<tk::LineSpacing>()) {
    p.lineCode = token.as<tk::LineSpacing>().code;
  } else if (token.is<tk::TabStops>()) {
    p.tabs = token.as<tk::TabStops>().stops;
  } else if (token.is<tk::Attribute>()) {
    const auto &a = token.as<tk::Attribute>();
    // Each attribute token switches a single property, so bold stays on while italic goes on and
    // off.
    switch (a.bit()) {
    case 1:
      c.bold = a.on();
      break;
    case 2:
      c.italic = a.on();
      break;
    case 4:
      c.underline = a.on();
      break;
    case 8:
      c.doubleUnderline = a.on();
      break;
    default:
      return false; // the note mark is the mapper's
    }
  } else if (token.is<tk::Font>()) {
    const auto &f = token.as<tk::Font>();
    // A token with neither a size nor a font changes nothing. One that names a font also sets its
    // size, even to 0, which means not set.
    if (f.size > 0 || f.index != kNoFont)
      c.size = f.size;
    if (f.index != kNoFont) {
      // The special fonts' characters are decoded to Unicode and shown in
      // the text font in force.
      format.encoding = host::encodingForFont(fontNameOf(fontNames, f.index));
      // A font with another encoding changes how the following bytes are decoded but leaves c.font
      // at the last text font.
      if (format.encoding == host::Encoding::Windows1252)
        c.font = f.index;
    }
  } else if (token.is<tk::Color>()) {
    // The mask drops the top byte, so 0x01FF0000 is kept as 0xFF0000.
    const auto &col = token.as<tk::Color>();
    (col.which == 0 ? c.color : c.background) = col.value & 0xFFFFFFu;
  } else if (token.is<tk::PageLayout>()) {
    format.layout = token.as<tk::PageLayout>();
  } else {
    return false;
  }
  return true;
}

} // namespace xyw::revenge::detail
