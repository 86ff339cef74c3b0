// What the text and html converters share: a document read whole into
// tokens (the file itself is read on demand), the parts of its main text
// (body, note marks, note section), the encodings of its fonts, and the
// printed forms of date and page number fields.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "encodings.h"
#include "token_decoder.h"

namespace xyw::cli {

struct SubDocument {
  Section section; // header or footer, with its pages and number
  std::vector<host::Token> tokens;
};

struct LoadedDocument {
  std::vector<host::Token> main;      // the main text, the note section included
  std::vector<SubDocument> subs;      // in the order the main text announced them
  std::vector<std::string> fontNames; // by Font token index
};

// Reads the document at path. On failure returns false with `error` one
// line naming the file. `progress` (may be empty) gets the main text's
// percentage after each fill call.
bool loadDocument(const std::string &path, LoadedDocument &doc, std::string &error,
                  const std::function<void(std::uint32_t)> &progress = {});

// The name of the font a Font token's index names, or "" (also for the
// index 0xFFFFFFFF of a style that set only a size).
std::string fontName(const LoadedDocument &doc, std::uint32_t index);

// One note of the note section. The section is: ParaEnd, ParaEnd, a Text
// of twenty "-", then per note a ParaEnd, its format (ParaIndent,
// ParaSpacing, LineSpacing, TabStops, Font), Text digits, Text ".",
// ParaEnd and the note's text.
struct Note {
  std::uint32_t number = 0;
  std::size_t start = 0;  // the ParaEnd that opens the note
  std::size_t format = 0; // first format token
  std::size_t label = 0;  // the Text with the digits
  std::size_t body = 0;   // first token of the note's text
  std::size_t end = 0;    // one past the note's last token
};

struct NoteSection {
  std::size_t separator = 0; // the Text of twenty "-"
  std::vector<Note> notes;
};

// Finds the note section at the end of a main text that holds note marks
// (Attribute 0x8010, Text digits, Attribute 0x10).
std::optional<NoteSection> findNoteSection(const std::vector<host::Token> &tokens);

// Whether a note mark starts at tokens[i]; gives its number.
bool noteMarkAt(const std::vector<host::Token> &tokens, std::size_t i, std::uint32_t &number);

// Appends a code point the way a reader should see it: U+0000 (the
// reader's "no character") is dropped, other controls but the tab become
// U+FFFD. Returns false when nothing was appended.
bool appendVisible(std::string &out, char32_t cp);

// The date a date field of this code shows ("d Mmmm, yyyy" is code 0, ...;
// an unknown code shows as code 4, the default).
std::string formatDate(std::uint32_t code, const std::tm &date);
// The picture of a date code, e.g. "MMM d,yyyy".
const char *datePicture(std::uint32_t code);

// A page number in format 0 "1", 1 "a", 2 "A", 3 "i", 4 "I" (others "1").
std::string formatPageNumber(std::uint32_t format, std::uint32_t number);

// Parses YYYY-MM-DD; false when it is no valid date.
bool parseDate(const std::string &text, std::tm &date);
// Today, local time.
std::tm today();

} // namespace xyw::cli
