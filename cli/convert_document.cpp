/*
 * Reads a document into token lists and finds the structure and printed forms that its converters
 * need. loadDocument sorts the tokens by section as they arrive; findNoteSection then works on the
 * finished main list, recognising marks and notes purely by the sequence of token types and texts.
 * The remaining functions turn codes and numbers into text and keep no state, so they can be
 * called in any order and from several threads.
 */
#include "convert_document.h"

#include <cstdio>

namespace xyw::cli {

namespace {

using host::Token;
namespace tk = host::token;

// Leaves bytes untouched when the token is not text, so a caller may look at the string only after
// true.
bool isText(const Token &t, std::string *bytes = nullptr) {
  if (!t.is<tk::Text>())
    return false;
  if (bytes != nullptr)
    *bytes = t.as<tk::Text>().bytes;
  return true;
}

// Nine digits at most, so the result, up to 999999999, fits 32 bits without an overflow check. On
// false, value may hold the digits read so far.
bool allDigits(const std::string &s, std::uint32_t &value) {
  if (s.empty() || s.size() > 9)
    return false;
  value = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}

bool isAttribute(const Token &t, std::uint32_t code) {
  return t.is<tk::Attribute>() && t.as<tk::Attribute>().code == code;
}

// A note opens at tokens[i]: ParaEnd, the five format tokens, Text digits,
// Text ".", ParaEnd.
bool noteStartAt(const std::vector<Token> &tokens, std::size_t i, Note &note) {
  // Nine tokens are inspected, i to i + 8, so the length check must come first. For i = 40 the
  // format starts at 41, the label at 46 and the body at 49; end is left for findNoteSection to
  // fill in.
  if (i + 9 > tokens.size() || !tokens[i].is<tk::ParaEnd>())
    return false;
  if (!tokens[i + 1].is<tk::ParaIndent>() || !tokens[i + 2].is<tk::ParaSpacing>() ||
      !tokens[i + 3].is<tk::LineSpacing>() || !tokens[i + 4].is<tk::TabStops>() ||
      !tokens[i + 5].is<tk::Font>())
    return false;
  std::string digits, dot;
  if (!isText(tokens[i + 6], &digits) || !isText(tokens[i + 7], &dot) || dot != "." ||
      !tokens[i + 8].is<tk::ParaEnd>() || !allDigits(digits, note.number))
    return false;
  note.start = i;
  note.format = i + 1;
  note.label = i + 6;
  note.body = i + 9;
  return true;
}

const char *const kMonths[12] = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};

// Takes the largest value that still fits, again and again; the subtractive pairs sit in the
// table, so 1994 goes m, cm, xc, iv to "mcmxciv". Zero gives an empty string.
std::string roman(std::uint32_t n, bool upper) {
  static const struct {
    std::uint32_t value;
    const char *digits;
  } kRoman[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                {5, "v"},    {4, "iv"},   {1, "i"}};
  std::string s;
  for (const auto &r : kRoman)
    for (; n >= r.value; n -= r.value)
      s += r.digits;
  if (upper)
    for (char &c : s)
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// There is no digit for zero, hence the decrement before each division: 28 becomes 27, giving "b"
// and a rest of 1, which becomes 0 and gives "a", so "ab". Zero gives an empty string.
std::string alphabetic(std::uint32_t n, bool upper) {
  std::string s; // 1 a ... 26 z, 27 aa
  while (n > 0) {
    --n;
    s.insert(s.begin(), static_cast<char>((upper ? 'A' : 'a') + n % 26));
    n /= 26;
  }
  return s;
}

} // namespace

// Appends to doc without clearing it, so pass an empty one. On failure the tokens and font names
// read so far remain in it.
bool loadDocument(const std::string &path, LoadedDocument &doc, std::string &error,
                  const std::function<void(std::uint32_t)> &progress) {
  host::FontTable fonts;
  DocumentHandlers handlers;
  // Opens the list that the token handler fills through subs.back(), so a header or footer must be
  // announced before its first token.
  handlers.beginSection = [&](const Section &s) {
    if (s.kind != Section::Kind::Main)
      doc.subs.push_back(SubDocument{s, {}});
  };
  handlers.token = [&](const Section &s, const Token &t) {
    if (s.kind == Section::Kind::Main)
      doc.main.push_back(t);
    else
      doc.subs.back().tokens.push_back(t);
  };
  // Installed only when a callback was given, since calling an empty std::function throws.
  if (progress)
    handlers.progress = [&](const Section &s, std::uint32_t percent) {
      if (s.kind == Section::Kind::Main)
        progress(percent);
    };
  const bool ok = readDocumentFile(path, fonts, handlers, error);
  doc.fontNames = fonts.names();
  return ok;
}

std::string fontName(const LoadedDocument &doc, std::uint32_t index) {
  return index < doc.fontNames.size() ? doc.fontNames[index] : std::string();
}

bool noteMarkAt(const std::vector<Token> &tokens, std::size_t i, std::uint32_t &number) {
  std::string digits;
  return i + 2 < tokens.size() && isAttribute(tokens[i], 0x8010) &&
         isText(tokens[i + 1], &digits) && isAttribute(tokens[i + 2], 0x10) &&
         allDigits(digits, number);
}

std::optional<NoteSection> findNoteSection(const std::vector<Token> &tokens) {
  // Twenty dashes before any note mark are ordinary text, so separators count only after a mark
  // was seen.
  bool marked = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::uint32_t number = 0;
    if (noteMarkAt(tokens, i, number)) {
      marked = true;
      continue;
    }
    std::string dashes;
    if (!marked || i < 2 || !isText(tokens[i], &dashes) || dashes != std::string(20, '-') ||
        !tokens[i - 1].is<tk::ParaEnd>() || !tokens[i - 2].is<tk::ParaEnd>())
      continue;
    // The separator is followed by the first note (an empty note has only
    // its ParaEnd, so the first numbered one may come a few ParaEnds later).
    std::size_t j = i + 1;
    while (j < tokens.size() && tokens[j].is<tk::ParaEnd>()) {
      Note note;
      if (noteStartAt(tokens, j, note))
        break;
      ++j;
    }
    Note first;
    // The loop above may also have run out of ParaEnds without meeting a note. Then these dashes
    // were no separator and the search goes on behind them.
    if (!noteStartAt(tokens, j, first))
      continue;
    NoteSection section;
    section.separator = i;
    for (std::size_t k = j; k < tokens.size();) {
      Note note;
      // A note counts only if its number is higher than the last, so a similarly built paragraph
      // "1." inside note 2 stays part of note 2. Gaps in the numbering are accepted.
      if (noteStartAt(tokens, k, note) &&
          (section.notes.empty() || note.number > section.notes.back().number)) {
        if (!section.notes.empty())
          section.notes.back().end = k;
        section.notes.push_back(note);
        k = note.body;
      } else {
        ++k;
      }
    }
    // The list cannot be empty, because the loop began at a position already proven to open a
    // note. The last note runs to the end of the text.
    section.notes.back().end = tokens.size();
    return section;
  }
  return std::nullopt;
}

