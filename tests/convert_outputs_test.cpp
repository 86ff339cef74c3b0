// Where xyw writes, run as a user runs it: into an output folder it
// replaces only its own earlier outputs of the same document (it knows
// them by the mark each carries), never the user's files, a link or what
// another document made; two inputs never meet on one file; /dev/stdout is
// standard output as it is; the manifest is never an output; a stream is
// read once; a dry run fails where the run would; and a signal under -j
// leaves no temporary behind.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "convert_support.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

const std::string kGood = doc("Hello {MDBO}world{MDNM}.\r\n\x1a");
const std::string kGoodText = "Hello world.\n";
const std::string kOther = doc("Another {MDIT}letter{MDNM}.\r\n\x1a");
const std::string kOtherText = "Another letter.\n";

// Every file below root with its bytes ("sub/a.txt"), folders as "sub/",
// links as "-> target".
std::map<std::string, std::string> contents(const fs::path &root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto &e : fs::recursive_directory_iterator(root, ec)) {
    const std::string name = fs::relative(e.path(), root).string();
    if (e.is_symlink())
      files[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      files[name + "/"] = "";
    else if (e.is_regular_file())
      files[name] = readFile(e.path());
    else
      files[name] = "(special)";
  }
  return files;
}

std::string mark(const fs::path &p) {
  char value[4200];
  const ssize_t n = ::getxattr(p.c_str(), "user.xyw.source", value, sizeof value);
  return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// Whether the scratch folder's file system keeps user extended attributes.
bool keepsAttributes(const ScratchDir &s) {
  writeFile(s / "probe", "");
  const bool kept = ::setxattr((s / "probe").c_str(), "user.probe", "1", 1, 0) == 0;
  fs::remove(s / "probe");
  return kept;
}

std::vector<nlohmann::json> jsonLines(const std::string &text) {
  std::vector<nlohmann::json> out;
  std::size_t at = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       at = end + 1, end = text.find('\n', at))
    out.push_back(nlohmann::json::parse(text.substr(at, end - at)));
  return out;
}

std::size_t lineCount(const std::string &s) { return std::count(s.begin(), s.end(), '\n'); }

#define XYW_REQUIRE_ATTRIBUTES(scratch)                                                            \
  do {                                                                                             \
    if (!keepsAttributes(scratch))                                                                 \
      GTEST_SKIP() << "the temporary folder's file system keeps no extended attributes";           \
  } while (0)

// A folder converted into itself with a selection: the files the selection
// left out stay as they are, the outputs go beside them under other names
// (recorded as clashes), a second run replaces those outputs and takes
// none of them for an input.
TEST(ConvertOutputs, AFolderIntoItselfReplacesOnlyItsOwnOutputs) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  XYW_REQUIRE_ATTRIBUTES(s);
  struct Case {
    std::string options;
    std::map<std::string, std::string> outputs; // beside the user's files
  };
  const Case cases[] = {
      {"--include '*.xyw'", {{"letter.xyw.txt", kGoodText}}},
      {"--exclude '*.txt'", {{"letter.xyw.txt", kGoodText}}},
      {"-r --include '*.XYW'", {{"letter.xyw.txt", kGoodText}, {"sub/MEMO.XYW.txt", kOtherText}}},
      // No selection: the user's notes are text, which is a document too.
      {"", {{"letter.xyw.txt", kGoodText}, {"letter.txt.txt", "My own notes.\n"}}},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.options);
    const fs::path d = s / ("D" + std::to_string(++n));
    fs::create_directories(d / "sub");
    writeFile(d / "letter.xyw", kGood);
    writeFile(d / "letter.txt", "My own notes.\r\n");
    writeFile(d / "sub" / "MEMO.XYW", kOther);
    writeFile(d / "sub" / "MEMO.txt", "About the memo.\r\n");
    std::map<std::string, std::string> expected = contents(d);
    for (const auto &[name, text] : c.outputs)
      expected[name] = text;
    const std::string line = "text " + c.options + " " + quote(d.string()) + " -o " +
                             quote(d.string()) + " --manifest " + quote((s / "m.jsonl").string());
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      const ToolRun r = runXyw(line, s.path());
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(contents(d), expected);
      for (const nlohmann::json &entry : jsonLines(readFile(s / "m.jsonl"))) {
        EXPECT_EQ(entry["status"], "converted") << entry.dump();
        EXPECT_TRUE(entry.contains("clash")) << entry.dump();
      }
    }
    // The outputs say what they were made from.
    EXPECT_EQ(mark(d / "letter.xyw.txt"), fs::canonical(d / "letter.xyw").string());
    // A changed document replaces its own output.
    writeFile(d / "letter.xyw", kOther);
    EXPECT_EQ(runXyw(line, s.path()).status, 0);
    EXPECT_EQ(readFile(d / "letter.xyw.txt"), kOtherText);
  }
}

