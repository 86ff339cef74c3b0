// The librevenge interface as a program sees it: the calls a document
// makes, in an order the interface allows, with the document's formatting
// as ODF properties; detection; failures that make no call at all.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host_kit.h"
#include "support.h"
#include "support/tokens.h"

namespace {

using namespace xyw::revenge;
using xyw::revenge::test::ChoppyStream;
using xyw::revenge::test::parseBytes;
using xyw::revenge::test::Parsed;
using xyw::revenge::test::Recorder;
using xyw::test::doc;
namespace fs = std::filesystem;

// The bytes are read in binary mode so that \r\n and 0x1a arrive as they stand in the file. A path
// that can't be opened gives an empty string, not an error.
std::string fileBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The last call named `name` before the first insertText of `text`.
std::string before(const Recorder &r, const std::string &name, const std::string &text) {
  // Stays empty when the text is reached with no such call before it. The result is the most
  // recent opening, whether or not it has been closed again by then.
  std::string found;
  for (const std::string &c : r.calls) {
    // The text must be the whole of one insertText, not its beginning: looking for "para1x1" does
    // not stop at "para1x19".
    if (c == "insertText " + text)
      return found;
    // The space after the name keeps "openTable" from matching "openTableRow" or "openTableCell".
    // The second test takes a call that has no properties after its name.
    if (c.compare(0, name.size() + 1, name + " ") == 0 || c == name)
      found = c;
  }
  // This text goes back to the caller as if it were a call, so a property check on it fails and
  // the failure output says which text was missing.
  return "(no insertText " + text + ")";
}

// Numbers as the generators print them, trailing zeros dropped:
// "1.0000in" as "1in", "0.1500in" as "0.15in".
std::string tidy(const std::string &s) {
  // Copies character by character and treats a point specially when a digit stands right before
  // it. For "0.1500in" the digits after the point are "1500", cut to "15", and the copy goes on at
  // "in".
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    // A point with no digit before it is plain text and stays, as in "CHART.PCX" or the
    // "style:char=. " of a decimal tab.
    if (s[i] != '.' || i == 0 || s[i - 1] < '0' || s[i - 1] > '9')
      continue;
    // One past the last digit after the point; it equals i + 1 when no digit follows.
    std::size_t end = i + 1;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9')
      ++end;
    std::string digits = s.substr(i + 1, end - i - 1);
    while (!digits.empty() && digits.back() == '0')
      digits.pop_back();
    // With no digits left the point already copied has to go too, so "1.0000in" gives "1in" and
    // not "1.in".
    if (digits.empty())
      out.pop_back();
    out += digits;
    // The loop's own ++i then lands on the first character after the digits, which would otherwise
    // be copied a second time.
    i = end - 1;
  }
  return out;
}

// Tests for a piece of the call's text. The call is tidied but the item is not, so an item must be
// written without trailing zeros. An item that ends in a number also matches a longer one:
// "num-pages=1" is found in "num-pages=12".
bool has(const std::string &call, const std::string &item) {
  return tidy(call).find(item) != std::string::npos;
}

