// The text and html subcommands as a user meets them: where output goes,
// many files at once, one-line errors naming the file, the exit status,
// no half-written output, help.
#include <algorithm>
#include <limits>

#include "convert_support.h"
#include "fields.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

// The bold codes come out as nothing in text and as a span with class "b" in html, so one input
// tells the two renderers apart. Its line end is CR LF, while the expected text ends in a single
// LF.
const std::string kGood = doc("Hello {MDBO}world{MDNM}.\r\n\x1a");
// PW with a unit the reader does not know fails the fill call.
const std::string kFailing = doc("Start\r\n{PW1XX}After\r\n\x1a");

// Gives bare names, not paths, and does not descend into subfolders. Dot files are listed too, so
// a temporary file left behind breaks any comparison made with this. A folder that does not exist
// throws, which fails the calling test.
std::vector<std::string> listing(const fs::path &dir) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, and the callers compare against a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConvertCli, OneFileToStandardOutputOrToAFile) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  ToolRun run = runXyw("text " + quote((s / "a.xyw").string()), s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Hello world.\n");
  // A single successful conversion is silent: the "converted N of M" line belongs to runs over
  // several files.
  EXPECT_EQ(run.err, "");

  run = runXyw("html " + quote((s / "a.xyw").string()) + " -o " + quote((s / "a.html").string()),
               s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string html = readFile(s / "a.html");
  // rfind with position 0 can match at index 0 alone, so this asks whether the page starts with
  // the doctype. The same idiom checks the start of stderr in later tests.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.find("Hello <span class=\"b\">world</span>."), std::string::npos) << html;
  // The exact listing also shows that writing through -o leaves nothing else beside the output.
  EXPECT_EQ(listing(s.path()), (std::vector<std::string>{"a.html", "a.xyw"}));
}

TEST(ConvertCli, ErrorsNameTheFileOnOneLine) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  fs::create_directory(s / "dir");
  writeFile(s / "bad.xyw", kFailing);
  struct Case {
    std::string args;
    std::string message; // expected on stderr
  };
  const std::string missing = (s / "missing.xyw").string();
  const std::string dir = (s / "dir").string();
  const std::string bad = (s / "bad.xyw").string();
  // The offset counts from zero in the main text: "Start" is five bytes and CR LF two, so the
  // brace of the bad code is at byte 7.
  const Case cases[] = {
      {"text " + quote(missing), "xyw: " + missing + ": no such file\n"},
      {"text " + quote(bad), "xyw: " + bad + ": unknown unit in PW at byte 7 (main text)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = runXyw(c.args, s.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    // Each expected message ends in a newline and was matched at the start, so a count of one
    // rules out any further complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The bad document has readable text before its fault, yet "Start" must not reach standard
    // output when the conversion fails.
    EXPECT_EQ(run.out, "");
  }

#ifndef _WIN32
  // Root opens a file whatever its permission bits say, so under root this conversion would
  // succeed and the check would fail.
  if (geteuid() != 0) {
    writeFile(s / "locked.xyw", kGood);
    fs::permissions(s / "locked.xyw", fs::perms::none);
    const ToolRun locked = runXyw("text " + quote((s / "locked.xyw").string()), s.path());
    EXPECT_EQ(locked.status, 1);
    // The match stops at "cannot open", which leaves the wording of the system's reason free.
    EXPECT_NE(locked.err.find("locked.xyw: cannot open"), std::string::npos) << locked.err;
  }
#endif
}

// Three of the five files count as inputs: one.xyw, two.doc and bad.xyw. The dot file and the one
// in the subfolder are passed over without a message, hence "2 of 3" in the summary.
TEST(ConvertCli, ADirectoryOfFilesWithAFailure) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  fs::create_directories(s / "in" / "sub");
  writeFile(s / "in" / "one.xyw", kGood);
  writeFile(s / "in" / "two.doc", kGood);
  writeFile(s / "in" / "bad.xyw", kFailing);
  writeFile(s / "in" / ".hidden", kGood);
  writeFile(s / "in" / "sub" / "deep.xyw", kGood); // not recursed into
  for (const char *jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs);
    // Each job count gets a folder of its own, out1 or out4, so the second run does not meet the
    // first one's outputs and the two can be compared afterwards.
    const fs::path out = s / (std::string("out") + jobs);
    const ToolRun run = runXyw("html --jobs " + std::string(jobs) + " -o " + quote(out.string()) +
                                   " " + quote((s / "in").string()),
                               s.path());
    // One failed document makes the whole run exit 1, although the other two were converted and
    // their outputs stay.
    EXPECT_EQ(run.status, 1);
    // One line for the failure, one summary; no progress bar off a terminal.
    EXPECT_NE(run.err.find("bad.xyw: unknown unit in PW at byte 7 (main text)\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("converted 2 of 3 files; 1 failed\nfailed: " +
                           (s / "in" / "bad.xyw").string() + "\n"),
              std::string::npos)
        << run.err;
    // Three newlines: one for the error and two for the summary, which puts the failed path on a
    // line of its own.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
    // No output, and no temporary file, for the failed document.
    EXPECT_EQ(listing(out), (std::vector<std::string>{"one.html", "two.html"}));
  }
  // The number of jobs must not affect the bytes of an output.
  EXPECT_EQ(readFile(s / "out1" / "one.html"), readFile(s / "out4" / "one.html"));
}