// What an output folder holds at an output's name, and what the run does
// with it: only an earlier output of the same document is replaced;
// anything else stays, and the output takes the next name.
TEST(ConvertOutputs, WhatIsAtAnOutputsNameInAFolder) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  XYW_REQUIRE_ATTRIBUTES(s);
  writeFile(s / "a.xyw", kGood);
  writeFile(s / "b.xyw", kOther);
  writeFile(s / "elsewhere.txt", "elsewhere");
  const std::string a = quote((s / "a.xyw").string());
  const auto earlierRun = [&](const fs::path &out, const std::string &input) {
    ASSERT_EQ(
        runXyw("text " + quote((s / input).string()) + " -o " + quote(out.string() + "/"), s.path())
            .status,
        0);
  };
  struct Case {
    const char *name;
    std::function<void(const fs::path &out)> make; // what out/a.txt is
    std::string options;
    std::string output; // where a.xyw's text goes ("" : nowhere)
    std::string status; // in the manifest
  };
  const Case cases[] = {
      {"a file of the user's", [](const fs::path &out) { writeFile(out / "a.txt", "mine"); }, "",
       "a.xyw.txt", "converted"},
      {"a folder", [](const fs::path &out) { fs::create_directory(out / "a.txt"); }, "",
       "a.xyw.txt", "converted"},
      {"a link to a file of the user's",
       [&](const fs::path &out) { fs::create_symlink(s / "elsewhere.txt", out / "a.txt"); }, "",
       "a.xyw.txt", "converted"},
      {"a link to nothing",
       [](const fs::path &out) { fs::create_symlink("nowhere", out / "a.txt"); }, "", "a.xyw.txt",
       "converted"},
      {"a FIFO", [](const fs::path &out) { ::mkfifo((out / "a.txt").c_str(), 0600); }, "",
       "a.xyw.txt", "converted"},
      {"a link to a device",
       [](const fs::path &out) { fs::create_symlink("/dev/null", out / "a.txt"); }, "", "a.xyw.txt",
       "converted"},
      {"the output of another document",
       [&](const fs::path &out) {
         earlierRun(out, "b.xyw");
         fs::rename(out / "b.txt", out / "a.txt");
       },
       "", "a.xyw.txt", "converted"},
      {"a copy of an earlier output",
       [&](const fs::path &out) {
         earlierRun(out, "a.xyw");
         fs::rename(out / "a.txt", out / "kept.txt");
         writeFile(out / "a.txt", readFile(out / "kept.txt"));
         fs::remove(out / "kept.txt");
       },
       "", "a.xyw.txt", "converted"},
      {"an earlier output of the same document",
       [&](const fs::path &out) {
         earlierRun(out, "a.xyw");
         writeFile(out / "a.txt", "edited since"); // the same file, written into
       },
       "", "a.txt", "converted"},
      {"an earlier output, with --no-clobber",
       [&](const fs::path &out) {
         earlierRun(out, "a.xyw");
         writeFile(out / "a.txt", "edited since");
       },
       "-n", "", "skipped"},
      {"a file of the user's, with --no-clobber",
       [](const fs::path &out) { writeFile(out / "a.txt", "mine"); }, "-n", "a.xyw.txt",
       "converted"},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = s / ("out" + std::to_string(++n));
    fs::create_directory(out);
    c.make(out);
    std::map<std::string, std::string> expected = contents(out);
    if (!c.output.empty())
      expected[c.output] = kGoodText;
    const fs::path manifest = s / ("m" + std::to_string(n) + ".jsonl");
    const ToolRun run = runXyw("text " + c.options + " " + a + " -o " + quote(out.string() + "/") +
                                   " --manifest " + quote(manifest.string()),
                               s.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(contents(out), expected);
    EXPECT_EQ(readFile(s / "elsewhere.txt"), "elsewhere");
    const std::vector<nlohmann::json> m = jsonLines(readFile(manifest));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["status"], c.status);
    if (c.output == "a.xyw.txt") {
      EXPECT_EQ(m[0]["output"], (out / "a.xyw.txt").string());
      EXPECT_EQ(m[0]["clash"], "a.txt");
    }
  }
}