// Runs one small document for each row of the table and looks at a single call: the last one of
// the given name before the given text. That ties a property to the text it applies to, not just
// to its presence somewhere in the output.
TEST(RevengeParse, FormattingBecomesOdfProperties) {
  const struct Case {
    const char *property;
    // The commands and text alone; the loop below adds the closing line end and the 0x1a, so a
    // case's last paragraph is complete without writing them here.
    std::string document;
    const char *call; // the call made last before the text
    const char *text;
    // Lengths come out in inches and may be rounded. 12PT is 12/72 = 0.1667in. 8.27IN gives
    // 8.2694in, which fits cutting to whole 1440ths: 8.27 x 1440 = 11908.8, and 11908/1440 =
    // 8.2694. The columns' 4464 is 3.1 x 1440, the 3in column and its 0.1in indent. A tab stop is
    // measured from the indent, so 2IN with a 1IN indent gives 1in.
    std::vector<std::string> items;
  } cases[] = {
      {"bold", "{MDBO}Bold{MDNM}", "openSpan", "Bold", {"fo:font-weight=bold"}},
      {"italic", "{MDIT}Italic{MDNM}", "openSpan", "Italic", {"fo:font-style=italic"}},
      {"underline",
       "{MDUL}Under{MDNM}",
       "openSpan",
       "Under",
       {"style:text-underline-type=single", "style:text-underline-style=solid"}},
      {"DN", "{MDDN}Double{MDNM}", "openSpan", "Double", {"style:text-underline-type=double"}},
      {"font and size",
       "{UFArial}{SZ12PT}Arial",
       "openSpan",
       "Arial",
       {"style:font-name=Arial", "fo:font-size=12pt"}},
      {"font name kept to what style sheets can hold",
       "{UFA&B<C>'D\\ x}Odd",
       "openSpan",
       "Odd",
       {"style:font-name=ABCD x"}},
      {"default font",
       "Plain",
       "openSpan",
       "Plain",
       {"style:font-name=Courier New", "fo:font-size=10pt"}},
      {"text colour", "{FG255,0,0}Red", "openSpan", "Red", {"fo:color=#ff0000"}},
      {"background colour", "{BG255,255,0}Lit", "openSpan", "Lit", {"fo:background-color=#ffff00"}},
      {"centred", "{FC}Title", "openParagraph", "Title", {"fo:text-align=center"}},
      {"flush right", "{FR}Right", "openParagraph", "Right", {"fo:text-align=end"}},
      {"justified", "{JU}Even", "openParagraph", "Even", {"fo:text-align=justify"}},
      {"indents",
       "{IP-0.5IN,1IN}Hanging",
       "openParagraph",
       "Hanging",
       {"fo:margin-left=1in", "fo:text-indent=-0.5in"}},
      {"spacing",
       "{LL12PT,2LI}Spaced",
       "openParagraph",
       "Spaced",
       {"fo:margin-bottom=0.1667in", "fo:line-height=200%"}},
      {"line spacing 1.5", "{LS1.5LI}Airy", "openParagraph", "Airy", {"fo:line-height=150%"}},
      {"tab stops",
       "{TS1IN,3INR,4.5INC,6IND}Tabs",
       "openParagraph",
       "Tabs",
       {"style:tab-stops=[ {style:position=1in style:type=left} {style:position=3in "
        "style:type=right} {style:position=4.5in style:type=center} {style:char=. "
        "style:position=6in style:type=char} ]"}},
      {"tab stops from the indent",
       "{IP0,1IN}{TS2IN}Indented tabs",
       "openParagraph",
       "Indented tabs",
       {"style:tab-stops=[ {style:position=1in style:type=left} ]"}},
      {"page size and margins",
       "{PW14IN}{PL8.5IN}{TP0.5IN}{BT0.75IN}{LM0.5IN}Wide",
       "openPageSpan",
       "Wide",
       {"fo:page-width=14in", "fo:page-height=8.5in", "fo:margin-left=1.5in", "fo:margin-right=1in",
        "fo:margin-top=0.5in", "fo:margin-bottom=0.75in", "style:print-orientation=landscape"}},
      {"page set-up on a line of its own",
       "{PW8.27IN}{PL11.69IN}{TP0.75IN}\r\nA4 text",
       "openPageSpan",
       "A4 text",
       {"fo:page-width=8.2694in", "fo:page-height=11.6896in", "fo:margin-top=0.75in"}},
      {"a later page's set-up on a line of its own",
       "One{PG}\r\n{PW14IN}{PL8.5IN}\r\n\r\nTwo",
       "openPageSpan",
       "Two",
       {"fo:page-width=14in", "fo:page-height=8.5in", "style:print-orientation=landscape"}},
      {"default page",
       "Letter",
       "openPageSpan",
       "Letter",
       {"fo:page-width=8.5in", "fo:page-height=11in", "fo:margin-bottom=0.8in"}},
      {"page break", "One{PG}\r\nTwo", "openParagraph", "Two", {"fo:break-before=page"}},
      {"table",
       "{SN1,3,5}a{BC}b{BC}c{SN0}",
       "openTable",
       "a",
       {"librevenge:table-columns=[ {style:column-width=2in} {style:column-width=2in} "
        "{style:column-width=2.5in} ]"}},
      {"table cell",
       "{SN1,3,5}a{BC}b{BC}c{SN0}",
       "openTableCell",
       "b",
       {"librevenge:column=1", "librevenge:row=0"}},
      {"columns",
       "{CT0,3IN,3IN}Left{CO2}Right{EC}",
       "openSection",
       "Left",
       {"style:columns=[ {fo:end-indent=0.1in fo:start-indent=0in style:rel-width=4464*} "
        "{fo:end-indent=0in fo:start-indent=0.1in style:rel-width=4464*} ]"}},
      {"column break",
       "{CT0,3IN,3IN}Left{CO2}Right{EC}",
       "openParagraph",
       "Right",
       {"fo:break-before=column"}},
      {"frame for a missing graphic",
       "{IGCHART.PCX,1,A 2INx1IN}",
       "openFrame",
       "CHART.PCX",
       {"svg:width=2in", "svg:height=1in", "text:anchor-type=as-char"}},
      {"box drawing", "Box \xc4\xb3", "openSpan", "Box \xe2\x94\x80\xe2\x94\x82", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.property);
    // {LM0.5IN} is added to a 1in margin, giving the 1.5in expected in the page case. In the table
    // case {SN1,3,5} gives widths 3-1 = 2 and 5-3 = 2, and the last column takes what is left of
    // the 6.5in line, 2.5in.
    Parsed run = parseBytes(doc(c.document + "\r\n\x1a"));
    // A failed ASSERT leaves the whole test, so the later cases do not run; the trace above names
    // the case that stopped it.
    ASSERT_TRUE(run.result) << run.result.message;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // violations themselves.
    EXPECT_EQ(run.recorder.violations, std::vector<std::string>{}) << run.recorder.joined();
    const std::string call = before(run.recorder, c.call, c.text);
    for (const std::string &item : c.items)
      EXPECT_TRUE(has(call, item)) << item << "\n in: " << call << "\n" << run.recorder.joined();
  }
}

