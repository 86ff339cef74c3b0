// xyw as it meets an archive, run as a user runs it: no file it did not
// make is ever replaced, any input is read (pipes, standard input,
// process substitutions), a whole tree is converted with what is skipped
// told and recorded in the manifest, damaged documents are named and can
// be salvaged, and the progress bar stays on a terminal that does not
// take the output.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "convert_support.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

const std::string kGood = doc("Hello {MDBO}world{MDNM}.\r\n\x1a");
// PW with a unit the reader does not know fails the reading after the
// first paragraph.
const std::string kDamaged = doc("Start {MDBO}bold\r\n{PW1XX}After\r\n\x1a");

struct timespec modified(const fs::path &p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mtim;
}

// 1 April 1993, noon, as a file's modification time.
void setOld(const fs::path &p) {
  struct tm when {};
  when.tm_year = 93;
  when.tm_mon = 3;
  when.tm_mday = 1;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  const struct timespec times[2] = {{0, UTIME_OMIT}, {mktime(&when), 0}};
  ::utimensat(AT_FDCWD, p.c_str(), times, 0);
}

// -o onto what is there: an input of the run, a link, a special file.
TEST(ConvertArchive, AnOutputNeverReplacesWhatTheToolDidNotMake) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  const std::string a = quote((s / "a.xyw").string());
  struct Case {
    const char *name;
    std::function<fs::path()> make; // the target of -o
    int status;
    std::string message; // on stderr; empty: none
    std::function<void(const fs::path &)> check;
  };
  const Case cases[] = {
      {"the input itself", [&] { return s / "a.xyw"; }, 1,
       "a.xyw: is an input of this run; not replaced",
       [&](const fs::path &) { EXPECT_EQ(readFile(s / "a.xyw"), kGood); }},
      {"a link to the input",
       [&] {
         fs::create_symlink(s / "a.xyw", s / "to-input");
         return s / "to-input";
       },
       1, "to-input: is an input of this run; not replaced",
       [&](const fs::path &) { EXPECT_EQ(readFile(s / "a.xyw"), kGood); }},
      {"a link to a file",
       [&] {
         writeFile(s / "real.txt", "old");
         fs::permissions(s / "real.txt", fs::perms(0640));
         fs::create_symlink("real.txt", s / "link.txt");
         return s / "link.txt";
       },
       0, "",
       [&](const fs::path &target) {
         EXPECT_TRUE(fs::is_symlink(target));
         EXPECT_EQ(readFile(s / "real.txt"), "Hello world.\n");
         EXPECT_EQ(fs::status(s / "real.txt").permissions(), fs::perms(0640));
       }},
      {"a link to nothing",
       [&] {
         fs::create_symlink("nowhere.txt", s / "dangling.txt");
         return s / "dangling.txt";
       },
       1, "dangling.txt: is a symbolic link to a file that is not there",
       [&](const fs::path &target) {
         EXPECT_TRUE(fs::is_symlink(target));
         EXPECT_FALSE(fs::exists(s / "nowhere.txt"));
       }},
      {"a device", [&] { return fs::path("/dev/null"); }, 0, "",
       [&](const fs::path &target) { EXPECT_TRUE(fs::is_character_file(target)); }},
      {"a folder",
       [&] {
         fs::create_directory(s / "folder");
         return s / "folder" / "";
       },
       0, "",
       [&](const fs::path &) { EXPECT_EQ(readFile(s / "folder" / "a.txt"), "Hello world.\n"); }},
      {"an existing output",
       [&] {
         writeFile(s / "earlier.txt", "earlier");
         fs::permissions(s / "earlier.txt", fs::perms(0600));
         return s / "earlier.txt";
       },
       0, "",
       [&](const fs::path &target) {
         EXPECT_EQ(readFile(target), "Hello world.\n");
         EXPECT_EQ(fs::status(target).permissions(), fs::perms(0600));
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = c.make();
    const ToolRun run = runXyw("text " + a + " -o " + quote(target.string()), s.path());
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.message.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    }
    c.check(target);
  }
  // No temporary file stays behind anywhere.
  for (const std::string &name : tree(s.path()))
    EXPECT_NE(name[0], '.') << name;
}

TEST(ConvertArchive, AFifoIsWrittenIntoAndStays) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  ASSERT_EQ(mkfifo((s / "fifo").c_str(), 0600), 0);
  const ToolRun run = runShell("cd " + quote(s.path().string()) +
                                   " && { cat fifo > got & } && $XYW text a.xyw -o fifo; wait",
                               s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(s / "got"), "Hello world.\n");
  EXPECT_TRUE(fs::is_fifo(s / "fifo"));
}