// -o FILE names a file: it is replaced as the user asked, and marked.
TEST(ConvertOutputs, AFileTheUserNamesIsReplacedAndMarked) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  XYW_REQUIRE_ATTRIBUTES(s);
  writeFile(s / "a.xyw", kGood);
  writeFile(s / "named.txt", "mine");
  const ToolRun run =
      runXyw("text " + quote((s / "a.xyw").string()) + " -o " + quote((s / "named.txt").string()),
             s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(s / "named.txt"), kGoodText);
  EXPECT_EQ(mark(s / "named.txt"), fs::canonical(s / "a.xyw").string());
  // An output of a stream can be no later run's output of the same input.
  const ToolRun piped = runShell("cat " + quote((s / "a.xyw").string()) + " | $XYW text - -o " +
                                     quote((s / "out").string() + "/"),
                                 s.path());
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(mark(s / "out" / "stdin.txt"), "-");
  EXPECT_EQ(runShell("cat " + quote((s / "a.xyw").string()) + " | $XYW text - -o " +
                         quote((s / "out").string() + "/"),
                     s.path())
                .status,
            0);
  EXPECT_EQ(contents(s / "out"), (std::map<std::string, std::string>{{"stdin.txt", kGoodText},
                                                                     {"stdin-2.txt", kGoodText}}));
}

// On a file system that keeps no extended attributes (ramfs, in a mount
// namespace of the test's own) nothing can be marked: every file there is
// the user's, so a second run writes beside the first, and --no-clobber
// leaves what is there alone.
TEST(ConvertOutputs, WhereNoFileCanBeMarked) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  fs::create_directories(s / "m");
  fs::create_directories(s / "copy");
  const std::string steps = "mount -t ramfs none m || exit 99; "
                            "$XYW text a.xyw -o m/ 2>err1; $XYW text a.xyw -o m/ 2>err2; "
                            "$XYW text -n -v a.xyw -o m/ 2>err3; cp -r m/. copy/";
  const ToolRun run =
      runShell("cd " + quote(s.path().string()) +
                   " && unshare --user --map-root-user --mount sh -c " + quote(steps),
               s.path());
  if (run.status != 0)
    GTEST_SKIP() << "no ramfs in a mount namespace here: " << run.err;
  EXPECT_EQ(contents(s / "copy"),
            (std::map<std::string, std::string>{{"a.txt", kGoodText}, {"a.xyw.txt", kGoodText}}));
  const std::string warning =
      "xyw: m: warning: the file system keeps no extended attributes, so a later run cannot tell "
      "the outputs here from files of yours and writes beside them, not over them\n";
  EXPECT_EQ(readFile(s / "err1"), warning);
  EXPECT_EQ(readFile(s / "err2"), warning);
  EXPECT_EQ(readFile(s / "err3"), "a.xyw: skipped: m/a.txt exists (--no-clobber)\n");
}