TEST(ConvertCli, ManyFilesNeedAnOutputDirectory) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  writeFile(s / "a.doc", kGood);
  const std::string a = quote((s / "a.xyw").string()), b = quote((s / "a.doc").string());
  // Without -o both documents would share standard output, so the run is refused as a usage error,
  // status 2, and not as a failed conversion, status 1.
  ToolRun run = runXyw("text " + a + " " + b, s.path());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("give -o DIR"), std::string::npos);

  // Two inputs with the same stem keep their whole names.
  run = runXyw("text -o " + quote((s / "out").string()) + " " + a + " " + b, s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "converted 2 of 2 files\n");
  // Both inputs would claim a.txt. Neither gets it: each appends .txt to its full name, so the
  // result does not favour whichever was named first.
  EXPECT_EQ(listing(s / "out"), (std::vector<std::string>{"a.doc.txt", "a.xyw.txt"}));
}

// Every usage error exits 2 with one line that names the word at fault,
// and nothing is written.
TEST(ConvertCli, UsageErrorsExitTwoAndNameTheWord) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  fs::create_directory(s / "dir");
  const std::string a = quote((s / "a.xyw").string());
  struct Case {
    std::string args;
    // Compared as a prefix. An entry that ends in a newline pins the whole line; one without
    // leaves the rest of the line open.
    std::string message; // the line on stderr, after "xyw: "
  };
  // Where an unknown option stands decides which help is suggested: before the subcommand the
  // tool's own, after it that of the subcommand. The entry with \033 passes a raw escape byte
  // inside shell quotes and expects it back as the visible characters \x1b, so that an error
  // message cannot drive the terminal. Naming a.xyw twice counts as two files, and so needs a
  // folder.
  const Case cases[] = {
      {"", "a command is required (the commands are dump, text, html"},
      {"bogus", "bogus: no such command (the commands are dump, text, html"},
      {"--bogus", "unknown option --bogus (see xyw --help)\n"},
      {"--bogus text " + a, "unknown option --bogus (see xyw --help)\n"},
      {"text --bogus " + a, "unknown option --bogus (see xyw text --help)\n"},
      {"text --bogus -z " + a, "unknown options --bogus, -z (see xyw text --help)\n"},
      {"dump " + a + " " + a, "unexpected argument " + (s / "a.xyw").string()},
      {"'\033[2Jbogus'", "\\x1b[2Jbogus: no such command"},
      {"html", "FILE is required (see xyw html --help)"},
      {"text -j 0 " + a, "--jobs: "},
      {"text --date tomorrow " + a,
       "--date tomorrow: not a date of the form YYYY-MM-DD, nor mtime"},
      {"text " + a + " " + a, "2 files need an output folder: give -o DIR"},
      {"text " + quote((s / "dir").string()),
       (s / "dir").string() + ": is a folder; give -o DIR to convert the documents in it"},
      {"text - -", "-: standard input can be read only once"},
      {"text -q -v " + a, "--quiet excludes --verbose"},
      {"text --manifest - " + a, "--manifest -: standard output already takes"},
      {"text " + a + " --manifest " + a + " -o " + quote((s / "out").string()),
       (s / "a.xyw").string() + ": is an input of this run; the manifest must go elsewhere"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = runXyw(c.args, s.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("xyw: " + c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Checked once after all the cases, so output from any of them would show. The last case names
  // an output folder, which must not have been created either.
  EXPECT_EQ(listing(s.path()), (std::vector<std::string>{"a.xyw", "dir"}));
  // The last case offers the input itself as the manifest, which would overwrite it if the refusal
  // came too late.
  EXPECT_EQ(readFile(s / "a.xyw"), kGood);
}

TEST(ConvertCli, AFailedConversionKeepsTheEarlierOutput) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "doc.xyw", kGood);
  const std::string out = quote((s / "doc.txt").string());
  // Asserted, because the checks below mean nothing unless there is an earlier output to keep.
  ASSERT_EQ(runXyw("text -o " + out + " " + quote((s / "doc.xyw").string()), s.path()).status, 0);
  // The same path now holds a document that fails, so the second run aims at the very output the
  // first one made.
  writeFile(s / "doc.xyw", kFailing);
  EXPECT_EQ(runXyw("text -o " + out + " " + quote((s / "doc.xyw").string()), s.path()).status, 1);
  // The old text survives whole, so the existing file is neither emptied nor partly overwritten
  // before the new conversion has succeeded.
  EXPECT_EQ(readFile(s / "doc.txt"), "Hello world.\n");
  EXPECT_EQ(listing(s.path()), (std::vector<std::string>{"doc.txt", "doc.xyw"}));
}

TEST(ConvertCli, DatesAndPlaceholders) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "d.xyw", doc("On {DAd Mmmm, yyyy}, page {PN}.\r\n\x1a"));
  const std::string in = quote((s / "d.xyw").string());
  // Day and month differ in this date, so swapping them would show: 02-03 has to give 3 February,
  // with no leading zero on the day.
  EXPECT_EQ(runXyw("text --date 2001-02-03 " + in, s.path()).out, "On 3 February, 2001, page #.\n");
  EXPECT_EQ(runXyw("text --placeholders " + in, s.path()).out, "On [date], page [page].\n");
  // The first has the right shape but names a day February lacks, the second a thirteenth month,
  // the third is no date at all, and the last lacks the leading zeros.
  for (const char *bad : {"2001-02-30", "2001-13-01", "tomorrow", "2001-2-3"}) {
    const ToolRun run = runXyw(std::string("text --date ") + bad + " " + in, s.path());
    EXPECT_EQ(run.status, 2) << bad;
    EXPECT_NE(run.err.find("YYYY-MM-DD"), std::string::npos) << bad;
  }
}