// A folder converted into itself: "letter.txt" is a document, and its
// text goes beside it, not over it; --no-clobber leaves earlier outputs.
TEST(ConvertArchive, InputsNamedLikeOutputsAndEarlierOutputs) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  fs::create_directory(s / "d");
  writeFile(s / "d" / "letter.txt", kGood);
  writeFile(s / "d" / "memo.xyw", kGood);
  const std::string d = quote((s / "d").string());
  ToolRun run = runXyw("text " + d + " -o " + d, s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(s / "d" / "letter.txt"), kGood);
  EXPECT_EQ(readFile(s / "d" / "letter.txt.txt"), "Hello world.\n");
  EXPECT_EQ(readFile(s / "d" / "memo.txt"), "Hello world.\n");

  writeFile(s / "d" / "memo.txt", "kept");
  fs::remove(s / "d" / "letter.txt.txt");
  run = runXyw("text -n -v " + quote((s / "d" / "memo.xyw").string()) + " " +
                   quote((s / "d" / "letter.txt").string()) + " -o " + d,
               s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(s / "d" / "memo.txt"), "kept");
  EXPECT_EQ(readFile(s / "d" / "letter.txt.txt"), "Hello world.\n");
  EXPECT_NE(run.err.find("memo.txt exists (--no-clobber)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("converted 1 of 2 files; 1 skipped"), std::string::npos) << run.err;
}

// Documents of one name in two folders, to one output folder.
TEST(ConvertArchive, NamesThatMeetAreToldApartAndRecorded) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  fs::create_directories(s / "A");
  fs::create_directories(s / "B");
  writeFile(s / "A" / "a.xyw", kGood);
  writeFile(s / "B" / "a.xyw", kGood);
  const ToolRun run =
      runXyw("text " + quote((s / "A").string()) + " " + quote((s / "B").string()) + " -o " +
                 quote((s / "out").string()) + " --manifest " + quote((s / "m.jsonl").string()),
             s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree(s / "out"), (std::set<std::string>{"a.xyw-2.txt", "a.xyw.txt"}));
  const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0]["output"], (s / "out" / "a.xyw.txt").string());
  EXPECT_EQ(m[1]["output"], (s / "out" / "a.xyw-2.txt").string());
  EXPECT_EQ(m[0]["clash"], "a.txt");
  EXPECT_EQ(m[1]["clash"], "a.txt");
}

// What the output had to do otherwise is told, unless -q, and recorded.
TEST(ConvertArchive, WarningsAreToldAndRecorded) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path in = s / "narrow.xyw";
  writeFile(in, doc("{OF4.5IN,4.5IN}Text on a page with no room for it.\r\n\x1a"));
  ToolRun run = runXyw("html " + quote(in.string()) + " -o " + quote((s / "out").string() + "/") +
                           " --manifest " + quote((s / "m.jsonl").string()),
                       s.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "xyw: " + in.string() +
                         ": warning: the page (8.5 in by 11 in, margins 4.5 in left, 4.5 in "
                         "right, 1 in top, 0.8 in bottom) leaves no room for text; the default "
                         "page is used\n");
  const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
  ASSERT_EQ(m.size(), 1u);
  ASSERT_EQ(m[0]["warnings"].size(), 1u);
  EXPECT_NE(m[0]["warnings"][0].get<std::string>().find("leaves no room for text"),
            std::string::npos);
  run = runXyw("html -q " + quote(in.string()), s.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// A table whose columns cannot fit the text is narrowed, with a warning
// that says how far; one that fits says nothing.
TEST(ConvertArchive, ATableTooWideForTheTextIsNarrowedWithAWarning) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "wide.xyw", doc("{SN1,6,10}a\tb\tc\r\n{SN0}\r\n\x1a"));
  writeFile(s / "fits.xyw", doc("{SN1,3,5}a\tb\tc\r\n{SN0}\r\n\x1a"));
  ToolRun run = runXyw("html " + quote((s / "wide.xyw").string()) + " -o " +
                           quote((s / "wide.html").string()),
                       s.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "xyw: " + (s / "wide.xyw").string() +
                         ": warning: table 1: its columns take 11.50 in, more than the 6.50 in of "
                         "the text; they are narrowed to fit\n");
  EXPECT_NE(readFile(s / "wide.html").find("<table class=\"xy-table\" style=\"width:468pt;"),
            std::string::npos);
  run = runXyw("html " + quote((s / "fits.xyw").string()), s.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// Headers and footers are copied onto every page, but a long one on many
// pages only within a budget, with a warning: the page stays one a browser
// opens. The page break at the end starts no page of its own.
TEST(ConvertArchive, HeadersOnManyPagesStayWithinABudget) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  std::string body = "{RHA1;" + std::string(200000, 'h') + "}";
  for (int i = 0; i < 400; ++i)
    body += "page{PG}\r\n";
  writeFile(s / "long.xyw", doc(body + "\x1a"));
  ToolRun run = runXyw("html " + quote((s / "long.xyw").string()) + " -o " +
                           quote((s / "long.html").string()),
                       s.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("warning: headers and footers are shown on the first 167 of 400 pages"),
            std::string::npos)
      << run.err;
  const std::string html = readFile(s / "long.html");
  EXPECT_NE(html.find("id=\"page-400\""), std::string::npos);
  EXPECT_EQ(html.find("id=\"page-401\""), std::string::npos);
  EXPECT_LT(html.size(), std::size_t{40} << 20);
}