// Two inputs of one name in two folders of the tree, where the output tree
// has a link from one folder to the other: they do not meet on one file.
// And an output folder that is a link to the source is the source.
TEST(ConvertOutputs, TwoInputsNeverWriteOneFile) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  fs::create_directories(s / "src" / "s1");
  fs::create_directories(s / "src" / "s2");
  writeFile(s / "src" / "s1" / "a.xyw", kGood);
  writeFile(s / "src" / "s2" / "a.xyw", kOther);
  fs::create_directories(s / "out" / "s2");
  fs::create_symlink("s2", s / "out" / "s1");
  ToolRun run =
      runXyw("text -r " + quote((s / "src").string()) + " -o " + quote((s / "out").string()) +
                 " --manifest " + quote((s / "m.jsonl").string()),
             s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
  ASSERT_EQ(m.size(), 2u);
  EXPECT_NE(fs::canonical(m[0]["output"].get<std::string>()),
            fs::canonical(m[1]["output"].get<std::string>()));
  EXPECT_EQ(readFile(m[0]["output"].get<std::string>()), kGoodText);
  EXPECT_EQ(readFile(m[1]["output"].get<std::string>()), kOtherText);
  EXPECT_EQ(m[1]["clash"], "a.txt");
  EXPECT_EQ(fs::read_symlink(s / "out" / "s1"), "s2");

  // -o alias, alias -> D: as -o D.
  const auto folder = [&](const std::string &name) {
    const fs::path d = s / name;
    fs::create_directories(d);
    writeFile(d / "letter.txt", kGood);
    writeFile(d / "memo.xyw", kOther);
    return d;
  };
  const fs::path direct = folder("D1"), linked = folder("D2");
  fs::create_symlink("D2", s / "alias");
  run = runXyw("text " + quote(direct.string()) + " -o " + quote(direct.string()), s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  run = runXyw("text " + quote(linked.string()) + " -o " + quote((s / "alias").string()), s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "converted 2 of 2 files\n");
  EXPECT_EQ(contents(linked), contents(direct));
  EXPECT_EQ(readFile(linked / "letter.txt"), kGood);
  EXPECT_EQ(readFile(linked / "letter.txt.txt"), kGoodText);
}

// /dev/stdout and its kind are the descriptor as it is: appended to when
// the shell appends, a pipe when it is one; never the file behind it
// replaced or emptied.
TEST(ConvertOutputs, TheToolsOwnDescriptorsAreWrittenInto) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  struct Case {
    std::string line; // in the scratch folder, log holding "before\n"
    std::string log;  // after it
    std::string out;  // on standard output
  };
  const std::string m = "{\"input\":\"a.xyw\",\"output\":\"a.txt\",\"status\":\"converted\"";
  const Case cases[] = {
      {"$XYW text a.xyw -o /dev/stdout >> log", "before\n" + kGoodText, ""},
      {"$XYW text a.xyw -o /dev/fd/1 >> log", "before\n" + kGoodText, ""},
      {"$XYW text a.xyw -o /proc/self/fd/1 >> log", "before\n" + kGoodText, ""},
      {"ln -s /dev/stdout so && $XYW text a.xyw -o so >> log", "before\n" + kGoodText, ""},
      {"$XYW text a.xyw -o /dev/stdout | tr a-z A-Z", "before\n", "HELLO WORLD.\n"},
      {"$XYW text a.xyw -o /dev/fd/3 3>> log", "before\n" + kGoodText, ""},
      {"$XYW text a.xyw -o /dev/stderr 2>> log", "before\n" + kGoodText, ""},
      {"$XYW text a.xyw -o a.txt --manifest /dev/stdout >> log", "before\n" + m, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ScratchDir d;
    writeFile(d / "a.xyw", kGood);
    writeFile(d / "log", "before\n");
    const ToolRun run = runShell("cd " + quote(d.path().string()) + " && " + c.line, d.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(d / "log").substr(0, c.log.size()), c.log);
    EXPECT_EQ(run.out, c.out);
    for (const auto &e : fs::directory_iterator(d.path()))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
  // A descriptor that is not open is named as such.
  const ToolRun closed =
      runShell("$XYW text " + quote((s / "a.xyw").string()) + " -o /dev/fd/7", s.path());
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "xyw: /dev/fd/7: cannot write: Bad file descriptor\n");
}

// --manifest never names an output of the run, there or still to be made,
// however the path is written; nor standard output when it takes the
// document.
TEST(ConvertOutputs, TheManifestIsNeverAnOutput) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  fs::create_directories(s / "D");
  writeFile(s / "D" / "b.xyw", kGood);
  fs::create_directories(s / "out");
  fs::create_symlink("out", s / "alias");
  struct Case {
    std::string args;
    std::string message; // after "xyw: "
  };
  const Case cases[] = {
      {"a.xyw -o m.txt --manifest m.txt",
       "m.txt: is where the output of a.xyw goes; the manifest must go elsewhere"},
      {"D -o out --manifest out/b.txt",
       "out/b.txt: is where the output of D/b.xyw goes; the manifest must go elsewhere"},
      {"D -o out --manifest D/../out/b.txt",
       "D/../out/b.txt: is where the output of D/b.xyw goes; the manifest must go elsewhere"},
      {"D -o alias --manifest out/b.txt",
       "out/b.txt: is where the output of D/b.xyw goes; the manifest must go elsewhere"},
      {"D -o D --manifest D/b.txt",
       "D/b.txt: is where the output of D/b.xyw goes; the manifest must go elsewhere"},
      {"a.xyw --manifest /dev/stdout",
       "--manifest /dev/stdout: standard output already takes the converted document"},
  };
  const std::map<std::string, std::string> before = contents(s.path());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run =
        runShell("cd " + quote(s.path().string()) + " && $XYW text " + c.args, s.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "xyw: " + c.message + "\n");
    EXPECT_EQ(contents(s.path()), before);
  }
  // Beside the outputs it is no output.
  const ToolRun run = runShell("cd " + quote(s.path().string()) +
                                   " && $XYW text -q D -o out --manifest out/m.jsonl",
                               s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(jsonLines(readFile(s / "out" / "m.jsonl")).size(), 1u);
}