TEST(ConvertCli, Help) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const ToolRun top = runXyw("--help", s.path());
  EXPECT_EQ(top.status, 0);
  // The tool's own name, not the path it was run by: the manual page is
  // made from this text.
  EXPECT_NE(top.out.find("\nUsage: xyw [OPTIONS] SUBCOMMAND\n"), std::string::npos) << top.out;
  // The newline and two spaces tie each match to an entry in the command list, so a mention of the
  // word in running text does not count.
  for (const char *command : {"\n  text ", "\n  html ", "\n  probe ", "\n  dump "})
    EXPECT_NE(top.out.find(command), std::string::npos) << command;
  // The exit statuses and the archive's example.
  EXPECT_NE(top.out.find("\nExit status:\n  0  "), std::string::npos) << top.out;
  for (const char *status : {"\n  1  ", "\n  2  ", "\n  3  "})
    EXPECT_NE(top.out.find(status), std::string::npos) << status;
  EXPECT_NE(top.out.find("xyw html -r OLD -o NEW --manifest m.jsonl"), std::string::npos);
  const ToolRun version = runXyw("--version", s.path());
  EXPECT_EQ(version.status, 0);
  // Adjacent string literals are joined, so XYW_VERSION has to be defined as a quoted string, and
  // to the version the tool was built with.
  EXPECT_EQ(version.out, "xyw " XYW_VERSION "\n");
  for (const char *sub : {"text", "html"}) {
    const ToolRun run = runXyw(std::string(sub) + " --help", s.path());
    EXPECT_EQ(run.status, 0) << sub;
    EXPECT_NE(run.out.find("Usage: xyw " + std::string(sub) + " [OPTIONS] FILE..."),
              std::string::npos)
        << run.out;
    for (const char *option :
         {"--output", "--recursive", "--include", "--exclude", "--hidden", "--all", "--no-clobber",
          "--manifest", "--dry-run", "--salvage", "--jobs", "--date", "--quiet", "--verbose"})
      EXPECT_NE(run.out.find(option), std::string::npos) << sub << " " << option;
  }
}