TEST(ConvertArchive, AnyInputIsRead) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "in.xyw", kGood);
  const std::string in = quote((s / "in.xyw").string());
  const std::string lines[] = {
      "cat " + in + " | $XYW text -", "$XYW text - < " + in,
      "$XYW text /dev/stdin < " + in, "cat " + in + " | $XYW text /dev/stdin",
      "$XYW text <(cat " + in + ")",  "cat " + in + " | $XYW text -o - -",
  };
  for (const std::string &line : lines) {
    SCOPED_TRACE(line);
    const ToolRun run = runShell(line, s.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Hello world.\n");
    EXPECT_EQ(run.err, "");
  }
  // dump reads any input too.
  const ToolRun dumped = runXyw("dump " + in, s.path());
  const ToolRun piped = runShell("cat " + in + " | $XYW dump -", s.path());
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, dumped.out);
  // Standard input among files, into a folder; a damaged one named as such.
  writeFile(s / "bad.xyw", kDamaged);
  ToolRun run = runShell(
      "cat " + in + " | $XYW html - " + in + " -o " + quote((s / "out").string()), s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree(s / "out"), (std::set<std::string>{"in.html", "stdin.html"}));
  EXPECT_NE(readFile(s / "out" / "stdin.html").find("<title>document</title>"), std::string::npos);
  run = runShell("$XYW text - < " + quote((s / "bad.xyw").string()), s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("xyw: standard input: ", 0), 0u) << run.err;
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
}

// Ended by a signal while it copies a pipe, the tool leaves no temporary
// file behind (the copy, like an output's temporary, is removed) and ends
// as the signal ends it.
TEST(ConvertArchive, ASignalLeavesNoTemporaryBehind) {
  XYW_REQUIRE_TOOL();
  const std::string tool = xywBinary().string();
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(sig));
    ScratchDir s;
    const fs::path tmp = s / "tmp";
    fs::create_directory(tmp);
    const std::string out = (s / "out.txt").string();
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(pipeFds[0], STDIN_FILENO);
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::setenv("TMPDIR", tmp.c_str(), 1);
      ::execl(tool.c_str(), tool.c_str(), "text", "-", "-o", out.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(pipeFds[0]);
    // The start of a document: the tool waits for the rest with its copy
    // open.
    ASSERT_EQ(::write(pipeFds[1], kGood.data(), 8), 8);
    for (int i = 0; i < 1000 && tree(tmp).empty(); ++i)
      ::usleep(10000);
    EXPECT_EQ(tree(tmp).size(), 1u) << "no copy of the pipe appeared";
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeFds[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(tree(tmp), std::set<std::string>{});
    EXPECT_FALSE(fs::exists(out));
  }
}