// One stream named twice would be read by the first reading alone.
TEST(ConvertOutputs, AStreamIsReadOnce) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  ASSERT_EQ(::mkfifo((s / "fifo").c_str(), 0600), 0);
  struct Case {
    std::string line; // run in the scratch folder with a.xyw on standard input
    std::string message;
  };
  const Case cases[] = {
      {"$XYW text - - -o out", "-: standard input can be read only once"},
      {"$XYW text - /dev/stdin -o out", "/dev/stdin: standard input can be read only once"},
      {"$XYW text /proc/self/fd/0 - -o out", "-: standard input can be read only once"},
      {"$XYW text - /dev/fd/5 -o out 5<&0",
       "/dev/fd/5: the same pipe as -; a pipe can be read only once"},
      {"$XYW text fifo fifo -o out", "fifo: named twice; a pipe can be read only once"},
      {"$XYW probe - -", "-: standard input can be read only once"},
      {"$XYW probe - /dev/stdin", "/dev/stdin: standard input can be read only once"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    const ToolRun run =
        runShell("cd " + quote(s.path().string()) + " && cat a.xyw | " + c.line, s.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "xyw: " + c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(s / "out"));
  }
  // A file on standard input and by its name are two readings of a file.
  const ToolRun run = runShell(
      "cd " + quote(s.path().string()) + " && $XYW text -q - a.xyw -o out < a.xyw", s.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(contents(s / "out"),
            (std::map<std::string, std::string>{{"a.txt", kGoodText}, {"stdin.txt", kGoodText}}));
}

// What the run refuses, the dry run refuses, with the same line and
// status; it writes nothing either way.
TEST(ConvertOutputs, ADryRunFailsWhereTheRunFails) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  fs::create_symlink("nowhere.txt", s / "dangling.txt");
  fs::create_directories(s / "D");
  writeFile(s / "D" / "b.xyw", kGood);
  const char *const cases[] = {
      "missing.xyw",
      "a.xyw -o a.xyw",
      "a.xyw -o dangling.txt",
      "a.xyw missing.xyw -o out",
      "D -o D/b.xyw/",
      "a.xyw -o a.xyw/y/a.txt",
      "a.xyw -o a.txt --manifest nowhere/m.jsonl",
      "a.xyw -o a.txt --manifest D",
  };
  const std::map<std::string, std::string> before = contents(s.path());
  for (const char *args : cases) {
    SCOPED_TRACE(args);
    const std::string in = "cd " + quote(s.path().string()) + " && $XYW text -q ";
    const ToolRun dry = runShell(in + "--dry-run " + args, s.path());
    EXPECT_EQ(contents(s.path()), before);
    const ToolRun real = runShell(in + args, s.path());
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(real.status, 1);
    EXPECT_EQ(dry.err, real.err);
    EXPECT_EQ(lineCount(dry.err), 1u) << dry.err;
    EXPECT_EQ(dry.out.find("would"), std::string::npos) << dry.out;
    EXPECT_EQ(fs::read_symlink(s / "dangling.txt"), "nowhere.txt");
    EXPECT_EQ(readFile(s / "a.xyw"), kGood);
    std::error_code ec;
    fs::remove_all(s / "out", ec);
  }
}

