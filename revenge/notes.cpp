#include "notes.h"

#include <string>

namespace xyw::revenge::detail {

namespace tk = host::token;
using host::Token;

namespace {

bool isAttribute(const Token &t, std::uint32_t code) {
  return t.is<tk::Attribute>() && t.as<tk::Attribute>().code == code;
}

bool textIs(const Token &t, const std::string &s) {
  return t.is<tk::Text>() && t.as<tk::Text>().bytes == s;
}

bool digits(const Token &t, std::uint32_t &number) {
  if (!t.is<tk::Text>())
    return false;
  const std::string &s = t.as<tk::Text>().bytes;
  if (s.empty() || s.size() > 9)
    return false;
  number = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}

// A numbered note opens at tokens[i]: ParaEnd, the five format tokens, Text
// digits, Text ".", ParaEnd.
bool noteAt(const TokenList &tokens, std::size_t i, std::uint32_t &number) {
  return i + 9 <= tokens.size() && tokens[i].is<tk::ParaEnd>() &&
         tokens[i + 1].is<tk::ParaIndent>() && tokens[i + 2].is<tk::ParaSpacing>() &&
         tokens[i + 3].is<tk::LineSpacing>() && tokens[i + 4].is<tk::TabStops>() &&
         tokens[i + 5].is<tk::Font>() && digits(tokens[i + 6], number) &&
         textIs(tokens[i + 7], ".") && tokens[i + 8].is<tk::ParaEnd>();
}

} // namespace

NoteLayout findNotes(const TokenList &tokens) {
  NoteLayout layout;
  layout.bodyEnd = tokens.size();
  const std::string rule(20, '-');
  bool marked = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token t = tokens[i];
    if (isAttribute(t, 0x8010)) {
      marked = true;
      continue;
    }
    if (!marked || i < 2 || !textIs(t, rule) || !tokens[i - 1].is<tk::ParaEnd>() ||
        !tokens[i - 2].is<tk::ParaEnd>())
      continue;
    // The first numbered note follows, after the ParaEnds of empty ones.
    std::size_t j = i + 1;
    std::uint32_t number = 0;
    while (j < tokens.size() && tokens[j].is<tk::ParaEnd>() && !noteAt(tokens, j, number))
      ++j;
    if (!noteAt(tokens, j, number))
      continue;
    layout.bodyEnd = i - 2;
    std::uint32_t last = 0;
    NoteText *open = nullptr;
    for (std::size_t k = j; k < tokens.size();) {
      if (noteAt(tokens, k, number) && number > last) {
        if (open != nullptr)
          open->end = k;
        open = &layout.notes[number];
        open->format = k + 1;
        open->body = k + 9;
        last = number;
        k += 9;
      } else {
        ++k;
      }
    }
    open->end = tokens.size();
    // Trailing ParaEnds (the openers of empty notes) end no paragraph of
    // the note's own.
    for (auto &[n, note] : layout.notes)
      while (note.end > note.body && tokens[note.end - 1].is<tk::ParaEnd>())
        --note.end;
    return layout;
  }
  return layout;
}

} // namespace xyw::revenge::detail