// A tree of documents and other files, in folders and hidden places.
void makeArchive(const fs::path &old) {
  fs::create_directories(old / "sub" / "deep");
  fs::create_directories(old / ".hidden");
  fs::create_directories(old / "skip");
  writeFile(old / "a.xyw", kGood);
  writeFile(old / "bad.xyw", kDamaged);
  writeFile(old / "prog.exe", std::string("MZ\x90\x00\x03\x00\x00\x00", 8) + "program");
  writeFile(old / "run.sh", "#!/bin/sh\necho hello\n");
  writeFile(old / "sub" / "report.xyw", kGood);
  writeFile(old / "sub" / "report.doc", kGood);
  writeFile(old / "sub" / "deep" / "B.XYW", kGood);
  writeFile(old / ".d.xyw", kGood);
  writeFile(old / ".hidden" / "c.xyw", kGood);
  writeFile(old / "skip" / "x.xyw", kGood);
}

TEST(ConvertArchive, ATreeIsMirroredAndRecorded) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path old = s / "OLD", out = s / "NEW";
  makeArchive(old);
  const std::string args = "html -r " + quote(old.string()) + " -o " + quote(out.string()) +
                           " --exclude skip --manifest " + quote((s / "m.jsonl").string());
  ToolRun run = runXyw(args, s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(tree(out), (std::set<std::string>{"a.html", "sub/", "sub/deep/", "sub/deep/B.html",
                                              "sub/report.doc.html", "sub/report.xyw.html"}));
  // One line for the damaged document, the summary and the failures.
  const std::string bad = (old / "bad.xyw").string();
  EXPECT_EQ(run.err.rfind("xyw: " + bad + ": ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("\nconverted 4 of 7 files; 1 failed, 2 skipped\nfailed: " + bad + "\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(lineCount(run.err), 3u) << run.err;

  // The manifest: one line per input, in their order.
  const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
  ASSERT_EQ(m.size(), 7u);
  const char *const inputs[] = {"a.xyw",          "bad.xyw",        "prog.exe",      "run.sh",
                                "sub/deep/B.XYW", "sub/report.doc", "sub/report.xyw"};
  const char *const statuses[] = {"converted", "failed",    "skipped",  "skipped",
                                  "converted", "converted", "converted"};
  for (std::size_t i = 0; i < m.size(); ++i) {
    SCOPED_TRACE(m[i].dump());
    EXPECT_EQ(m[i]["input"], (old / inputs[i]).string());
    EXPECT_EQ(m[i]["status"], statuses[i]);
    EXPECT_TRUE(m[i]["warnings"].is_array());
    EXPECT_GE(m[i]["time"].get<double>(), 0.0);
    if (m[i]["status"] == "converted") {
      EXPECT_EQ(m[i]["bytes"], fs::file_size(m[i]["output"].get<std::string>()));
    }
  }
  EXPECT_EQ(m[1]["error"], bad + ": unknown unit in PW at byte 18 (main text)");
  EXPECT_NE(m[2]["reason"].get<std::string>().find("not a document (DOS/Windows program"),
            std::string::npos);
  EXPECT_NE(m[3]["reason"].get<std::string>().find("script"), std::string::npos);
  EXPECT_EQ(m[5]["clash"], "report.html");
  EXPECT_EQ(m[6]["clash"], "report.html");
  EXPECT_FALSE(m[0].contains("clash"));

  // The run again, with its manifest in the tree: the manifest is not
  // taken for a document, nor replaced as an input.
  const std::string again = "html -r -q " + quote(old.string()) + " -o " + quote(out.string()) +
                            " --exclude skip --manifest " + quote((old / "m.jsonl").string());
  ASSERT_EQ(runXyw(again, s.path()).status, 1);
  run = runXyw(again, s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(jsonLines(readFile(old / "m.jsonl")).size(), 7u);
  fs::remove(old / "m.jsonl");

  // A second run does not walk into its own output inside the tree.
  const fs::path inside = old / "html";
  ASSERT_EQ(runXyw("html -r -q " + quote(old.string()) + " -o " + quote(inside.string()), s.path())
                .status,
            1);
  run = runXyw("html -r -q " + quote(old.string()) + " -o " + quote(inside.string()), s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err; // the damaged document; -q says no more
  EXPECT_FALSE(fs::exists(inside / "html"));
}

// What is chosen: globs in any capitals, hidden files on request, every
// file with --all; and what a dry run says without writing.
TEST(ConvertArchive, ChoosingTheFiles) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path old = s / "OLD";
  makeArchive(old);
  struct Case {
    std::string options;
    std::set<std::string> outputs;
  };
  const Case cases[] = {
      {"--include '*.xyw' --exclude bad.xyw",
       {"a.txt", "skip/", "skip/x.txt", "sub/", "sub/deep/", "sub/deep/B.txt", "sub/report.txt"}},
      {"--include 'sub/*' --include '*/deep/*'",
       {"sub/", "sub/deep/", "sub/deep/B.txt", "sub/report.doc.txt", "sub/report.xyw.txt"}},
      {"--hidden --include '*.xyw' --exclude bad.xyw --exclude sub --exclude skip",
       {".d.txt", ".hidden/", ".hidden/c.txt", "a.txt"}},
      {"--all --exclude '*.xyw' --exclude sub --exclude skip", {"prog.txt", "run.txt"}},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path out = s / ("out" + std::to_string(++n));
    const ToolRun run =
        runXyw("text -r " + c.options + " " + quote(old.string()) + " -o " + quote(out.string()),
               s.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(tree(out), c.outputs);
  }
  // Without -r only the folder's own files; with --dry-run nothing is
  // written, and every file is named with where it would go.
  const fs::path planned = s / "planned";
  const ToolRun run =
      runXyw("text --dry-run " + quote(old.string()) + " -o " + quote(planned.string()) +
                 " --manifest " + quote((s / "m.jsonl").string()),
             s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(planned));
  EXPECT_FALSE(fs::exists(s / "m.jsonl"));
  EXPECT_NE(run.out.find((old / "a.xyw").string() + " -> " + (planned / "a.txt").string() + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find((old / "prog.exe").string() + ": skipped: not a document"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(lineCount(run.out), 4u) << run.out;
}

// Named on the command line, a file that is no document is an error; in
// a folder it is skipped.
TEST(ConvertArchive, AFileThatIsNoDocumentNamedOnTheCommandLine) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "prog.exe", std::string("MZ\x90\x00\x03\x00\x00\x00", 8) + "program");
  ToolRun run = runXyw("text " + quote((s / "prog.exe").string()), s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "xyw: " + (s / "prog.exe").string() +
                         ": not a document (DOS/Windows program (MZ header)); --all converts it "
                         "anyway\n");
  run = runXyw("text --all " + quote((s / "prog.exe").string()), s.path());
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(ConvertArchive, DatesAndTimesComeFromTheFile) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path memo = s / "memo.xyw";
  writeFile(memo, doc("Dated {DAd Mmmm, yyyy}.\r\n\x1a"));
  setOld(memo);
  EXPECT_EQ(runXyw("text --date=mtime " + quote(memo.string()), s.path()).out,
            "Dated 1 April, 1993.\n");
  EXPECT_EQ(runXyw("text --date mtime " + quote(memo.string()), s.path()).out,
            "Dated 1 April, 1993.\n");
  EXPECT_EQ(runXyw("text --date 2001-02-03 " + quote(memo.string()), s.path()).out,
            "Dated 3 February, 2001.\n");
  // Each output keeps its source's modification time.
  ASSERT_EQ(
      runXyw("html " + quote(memo.string()) + " -o " + quote((s / "out").string() + "/"), s.path())
          .status,
      0);
  const struct timespec source = modified(memo), output = modified(s / "out" / "memo.html");
  EXPECT_EQ(output.tv_sec, source.tv_sec);
  EXPECT_EQ(output.tv_nsec, source.tv_nsec);
}

TEST(ConvertArchive, DamagedDocumentsAreNamedAndCanBeSalvaged) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "bad.xyw", kDamaged);
  writeFile(s / "good.xyw", kGood);
  const std::string bad = quote((s / "bad.xyw").string());
  // Without --salvage: one line, nothing written.
  ToolRun run = runXyw("text " + bad + " -o " + quote((s / "bad.txt").string()), s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(lineCount(run.err), 1u) << run.err;
  EXPECT_EQ(run.err,
            "xyw: " + (s / "bad.xyw").string() + ": unknown unit in PW at byte 18 (main text)\n");
  EXPECT_FALSE(fs::exists(s / "bad.txt"));

  // With it: what was read, marked where the reading stopped.
  run = runXyw("text --salvage " + bad, s.path());
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "Start bold\n=== xyw: the document could not be read past this point: "
                     "unknown unit in PW at byte 18 (main text) ===\n");
  EXPECT_NE(run.err.find("; written as far as it was read (--salvage)\n"), std::string::npos);
  run = runXyw("html --salvage " + bad, s.path());
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.out.find("<span class=\"b\">bold</span></p>\n<p class=\"xyw-cut\" role=\"note\">"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("</main>"), std::string::npos);

  // Among others: the summary says so; a failure outright still counts more.
  run = runXyw("html --salvage -o " + quote((s / "out").string()) + " " + bad + " " +
                   quote((s / "good.xyw").string()),
               s.path());
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("converted 1 of 2 files; 1 salvaged\nsalvaged: "), std::string::npos)
      << run.err;
  EXPECT_EQ(tree(s / "out"), (std::set<std::string>{"bad.html", "good.html"}));
  run = runXyw("html --salvage -o " + quote((s / "out").string()) + " " + bad + " " +
                   quote((s / "missing.xyw").string()),
               s.path());
  EXPECT_EQ(run.status, 1);
}

// The bar is drawn on a terminal that does not take the output, and is
// cleared before every line and at the end.
TEST(ConvertArchive, TheProgressBarStaysOffTheOutput) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  writeFile(s / "bad.xyw", kDamaged);
  const std::string a = quote((s / "a.xyw").string()), bad = quote((s / "bad.xyw").string());
  const std::string clear = "\r\x1b[2K";

  ToolRun run = runOnTerminal("html -o " + quote((s / "out").string()) + " " + a + " " + bad,
                              s.path(), false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(clear + "["), std::string::npos) << run.err;
  // The error line starts on a cleared line, and after the last clear
  // only the summary follows.
  EXPECT_NE(run.err.find(clear + "xyw: "), std::string::npos) << run.err;
  const std::string tail = run.err.substr(run.err.rfind(clear) + clear.size());
  EXPECT_EQ(tail.rfind("converted 1 of 2 files; 1 failed\r\n", 0), 0u) << tail;

  // The output on the same terminal: no bar at all.
  run = runOnTerminal("text " + a + " " + bad + " -o " + quote((s / "out2").string()) + " -q",
                      s.path(), true);
  EXPECT_EQ(run.status, 1);
  run = runOnTerminal("text " + a, s.path(), true);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "Hello world.\r\n");
  // Nor with -q; and a binary format is refused on a terminal.
  run = runOnTerminal("html -q -o " + quote((s / "out3").string()) + " " + a, s.path(), false);
  EXPECT_EQ(run.err, "");
  if (runXyw("--help", s.path()).out.find("\n  odt ") != std::string::npos) {
    run = runOnTerminal("odt " + a, s.path(), true);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("xyw: odt output is binary"), std::string::npos) << run.err;
  }
}