// A signal (INT, TERM, HUP, PIPE) at any moment of a run of many small
// files with -j 8 leaves no temporary file: no .NAME.XXXXXX in the output
// folder, no copy of standard input in TMPDIR; what is there is whole.
TEST(ConvertOutputs, ASignalUnderJobsLeavesNoTemporary) {
  XYW_REQUIRE_TOOL();
  const std::string tool = xywBinary().string();
  ScratchDir s;
  fs::create_directories(s / "src");
  for (int i = 0; i < 300; ++i)
    writeFile(s / "src" / ("d" + std::to_string(i) + ".xyw"), kGood);
  writeFile(s / "piped.xyw", kGood);
  const fs::path out = s / "out", tmp = s / "tmp";

  // Starts the run; `status` gets how it ended.
  const auto start = [&]() {
    const pid_t child = ::fork();
    if (child == 0) {
      const int in = ::open((s / "piped.xyw").c_str(), O_RDONLY);
      const int null = ::open("/dev/null", O_WRONLY);
      const int err = ::open((s / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(in, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::setenv("TMPDIR", tmp.c_str(), 1);
      // Not ignored, as a shell's background job would have them.
      for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        ::signal(sig, SIG_DFL);
      ::execl(tool.c_str(), tool.c_str(), "text", "-q", "-j", "8", "-", (s / "src").c_str(), "-o",
              out.c_str(), nullptr);
      ::_exit(127);
    }
    return child;
  };
  const auto fresh = [&] {
    fs::remove_all(out);
    fs::remove_all(tmp);
    fs::create_directories(tmp);
  };

  // How long a whole run takes, at best, for the moments to signal at.
  long whole = 0;
  for (int i = 0; i < 3; ++i) {
    fresh();
    const auto began = std::chrono::steady_clock::now();
    const pid_t child = start();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(s / "err");
    const long took = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - began)
                                            .count());
    whole = i == 0 ? took : std::min(whole, took);
  }

  std::mt19937 random(20240611);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
  int interrupted = 0;
  for (int round = 0; round < 40; ++round) {
    const int sig = signals[round % 4];
    const long at = std::uniform_int_distribution<long>(0, whole)(random);
    SCOPED_TRACE(std::string(strsignal(sig)) + " after " + std::to_string(at) + " us");
    fresh();
    const pid_t child = start();
    int status = 0;
    ::usleep(static_cast<useconds_t>(at));
    ::kill(child, sig);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
      ++interrupted;
      EXPECT_EQ(WTERMSIG(status), sig);
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(s / "err");
    }
    // Nothing is said of files the clean-up took away.
    EXPECT_EQ(readFile(s / "err"), "");
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(out, ec)) {
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
      EXPECT_EQ(readFile(e.path()), kGoodText) << e.path();
    }
    EXPECT_TRUE(fs::is_empty(tmp));
  }
  EXPECT_GT(interrupted, 10) << "the signals came too late to test anything";
}

} // namespace