// Generators drop a space at a paragraph's start, after a tab or a field,
// and after another space (ODF's rule): each such space is a space of its
// own, and every other stays in the text.
TEST(RevengeParse, EverySpaceIsKept) {
  // In "a  --   b" the first space follows a letter and stays in "a ", while the second follows a
  // space and becomes insertSpace. After "-- " two more spaces follow a space, hence two calls.
  // What came before is remembered across a change of span: "bold " ends with a space, so the
  // space that opens the plain span is a call too.
  const struct Case {
    const char *what;
    std::string document;
    // In the box drawing case "insertText  " is an insertText of one space: a line character
    // counts as ordinary text, so the space after it is kept in the text and the next one becomes
    // insertSpace.
    std::vector<std::string> calls; // insertText, insertSpace and insertTab, field and note
  } cases[] = {
      {"single spaces stay in the text", "One two three", {"insertText One two three"}},
      {"a run of spaces",
       "a  --   b",
       {"insertText a ", "insertSpace", "insertText -- ", "insertSpace", "insertSpace",
        "insertText b"}},
      {"leading spaces",
       "   lead",
       {"insertSpace", "insertSpace", "insertSpace", "insertText lead"}},
      {"an all-space paragraph", "  ", {"insertSpace", "insertSpace"}},
      {"trailing spaces", "end  ", {"insertText end ", "insertSpace"}},
      {"spaces after a tab",
       "a\t  b",
       {"insertText a", "insertTab", "insertSpace", "insertSpace", "insertText b"}},
      {"a run across a change of span",
       "{MDBO}bold {MDNM} plain",
       {"insertText bold ", "insertSpace", "insertText plain"}},
      {"a space after a field", "{PN} page", {"insertField", "insertSpace", "insertText page"}},
      {"a space after a note",
       "Text{FN1Note} after",
       {"insertText Text", "openFootnote", "insertText Note", "closeFootnote", "insertSpace",
        "insertText after"}},
      {"box drawing, a text of its own for each line character",
       "\xb3  A \xb3",
       {"insertText \xe2\x94\x82", "insertText  ", "insertSpace", "insertText A ",
        "insertText \xe2\x94\x82"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Parsed run = parseBytes(doc(c.document + "\r\n\x1a"));
    ASSERT_TRUE(run.result) << run.result.message;
    EXPECT_EQ(run.recorder.violations, std::vector<std::string>{}) << run.recorder.joined();
    // The calls to compare, in order, with paragraph and span calls left out so that a case lists
    // just what bears on spaces.
    std::vector<std::string> got;
    // A name counts when the call ends there or a space follows it. insertText is kept whole
    // because its text matters here; the others are cut to their name, so a field's or a note's
    // properties need not be repeated in the expected list.
    for (const std::string &call : run.recorder.calls)
      for (const char *name : {"insertText", "insertSpace", "insertTab", "insertField",
                               "openFootnote", "closeFootnote"})
        if (call.compare(0, std::strlen(name), name) == 0 &&
            (call.size() == std::strlen(name) || call[std::strlen(name)] == ' '))
          got.push_back(call.compare(0, 10, "insertText") == 0 ? call : name);
    EXPECT_EQ(got, c.calls) << run.recorder.joined();
  }
}

// Checks order by comparing where strings first occur in the joined list of calls. The header for
// both sides must be written out twice, first for odd and then for even pages, as the footers
// differ between the two.
TEST(RevengeParse, HeadersAndFootersOpenInThePageSpanBeforeTheBody) {
  Parsed run = parseBytes(doc("{RHA1;Head {PN}}{RFO1;Odd foot}{RFE1;Even foot}Body\r\n\x1a"));
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
  const std::string all = run.recorder.joined();
  // Gives the first occurrence. An absent string gives npos, which is larger than a real position,
  // so a comparison fails when its left side is missing.
  const auto at = [&](const std::string &s) { return all.find(s); };
  // Beside footers for odd and even pages the all-pages header is given
  // for each side.
  EXPECT_LT(at("openPageSpan"), at("openHeader librevenge:occurrence=odd"));
  EXPECT_LT(at("openHeader librevenge:occurrence=odd"), at("insertText Head "));
  EXPECT_LT(at("insertText Head "), at("openHeader librevenge:occurrence=even"));
  // One command in the document, two copies of its text in the calls: one in the odd header and
  // one in the even header.
  EXPECT_EQ(run.recorder.named("insertText Head ").size(), 2u);
  EXPECT_LT(at("insertText Head "),
            at("insertField librevenge:field-type=text:page-number style:num-format=1"));
  EXPECT_LT(at("openFooter librevenge:occurrence=odd"), at("insertText Odd foot"));
  EXPECT_LT(at("openFooter librevenge:occurrence=even"), at("insertText Even foot"));
  // The last footer text still comes before the body, as the interface wants headers and footers
  // at the start of the page span.
  EXPECT_LT(at("insertText Even foot"), at("insertText Body"));
}

// Four pages make three spans: page 1 with the first header, page 2 with the second header, and
// pages 3 and 4 together at the new width.
TEST(RevengeParse, ANewPageSpanWhereThePageChanges) {
  // The header changes on page 2, the page width on page 3; page 4 is as 3.
  // A page break comes after the paragraph that holds its command.
  Parsed run = parseBytes(doc("{RHA1;First}One{PG}\r\n{RHA1;Second}Two{PG}\r\n{PW11IN}Three{PG}\r\n"
                              "Four\r\n\x1a"));
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
  const auto spans = run.recorder.named("openPageSpan");
  ASSERT_EQ(spans.size(), 3u) << run.recorder.joined();
  // The span has to state its number of pages when it opens, so the reader must know by then that
  // the header changes on page 2.
  EXPECT_TRUE(has(spans[0], "librevenge:num-pages=1"));
  // Page 2 keeps the old width; the 11in given on page 3 must not reach back to it.
  EXPECT_TRUE(has(spans[1], "fo:page-width=8.5in"));
  EXPECT_TRUE(has(spans[2], "fo:page-width=11in") && has(spans[2], "librevenge:num-pages=2"));
  // Page 4 opens no span of its own, so the page break has to be carried by its paragraph.
  EXPECT_TRUE(has(before(run.recorder, "openParagraph", "Four"), "fo:break-before=page"));
  EXPECT_EQ(run.recorder.named("insertText First").size(), 1u);
  // The header's text is given again in the third span although the document sets it once, because
  // headers belong to a page span and do not carry over to the next.
  EXPECT_EQ(run.recorder.named("insertText Second").size(), 2u); // in spans 2 and 3
}

// The cells of each row, as the interface receives them.
std::vector<std::vector<std::string>> tableCells(const Recorder &r) {
  // A cell must come after a row has been opened: rows.back() on an empty list is undefined. Text
  // is joined across the paragraphs and spans of a cell, and spaces sent as insertSpace are not
  // collected.
  std::vector<std::vector<std::string>> rows;
  // Keeps text before and after a table out of the cells, such as the "After" that follows {SN0}
  // in the cases below.
  bool inCell = false;
  for (const std::string &c : r.calls) {
    // Row and cell openings are matched by their beginning because properties may follow the name;
    // the closing call has none and is compared whole.
    if (c.rfind("openTableRow", 0) == 0)
      rows.emplace_back();
    else if (c.rfind("openTableCell", 0) == 0)
      rows.back().emplace_back(), inCell = true;
    else if (c == "closeTableCell")
      inCell = false;
    else if (inCell && c.rfind("insertText ", 0) == 0)
      rows.back().back() += c.substr(11);
    else if (inCell && c == "insertTab")
      rows.back().back() += "\t";
  }
  return rows;
}

// A tab moves to the next cell and a paragraph's end closes the row. With two columns, "Total"
// fills its row with one empty cell, while in "a\tb\tc" the second tab has no cell to go to and
// stays as a tab in "b\tc".
TEST(RevengeParse, TableCellsAtTabsAndRowsAtParagraphEnds) {
  using Rows = std::vector<std::vector<std::string>>;
  struct Case {
    const char *name;
    std::string document;
    // Rows are written with the empty cells that fill them up, so a row that comes out too short
    // fails the comparison. The first case also fails if the line end just before {SN0} starts a
    // third row.
    Rows expected;
  };
  const std::vector<Case> cases = {
      {"tabbed rows, no row added",
       "{SN1,3,5}Name\tQty\tPrice\r\nApples\t3\t1.25\r\n{SN0}After",
       {{"Name", "Qty", "Price"}, {"Apples", "3", "1.25"}}},
      {"a short row and a tab past the last cell",
       "{SN1,3}Total\r\na\tb\tc\r\n{SN0}",
       {{"Total", ""}, {"a", "b\tc"}}},
      {"cell breaks, the last row filled",
       "{SN1,3,5}a{BC}b{BC}c{BC}d{SN0}",
       {{"a", "b", "c"}, {"d", "", ""}}},
      {"a table with nothing in it has a row", "{SN1,3}{SN0}After", {{"", ""}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Parsed run = parseBytes(doc(c.document + "\r\n\x1a"));
    ASSERT_TRUE(run.result) << run.result.message;
    EXPECT_EQ(run.recorder.violations, std::vector<std::string>{}) << run.recorder.joined();
    EXPECT_EQ(tableCells(run.recorder), c.expected) << run.recorder.joined();
    // Filling up short rows and keeping an extra tab are normal handling and must not be reported
    // as warnings.
    EXPECT_EQ(run.result.warnings, std::vector<std::string>{});
  }
}

// The text line is 6.5in wide by default. {LM0.5IN} leaves 6in, and 2 + 2 in the first columns
// leaves 2in for the last, so nothing is narrowed. In the second document 5 + 4 = 9in is more than
// 6.5in, so the table is set to the width of the line.
TEST(RevengeParse, ATableWiderThanTheTextIsNarrowedWithAWarning) {
  // On a 6 in line the last column runs to the text's edge; columns of
  // 5 and 4 in cannot fit and are narrowed together.
  Parsed fits = parseBytes(doc("{LM0.5IN}{SN1,3,5}a\tb\tc\r\n{SN0}\r\n\x1a"));
  EXPECT_TRUE(has(fits.recorder.named("openTable")[0],
                  "{style:column-width=2in} {style:column-width=2in} {style:column-width=2in} ]"))
      << fits.recorder.named("openTable")[0];
  EXPECT_EQ(fits.result.warnings, std::vector<std::string>{});
  Parsed wide = parseBytes(doc("{SN1,6,10}a\tb\tc\r\n{SN0}\r\n\x1a"));
  ASSERT_TRUE(wide.result) << wide.result.message;
  EXPECT_TRUE(has(wide.recorder.named("openTable")[0], "style:width=6.5in"))
      << wide.recorder.named("openTable")[0];
  // One warning for the whole table, not one for each column narrowed; it names the table by its
  // number, counted from 1.
  ASSERT_EQ(wide.result.warnings.size(), 1u);
  EXPECT_NE(wide.result.warnings[0].find("table 1"), std::string::npos) << wide.result.warnings[0];
}

// The document gives a header for even pages and a footer for odd pages. The output must have both
// sides of both, with the odd side first, so the missing partner is added as an empty one.
TEST(RevengeParse, AnOddOrEvenHeaderAloneHasAnEmptyOneForTheOtherPages) {
  Parsed run = parseBytes(doc("{RHE1;Even head}{RFO1;Odd foot}Body\r\n\x1a"));
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
  const std::string all = run.recorder.joined();
  const auto at = [&](const std::string &s) { return all.find(s); };
  // The odd header is an empty paragraph, the even footer too.
  ASSERT_NE(at("openHeader librevenge:occurrence=odd"), std::string::npos) << all;
  // This finds the first paragraph of the whole document. Its place between the two header
  // openings shows that the added odd header holds a paragraph, even though it has no text.
  EXPECT_LT(at("openHeader librevenge:occurrence=odd"), at("openParagraph"));
  EXPECT_LT(at("openParagraph"), at("openHeader librevenge:occurrence=even"));
  EXPECT_LT(at("openHeader librevenge:occurrence=even"), at("insertText Even head"));
  EXPECT_LT(at("openFooter librevenge:occurrence=odd"), at("insertText Odd foot"));
  EXPECT_LT(at("insertText Odd foot"), at("openFooter librevenge:occurrence=even"));
  EXPECT_EQ(run.recorder.named("openHeader").size(), 2u);
  EXPECT_EQ(run.recorder.named("openFooter").size(), 2u);
}

// A page span cannot change while a section is open, so the columns have to be closed before the
// new span and opened again in it. The header stands on page 3, which makes pages 1 and 2 one
// span.
TEST(RevengeParse, AHeaderGivenInColumnsOnPage3HoldsFromPage3) {
  Parsed run =
      parseBytes(doc("{CT0,3IN,3IN}One{PG}\r\nTwo{PG}\r\n{RHO1;Odd head}Three{EC}\r\n\x1a"));
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{}) << run.recorder.joined();
  const auto spans = run.recorder.named("openPageSpan");
  ASSERT_EQ(spans.size(), 2u) << run.recorder.joined();
  EXPECT_TRUE(has(spans[0], "librevenge:num-pages=2"));
  // The columns go on in the new span.
  EXPECT_EQ(run.recorder.named("openSection").size(), 2u);
  const std::string all = run.recorder.joined();
  // The header's text must come after the last text of page 2 and before that of page 3; any
  // earlier and it would show on pages that do not have it.
  EXPECT_LT(all.find("insertText Two"), all.find("insertText Odd head"));
  EXPECT_LT(all.find("insertText Odd head"), all.find("insertText Three"));
}

// The lists of paragraph and span formats met before are kept (the last
// sixteen): each paragraph and span still gets its own formatting's
// properties, in whatever order the formats come back.
TEST(RevengeParse, AFormatMetAgainGivesTheSameProperties) {
  constexpr int kFormats = 20; // more than are kept
  std::string text;
  // The order in which formats are used: 0 to 19, then 19 down to 0, then 0, 3, 6 up to 18, which
  // makes 20 + 20 + 7 = 47 paragraphs.
  std::vector<int> order;
  for (int k = 0; k < kFormats; ++k)
    order.push_back(k);
  // Going back down meets the sixteen most recent formats first, 19 to 4, and then 3 to 0, which
  // had been pushed out and must be worked out anew.
  for (int k = kFormats - 1; k >= 0; --k)
    order.push_back(k);
  // Steps of three return to formats out of sequence, so a mix-up between kept entries would show
  // as another format's properties.
  for (int k = 0; k < kFormats; k += 3)
    order.push_back(k);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int k = order[i];
    // Format k has an indent of k times 10 points, since a 0 is written after the number, and a
    // type size of 8 + k points. For k = 3 that is 30PT and 11PT, so both the paragraph and the
    // span differ from one format to the next.
    text += "{IP0IN," + std::to_string(k) + "0PT}{SZ" + std::to_string(8 + k) + "PT}";
    // The label holds the format and the place in the order, as in "para3x3", so it is unique and
    // before() finds the calls of this very paragraph.
    text += "para" + std::to_string(k) + "x" + std::to_string(i) + "\r\n";
  }
  Parsed run = parseBytes(doc(text + "\x1a"));
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
  // For each format, the paragraph and span calls of its first appearance; later appearances are
  // compared with these.
  std::map<int, std::pair<std::string, std::string>> first;
  std::set<std::string> paragraphs, spans;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int k = order[i];
    const std::string label = "para" + std::to_string(k) + "x" + std::to_string(i);
    SCOPED_TRACE(label);
    const std::string paragraph = before(run.recorder, "openParagraph", label);
    const std::string span = before(run.recorder, "openSpan", label);
    // Checked against k itself. Comparing with the first appearance alone would not notice a
    // format that was wrong from the start in the same way.
    ASSERT_TRUE(has(span, "fo:font-size=" + std::to_string(8 + k) + "pt")) << span;
    // emplace leaves an existing entry as it is and returns it with inserted false, so a repeated
    // format is compared with its first calls and does not replace them.
    const auto [at, inserted] = first.emplace(k, std::make_pair(paragraph, span));
    if (!inserted) {
      EXPECT_EQ(paragraph, at->second.first);
      EXPECT_EQ(span, at->second.second);
    }
    paragraphs.insert(paragraph);
    spans.insert(span);
  }
  // Twenty different calls for twenty formats: no two formats were given the same properties.
  EXPECT_EQ(paragraphs.size(), static_cast<std::size_t>(kFormats));
  EXPECT_EQ(spans.size(), static_cast<std::size_t>(kFormats));
}

// The notes are written inside the main text here, and each must open right after the text that
// stands before its mark, with formatting inside the note kept.
TEST(RevengeParse, FootnotesStandAtTheirMarksWithTheirText) {
  Parsed run =
      parseBytes(doc("Text{FN1Note {MDBO}one{MDNM}}. More{FN2Second note} end.\r\nLast.\r\n\x1a"));
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
  const std::string all = run.recorder.joined();
  // joined() puts each call on its own line, so this one string checks that the three calls follow
  // each other with nothing between them.
  EXPECT_NE(all.find("insertText Text\nopenFootnote librevenge:number=1\nopenParagraph"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("insertText one\n"), std::string::npos);
  EXPECT_TRUE(has(before(run.recorder, "openSpan", "one"), "fo:font-weight=bold"));
  EXPECT_NE(all.find("openFootnote librevenge:number=2"), std::string::npos);
  // The note section is gone from the body: no rule, no numbers.
  EXPECT_EQ(run.recorder.text.find("-----"), std::string::npos) << run.recorder.text;
  // The recorder's text runs in the order of the calls with a line end after each paragraph. A
  // note therefore splits its host: "Text", the note's own paragraph, then ". More" going on in
  // the same body paragraph.
  EXPECT_EQ(run.recorder.text, "TextNote one\n. MoreSecond note\n end.\nLast.\n");
}

TEST(RevengeParse, FieldsAndGraphics) {
  ParseOptions options;
  options.date = Date{2024, 3, 5};
  // Looks a graphic up by the name in the command. True means that type and data have been filled
  // in; false means that there is no such graphic, which other documents show as a frame holding
  // its name.
  options.graphics = [](const std::string &name, Graphic &g) {
    if (name != "PIC.PNG")
      return false;
    g.mimeType = "image/png";
    // Just the first four bytes of a PNG file. The object is still expected in the calls, so the
    // data need not be a complete picture.
    g.data = {0x89, 'P', 'N', 'G'};
    return true;
  };
  Parsed run = parseBytes(doc("{SPi}{PN} {DAm/d/yy} {IGPIC.PNG,1,A 1INx1IN}\r\n\x1a"), options);
  ASSERT_TRUE(run.result) << run.result.message;
  EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
  const std::string all = run.recorder.joined();
  // {SPi} sets the style of the page number, and the field that follows takes it over as
  // num-format=i.
  EXPECT_NE(all.find("insertField librevenge:field-type=text:page-number style:num-format=i"),
            std::string::npos)
      << all;
  const auto dates = run.recorder.named("insertField");
  // Fields are listed in document order, the page number first and the date second, so dates[1]
  // below is the date.
  ASSERT_EQ(dates.size(), 2u);
  EXPECT_TRUE(has(dates[1], "librevenge:field-type=text:date") &&
              has(dates[1], "text:fixed=true") && has(dates[1], "librevenge:day=5"))
      << dates[1];
  EXPECT_NE(all.find("openFrame"), std::string::npos);
  EXPECT_NE(all.find("insertBinaryObject librevenge:mime-type=image/png"), std::string::npos);

  // Without a date the field shows the day it is opened; as text, the day given.
  run = parseBytes(doc("{DAm/d/yy}\r\n\x1a"));
  // No options are passed in this run, so there is no date to fix the field to.
  EXPECT_FALSE(has(run.recorder.named("insertField")[0], "text:fixed"));
  options.datesAsText = true;
  run = parseBytes(doc("{DAm/d/yy} {DAd Mmmm, yyyy}\r\n\x1a"), options);
  // The same day, 5 March 2024, in two patterns: m/d/yy gives 3/5/24 with no leading zeros, and "d
  // Mmmm, yyyy" spells the month out. The space between the two commands stays in the text.
  EXPECT_EQ(run.recorder.text, "3/5/24 5 March, 2024\n");
}

// Detection has to work on a stream that hands out a few bytes at a time and does not stand at its
// start, and must leave it ready for a parse.
TEST(RevengeDetect, ConfidenceFromTheStreamsBytes) {
  const struct Case {
    std::string bytes;
    Confidence confidence;
    const char *kind;
  } cases[] = {
      {doc("{LM1IN}{MDBO}Hello{MDNM}\r\n\x1a"), Confidence::Excellent, "document"},
      {"Plain text\r\n\x1a", Confidence::Weak, "text"},
      {"MZ\x90\x00\x03\x00\x00\x00", Confidence::None, "program"},
      {"\x89PNG\r\n\x1a\n....", Confidence::None, "image"},
  };
  for (const Case &c : cases) {
    ChoppyStream input(c.bytes, 3);
    // Moves off the start first. A detect that read from the current position would miss the
    // leading bytes by which the program and the image are known.
    input.seek(2, librevenge::RVNG_SEEK_SET);
    const Detection d = detect(input);
    EXPECT_EQ(d.confidence, c.confidence) << d.reason;
    EXPECT_EQ(d.kind, c.kind);
    // The stream is back at 0, so a caller can go straight on to parse it.
    EXPECT_EQ(input.tell(), 0);
  }
}

// A document is read through before the first call is made, so a fault anywhere in it leaves the
// receiver untouched, without even a startDocument.
TEST(RevengeParse, AFailureMakesNoCallAndSaysWhy) {
  const struct Case {
    std::string document;
    ParseStatus status;
    // The offset is that of the command's opening brace: "Start\r\n" is 7 bytes, so PW is at byte
    // 7, and "text " puts LM at byte 5. A command inside a header is counted from the start of the
    // main text as well: "{RHA1;" is 6 bytes, so LS is at byte 6.
    std::string message;
  } cases[] = {
      // The message names what the reader records of its failure (kind,
      // mnemonic, offset) and the text it failed in.
      {doc("Start\r\n{PW1XX}After\r\n\x1a"), ParseStatus::ReaderFailed,
       "unknown unit in PW at byte 7 (main text)"},
      {doc("text {LM1IN"), ParseStatus::ReaderFailed,
       "the text ends inside a command in LM at byte 5 (main text)"},
      {doc("{RHA1;{LS2XX}head}Body\r\n\x1a"), ParseStatus::ReaderFailed,
       "unknown unit in LS at byte 6 (header 1)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    Parsed run = parseBytes(c.document);
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_EQ(run.result.message, c.message);
    EXPECT_TRUE(run.result.offset.has_value());
    EXPECT_TRUE(run.recorder.calls.empty()) << run.recorder.joined();
  }
}

// With salvage on, what was read before the fault is sent as a well-formed document that ends with
// a line saying where it was cut. The status still reports the failure, so a caller must look at
// salvaged to know that calls were made.
TEST(RevengeParse, ASalvagedDocumentEndsWithTheCutAndStillFails) {
  const std::string cut = "insertText === xyw: the document could not be read past this point: ";
  const struct Case {
    // The second case breaks off in the third cell of an open table, at byte 6 + 11 + 4 + 4 + 5 +
    // 4 + 4 = 38. The cell, row and table have to be closed for the list of violations to stay
    // empty.
    std::string document;
    std::string before; // text read before the fault, in the body
    std::string message;
  } cases[] = {
      {doc("Start\r\n{PW1XX}After\r\n\x1a"), "Start", "unknown unit in PW at byte 7 (main text)"},
      {doc("Before{SN1,2.5,5}Name{BC}Price{BC}cell{LM1IN"), "Name",
       "the text ends inside a command in LM at byte 38 (main text)"},
      {doc("{RHA1;{LS2XX}head}Body\r\n\x1a"), "Body", "unknown unit in LS at byte 6 (header 1)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    ParseOptions options;
    options.salvage = true;
    Parsed run = parseBytes(c.document, options);
    EXPECT_EQ(run.result.status, ParseStatus::ReaderFailed);
    EXPECT_TRUE(run.result.salvaged);
    EXPECT_EQ(run.result.message, c.message);
    EXPECT_EQ(run.recorder.violations, std::vector<std::string>{}) << run.recorder.joined();
    const std::string calls = run.recorder.joined();
    const std::size_t text = calls.find("insertText " + c.before);
    // The marker carries the same message as the result, so a reader of the document sees the
    // reason as well as the program.
    const std::size_t mark = calls.find(cut + c.message + " ===");
    EXPECT_NE(text, std::string::npos) << calls;
    EXPECT_NE(mark, std::string::npos) << calls;
    // In the header case the fault is in the header's text, yet the body is still given and the
    // marker comes after it.
    EXPECT_LT(text, mark);
    // Text behind the faulty command must not appear, as it could not be read with certainty.
    EXPECT_EQ(calls.find("insertText After"), std::string::npos);
  }

  // A fault before the first token: a page that says so, nothing else.
  ParseOptions options;
  // Kept for the rest of the test: the out-of-memory run below uses these options too, so salvage
  // is on there and must still do nothing.
  options.salvage = true;
  Parsed first = parseBytes(doc("{PW1XX}After\r\n\x1a"), options);
  EXPECT_TRUE(first.result.salvaged);
  EXPECT_EQ(first.recorder.violations, std::vector<std::string>{});
  EXPECT_NE(first.recorder.joined().find(cut + "unknown unit in PW at byte 0 (main text) ==="),
            std::string::npos)
      << first.recorder.joined();
  EXPECT_EQ(first.recorder.joined().find("insertText After"), std::string::npos);

  // No memory: nothing to salvage, no call.
  xyw::host::Allocator allocator;
  // The very first allocation fails, so there is no text yet that could be saved.
  allocator.failAt(1);
  options.memory = allocator.services();
  Parsed starved = parseBytes(doc("Start\r\n{PW1XX}\x1a"), options);
  EXPECT_EQ(starved.result.status, ParseStatus::NoMemory);
  EXPECT_FALSE(starved.result.salvaged);
  EXPECT_TRUE(starved.recorder.calls.empty());
}

// The shared example with notes, headers and footers, and its calls when
// nothing goes wrong.
std::string notesExample() {
  return fileBytes(fs::path(XYW_SOURCE_DIR) / "examples" / "notes.xyw");
}

// Repeats the parse with the first allocation failing, then the second, and so on. The loop ends
// at the round in which no failure took place, because the parse then made fewer than nth
// allocations; that round must give the same calls as the clean run.
TEST(RevengeParse, EveryAllocationThatFailsIsReportedAndNothingLeaks) {
  const std::string bytes = notesExample();
  const Parsed clean = parseBytes(bytes);
  ASSERT_TRUE(clean.result);
  int failures = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    xyw::host::Allocator allocator;
    allocator.failAt(nth);
    ParseOptions options;
    options.memory = allocator.services();
    Parsed run = parseBytes(bytes, options);
    // Counted while the result is still in scope, so neither the parse nor what it returns may
    // hold on to a block, whichever way the run ended.
    EXPECT_EQ(allocator.liveBlocks(), 0u);
    EXPECT_EQ(allocator.badFrees(), 0);
    if (allocator.failures() == 0) {
      EXPECT_TRUE(run.result) << run.result.message;
      EXPECT_EQ(run.recorder.calls, clean.recorder.calls);
      break;
    }
    ++failures;
    // A failed allocation need not fail the parse, but a run that reports success must still have
    // kept the interface's order.
    if (run.result) {
      // The reader may go on without a block it could do without; the
      // document is then still whole.
      EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(run.result.status, ParseStatus::NoMemory) << run.result.message;
    EXPECT_NE(run.result.message.find("out of memory"), std::string::npos) << run.result.message;
    EXPECT_TRUE(run.recorder.calls.empty());
  }
  // Without this the test would pass when the allocator was not used at all: the first round would
  // have no failure and end the loop.
  EXPECT_GT(failures, 3);
}

// How the stream cuts up its reads must not change the result, and a read that fails partway must
// not be taken for the end of the document.
TEST(RevengeParse, ShortReadsGiveTheSameDocumentAndAFailedReadIsAStreamError) {
  const std::string bytes = notesExample();
  const Parsed whole = parseBytes(bytes);
  ASSERT_TRUE(whole.result);
  // One byte at a time splits every command and line end across reads; 7 and 4095 make the cuts
  // fall at uneven places.
  for (unsigned long chunk : {1ul, 7ul, 4095ul}) {
    SCOPED_TRACE(chunk);
    ChoppyStream input(bytes, chunk);
    Recorder r;
    ASSERT_TRUE(parse(input, r));
    EXPECT_EQ(r.calls, whole.recorder.calls);
  }
  for (int failFrom : {1, 2, 5}) {
    SCOPED_TRACE(failFrom);
    ChoppyStream input(bytes, 64, failFrom);
    Recorder r;
    const ParseResult result = parse(input, r);
    EXPECT_EQ(result.status, ParseStatus::StreamError);
    // The same message whichever read failed, and no calls, even if part of the document had
    // already been read.
    EXPECT_EQ(result.message, "the document could not be read (main text)");
    EXPECT_TRUE(r.calls.empty());
  }
}

std::string repeat(const std::string &unit, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i)
    out += unit;
  return out;
}

// Does not say which of these documents must parse. Either result is accepted, as long as a
// failure has a message and no calls, and a success keeps the order and ends the document once.
TEST(RevengeParse, HostileAndShippedDocumentsKeepTheInterfacesOrder) {
  struct Case {
    std::string name;
    std::string bytes;
  };
  // The cases strain nesting, long runs, unclosed tables and columns, and measures far out of
  // range. The last one is given without doc() and with an explicit length of 7, since it contains
  // a zero byte that would otherwise end the string.
  std::vector<Case> cases = {
      {"thousands of notes", doc(repeat("w{FN1n{FN2inner}}", 3000) + "\r\n\x1a")},
      {"pages and headers", doc(repeat("{RHA1;h{PN}}{RFE1;f}x\r\n{PG}", 500) + "\x1a")},
      {"tables in tables", doc(repeat("{SN1,2}a{BC}{SN1,2,3}b{BC}{BC}{BC}", 300) + "\r\n\x1a")},
      {"columns cut by tables and pages",
       doc(repeat("{CT0,1IN,1IN}a{SN1}b{CO2}c{PG}\r\n{EC}{CO1}", 300) + "\x1a")},
      {"marks in headers", doc("{RHA1;h{FN1note}}{FN1body note}x\r\n\x1a")},
      {"absurd measures", doc("{PW0}{PL99999IN}{TP-5IN}{BT9999IN}{LM-99IN}{IP-99IN,999IN,-9IN}"
                              "{TS999IN,0.1IN}{SZ9999PT}{LL-5IN,99LI}x\r\n\x1a")},
      {"graphics", doc(repeat("{IG../../etc/passwd,1,A 0x0}{IG,1,A -1INx-1IN}", 50) + "\x1a")},
      {"control bytes and high bytes", repeat(std::string("\x01\x02\xfe\x01\x00\xff\x1f", 7), 100)},
  };
  // Adds the .xyw files directly inside each directory, without going into subdirectories.
  // directory_iterator throws when a directory does not exist, so all three have to be there.
  for (const char *dir : {"examples", "tests/fixtures", "fuzz/corpus"})
    for (const auto &entry : fs::directory_iterator(fs::path(XYW_SOURCE_DIR) / dir))
      if (entry.path().extension() == ".xyw")
        cases.push_back({entry.path().string(), fileBytes(entry.path())});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Parsed run = parseBytes(c.bytes);
    // Going on to the next case here keeps the checks below for documents that were accepted.
    if (!run.result) {
      EXPECT_FALSE(run.result.message.empty());
      EXPECT_TRUE(run.recorder.calls.empty());
      continue;
    }
    EXPECT_EQ(run.recorder.violations, std::vector<std::string>{});
    EXPECT_EQ(run.recorder.named("endDocument").size(), 1u);
  }
}

} // namespace