TEST(ConvertProbe, SaysWhatEachFileIs) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  struct Case {
    const char *name;
    std::string bytes;
    std::string line; // after "path: "
  };
  const Case cases[] = {
      {"a.xyw", kGood, "document, excellent confidence: 2 embedded commands (MD)"},
      {"notes.txt", "Plain words.\r\n", "text, weak confidence: text without embedded commands"},
      {"prog.exe", std::string("MZ\x90\x00", 4), "program (not converted), none confidence"},
      {"pack.zip", std::string("PK\x03\x04", 4) + "rest", "archive (not converted)"},
      {"run.sh", "#!/bin/sh\n", "script (not converted)"},
  };
  std::string args = "probe";
  for (const Case &c : cases) {
    writeFile(s / c.name, c.bytes);
    args += " " + quote((s / c.name).string());
  }
  ToolRun run = runXyw(args, s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lineCount(run.out), std::size(cases)) << run.out;
  for (const Case &c : cases)
    EXPECT_NE(run.out.find((s / c.name).string() + ": " + c.line), std::string::npos) << run.out;

  run = runXyw(args + " --json", s.path());
  const std::vector<nlohmann::json> found = jsonLines(run.out);
  ASSERT_EQ(found.size(), std::size(cases));
  EXPECT_EQ(found[0]["document"], true);
  EXPECT_EQ(found[0]["kind"], "document");
  EXPECT_EQ(found[0]["commands"], 2);
  EXPECT_EQ(found[2]["document"], false);
  EXPECT_EQ(found[2]["kind"], "program");

  // A folder's files, standard input, and a file that is not there.
  run = runShell("cat " + quote((s / "a.xyw").string()) + " | $XYW probe - " +
                     quote(s.path().string()) + " " + quote((s / "missing").string()),
                 s.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("standard input: document"), std::string::npos) << run.out;
  EXPECT_EQ(lineCount(run.out), 1 + std::size(cases)) << run.out;
  EXPECT_EQ(run.err, "xyw: " + (s / "missing").string() + ": no such file\n");
}

} // namespace