// Documents are converted as they are read, through spools that move to
// temporary files past a megabyte. A document whose output is megabytes
// long, with headers and footers, linked notes, empty notes whose marks
// link nowhere and rules of twenty dashes in the text, must come out of the
// tool, to standard output or to a file, as its tokens render all at once
// with everything in memory.
std::string largeDocument(std::size_t size) {
  std::string d = "{RHA1;Report {MDBO}draft{MDNM} {DA}}{RFO1;Page {PN}}";
  // A hex escape takes in every hex digit that follows it. The t after \x82 is not one, so the
  // escape ends there as intended.
  const char *const words[] = {"alpha ", "beta ", "gamma ", "{MDIT}delta{MDNM} ", "\x82t\x82 "};
  // Counts words, not notes: the notes with text carry this number, so they read "Note 0", "Note
  // 37", "Note 74".
  std::size_t n = 0;
  while (d.size() < size) {
    d += words[n % 5];
    // The intervals differ so that the features fall in changing combinations. At n = 0 all four
    // conditions hold, so the document opens with one word, a note with text, an empty note, a
    // line break and a rule. That makes note 1 a linked note and note 2 an empty one, which the
    // html checks in the test below rely on.
    if (n % 37 == 0)
      d += "{FN1Note " + std::to_string(n) + " text, {MDBO}bold{MDNM}.}";
    if (n % 401 == 0)
      d += "{FN1}"; // an empty note
    if (n % 89 == 0)
      d += "\r\n";
    if (n % 997 == 0)
      d += "\r\n\r\n--------------------\r\n\r\nafter a rule\r\n";
    ++n;
  }
  // The size is a lower bound: the loop stops after the word that reaches it, and this tail is
  // added on top. The document ends directly after a rule, with no line break between it and the
  // end byte.
  return doc(d + "\r\n\r\n--------------------\x1a");
}

TEST(ConvertCli, ALargeDocumentGoesThroughTemporaryFiles) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path in = s / "large.xyw";
  // 3 << 19 is 1,572,864 bytes, one and a half times 1 << 20. The margin is needed because
  // formatting codes vanish from the text output, which must still exceed a megabyte.
  writeFile(in, largeDocument(3u << 19));
  const RecordedDocument recorded = recordDocument(in);
  xyw::render::RenderOptions options;
  // The running header holds a date field, so this date has to match the --date given to the tool
  // below.
  ASSERT_TRUE(xyw::render::parseDate("2024-03-05", options.date));
  options.title = "large.xyw";
  // With both limits at the largest size the expected output is built without spilling or handing
  // on parts, which makes it an independent measure for the streamed run.
  options.spoolMemory = std::numeric_limits<std::size_t>::max();
  options.spoolChunk = std::numeric_limits<std::size_t>::max();
  const std::pair<const char *, Format> formats[] = {{"text", Format::Text},
                                                     {"html", Format::Html}};
  for (const auto &[command, format] : formats) {
    SCOPED_TRACE(command);
    const std::string expected =
        renderRecorded(recorded, format, std::numeric_limits<std::size_t>::max(), options);
    // Guards the test itself: a shorter output would fit in the spools' memory, and the comparison
    // would pass without using a temporary file.
    ASSERT_GT(expected.size(), 1u << 20);
    const std::string args = std::string(command) + " --date 2024-03-05 " + quote(in.string());
    const ToolRun streamed = runXyw(args, s.path());
    ASSERT_EQ(streamed.status, 0) << streamed.err;
    // Compared inside EXPECT_TRUE so that a mismatch does not print two strings of over a megabyte
    // each.
    EXPECT_TRUE(streamed.out == expected);
    // The command doubles as the extension, giving large.text and large.html, so neither format
    // overwrites the other's file.
    const fs::path file = s / (std::string("large.") + command);
    ASSERT_EQ(runXyw(args + " -o " + quote(file.string()), s.path()).status, 0);
    EXPECT_TRUE(readFile(file) == expected) << "to a file";
    if (format == Format::Html) {
      // Linked notes, unlinked empty ones and running headers.
      EXPECT_NE(expected.find("<a id=\"ref-1\" href=\"#note-1\">1</a>"), std::string::npos);
      // The link back from the note section to the mark, the other half of the pair checked above.
      EXPECT_NE(expected.find("href=\"#ref-1\">1.</a>"), std::string::npos);
      // The second note is the empty one, so its number appears as a bare superscript with no link
      // around it.
      EXPECT_NE(expected.find("<sup class=\"note-ref\">2</sup>"), std::string::npos);
      EXPECT_NE(expected.find("<header class=\"running\""), std::string::npos);
    }
  }
}

} // namespace