bool appendVisible(std::string &out, char32_t cp) {
  if (cp == 0)
    return false;
  // Covers the C0 controls, DEL and the C1 range up to 0x9F; a line feed is replaced too, so line
  // breaks have to be written by other means.
  if ((cp < 0x20 && cp != '\t') || (cp >= 0x7F && cp < 0xA0))
    cp = 0xFFFD;
  host::appendUtf8(out, cp);
  return true;
}

// Must stay in step with formatDate: both handle the same codes and share the same default.
const char *datePicture(std::uint32_t code) {
  switch (code) {
  case 0:
    return "d Mmmm, yyyy";
  case 1:
    return "d-Mmm-yy";
  case 2:
    return "dd-mm-yy";
  case 3:
    return "Mmm-yy";
  case 5:
    return "Mmmm, yy";
  case 6:
    return "Mmm d, yyyy";
  case 9:
    return "m/d/yy";
  default:
    return "Mmm d,yyyy";
  }
}

// tm counts months from 0 and years from 1900, hence the corrections. For 5 March 2024, code 1
// gives "5-Mar-24" and code 9 gives "3/5/24".
std::string formatDate(std::uint32_t code, const std::tm &date) {
  const int day = date.tm_mday;
  const int month = date.tm_mon + 1;
  const int year = date.tm_year + 1900;
  const std::string full = kMonths[(month - 1) % 12];
  const std::string shortName = full.substr(0, 3);
  char yy[8];
  std::snprintf(yy, sizeof yy, "%02d", year % 100);
  char buf[64];
  switch (code) {
  case 0:
    std::snprintf(buf, sizeof buf, "%d %s, %d", day, full.c_str(), year);
    break;
  case 1:
    std::snprintf(buf, sizeof buf, "%d-%s-%s", day, shortName.c_str(), yy);
    break;
  case 2:
    std::snprintf(buf, sizeof buf, "%02d-%02d-%s", day, month, yy);
    break;
  case 3:
    std::snprintf(buf, sizeof buf, "%s-%s", shortName.c_str(), yy);
    break;
  case 5:
    std::snprintf(buf, sizeof buf, "%s, %s", full.c_str(), yy);
    break;
  case 6:
    std::snprintf(buf, sizeof buf, "%s %d, %d", shortName.c_str(), day, year);
    break;
  case 9:
    std::snprintf(buf, sizeof buf, "%d/%d/%s", month, day, yy);
    break;
  default:
    std::snprintf(buf, sizeof buf, "%s %d,%d", shortName.c_str(), day, year);
    break;
  }
  return buf;
}

std::string formatPageNumber(std::uint32_t format, std::uint32_t number) {
  switch (format) {
  case 1:
    return alphabetic(number, false);
  case 2:
    return alphabetic(number, true);
  case 3:
    // Roman numerals stop at 3999, as the table has nothing above m and larger numbers would only
    // pile up that letter; 4000 is printed in digits.
    return number < 4000 ? roman(number, false) : std::to_string(number);
  case 4:
    return number < 4000 ? roman(number, true) : std::to_string(number);
  default:
    return std::to_string(number);
  }
}

bool parseDate(const std::string &text, std::tm &date) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The fourth conversion catches leftovers: "2024-1-123" also has ten characters, but the 3 lands
  // in tail, sscanf returns 4 and the text is refused.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
    return false;
  // February is given 29 days here, and the leap year test below then refuses 2023-02-29. The
  // caller's date is written only after every check has passed.
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
    return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap)
    return false;
  date = std::tm{};
  date.tm_year = y - 1900;
  date.tm_mon = m - 1;
  date.tm_mday = d;
  return true;
}

std::tm today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

} // namespace xyw::cli
