// xyw says only what happened, run as a user runs it: the manifest has a
// line for every input (folders that cannot be listed, what a walk passes
// over, every file finished before a signal), names that are not UTF-8
// stay apart, files are told apart by their content (noise is binary, an
// empty file is converted only when named), a folder of folders without
// -r says so, the progress bar never shares a terminal with output, and
// usage and write errors name the word and the cause.
#include <csignal>
#include <map>
#include <random>
#include <set>

#include <sys/stat.h>

#include "convert_support.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

const std::string kGood = doc("Hello {MDBO}world{MDNM}.\r\n\x1a");
const std::string kDamaged = doc("Start {MDBO}bold\r\n{PW1XX}After\r\n\x1a");

// Runs xyw in `dir`, so that the paths it prints are the relative ones
// given.
ToolRun runIn(const fs::path &dir, const std::string &args, const ScratchDir &s,
              const std::string &wrapper = "") {
  return runShell("cd " + quote(dir.string()) + " && " + wrapper + " $XYW " + args, s.path());
}

// A wrapper that makes root subject to a folder's permissions, or empty
// when the run needs none (or there is no way to).
std::string withoutPrivilege() {
  if (geteuid() != 0)
    return "";
  return fs::exists("/usr/bin/setpriv") ? "setpriv --bounding-set=-dac_override,-dac_read_search"
                                        : "unavailable";
}

std::map<std::string, nlohmann::json> byInput(const std::vector<nlohmann::json> &lines) {
  std::map<std::string, nlohmann::json> out;
  for (const nlohmann::json &line : lines)
    out[line["input"].get<std::string>()] = line;
  return out;
}

TEST(ConvertReporting, TheManifestAccountsForEveryInput) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path old = s / "OLD";
  fs::create_directories(old / "sub");
  fs::create_directories(old / "locked");
  writeFile(old / "a.xyw", kGood);
  // Two names that are not UTF-8, and one with a control sequence.
  writeFile(old / "x\xff.xyw", kGood);
  writeFile(old / "x\xfe.xyw", kGood);
  writeFile(old / "y\x1b[2J.xyw", kGood);
  writeFile(old / "bad.xyw", kDamaged);
  writeFile(old / "empty.xyw", "");
  writeFile(old / "sub" / "b.xyw", kGood);
  writeFile(old / "locked" / "c.xyw", kGood);
  ASSERT_EQ(mkfifo((old / "fifo").c_str(), 0600), 0);
  fs::create_symlink("nowhere", old / "dangling");
  fs::create_symlink("sub", old / "linked");
  const std::string wrapper = withoutPrivilege();
  const bool locked = wrapper != "unavailable";
  if (locked)
    fs::permissions(old / "locked", fs::perms::none);

  const ToolRun run =
      runIn(s.path(), "text -r -v OLD -o NEW --manifest m.jsonl", s, locked ? wrapper : "");
  if (locked)
    fs::permissions(old / "locked", fs::perms::owner_all);
  EXPECT_EQ(run.status, 1) << run.err;
  const std::map<std::string, nlohmann::json> m = byInput(jsonLines(readFile(s / "m.jsonl")));
  struct Line {
    std::string input; // as the manifest shows it
    std::string status;
    std::string detail; // the error or the reason
    std::string bytes;  // the name's exact bytes, when it had to be escaped
  };
  std::vector<Line> expected = {
      {"OLD/a.xyw", "converted", "", ""},
      {"OLD/bad.xyw", "failed", "OLD/bad.xyw: unknown unit in PW at byte 18 (main text)", ""},
      {"OLD/dangling", "skipped", "a symbolic link to nothing", ""},
      {"OLD/empty.xyw", "skipped", "empty (no bytes); name it or give --all to convert it", ""},
      {"OLD/fifo", "skipped", "a FIFO, not read", ""},
      {"OLD/linked", "skipped", "a symbolic link to a folder, not followed", ""},
      {"OLD/sub/b.xyw", "converted", "", ""},
      {"OLD/x\\xfe.xyw", "converted", "", "T0xEL3j+Lnh5dw=="},
      {"OLD/x\\xff.xyw", "converted", "", "T0xEL3j/Lnh5dw=="},
      {"OLD/y\\x1b[2J.xyw", "converted", "", "T0xEL3kbWzJKLnh5dw=="},
  };
  if (locked)
    expected.push_back(
        {"OLD/locked", "failed", "OLD/locked: cannot list the folder: Permission denied", ""});
  else
    expected.push_back({"OLD/locked/c.xyw", "converted", "", ""});
  EXPECT_EQ(m.size(), expected.size());
  for (const Line &e : expected) {
    SCOPED_TRACE(e.input);
    const auto found = m.find(e.input);
    ASSERT_NE(found, m.end());
    const nlohmann::json &line = found->second;
    EXPECT_EQ(line["status"], e.status);
    if (!e.detail.empty()) {
      EXPECT_EQ(line[e.status == "failed" ? "error" : "reason"], e.detail);
    }
    if (e.bytes.empty()) {
      EXPECT_FALSE(line.contains("input_base64"));
    } else {
      EXPECT_EQ(line["input_base64"], e.bytes);
      EXPECT_TRUE(line.contains("output_base64"));
    }
    if (e.status == "converted" && e.bytes.empty()) {
      EXPECT_TRUE(fs::exists(s / line["output"].get<std::string>()));
    }
    // What -v tells of it names it as the manifest does.
    EXPECT_NE(run.err.find(e.input + (e.status == "converted" ? " -> " : ": ")), std::string::npos)
        << run.err;
  }
  // Each escaped name went to an output of its own.
  EXPECT_TRUE(fs::exists(s / "NEW" / "x\xff.txt"));
  EXPECT_TRUE(fs::exists(s / "NEW" / "x\xfe.txt"));
  // The terminal gets no byte of a name's control sequence.
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
  const std::string summary = locked ? "converted 5 of 11 files; 2 failed, 4 skipped\n"
                                     : "converted 6 of 11 files; 1 failed, 4 skipped\n";
  EXPECT_NE(run.err.find(summary), std::string::npos) << run.err;

  // Without -v the passed-over entries are only in the manifest; probe
  // shows the names as the converter does.
  const ToolRun quiet = runIn(s.path(), "text -r OLD --exclude locked -o NEW2", s);
  EXPECT_EQ(quiet.err.find("fifo"), std::string::npos) << quiet.err;
  const ToolRun probe = runIn(s.path(), "probe $'OLD/x\\xfe.xyw' $'OLD/x\\xff.xyw' OLD/y*", s);
  EXPECT_EQ(probe.status, 0) << probe.err;
  EXPECT_EQ(probe.out, "OLD/x\\xfe.xyw: document, excellent confidence: 2 embedded commands (MD), "
                       "0x1A at the end of the text\n"
                       "OLD/x\\xff.xyw: document, excellent confidence: 2 embedded commands (MD), "
                       "0x1A at the end of the text\n"
                       "OLD/y\\x1b[2J.xyw: document, excellent confidence: 2 embedded commands "
                       "(MD), 0x1A at the end of the text\n");
  const std::vector<nlohmann::json> probed =
      jsonLines(runIn(s.path(), "probe --json $'OLD/x\\xfe.xyw' $'OLD/x\\xff.xyw'", s).out);
  ASSERT_EQ(probed.size(), 2u);
  EXPECT_EQ(probed[0]["file"], "OLD/x\\xfe.xyw");
  EXPECT_EQ(probed[0]["file_base64"], "T0xEL3j+Lnh5dw==");
  // An error line about such a name escapes it too.
  const ToolRun missing = runIn(s.path(), "text $'gone\\xff.xyw'", s);
  EXPECT_EQ(missing.err, "xyw: gone\\xff.xyw: no such file\n");
}

// With two workers, one held by a pipe that never ends, the other
// converts the rest: a signal then finds a line in the manifest for each
// of them, whole.
TEST(ConvertReporting, ASignalLeavesALineForEveryInputFinished) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  ASSERT_EQ(mkfifo((s / "held").c_str(), 0600), 0);
  std::vector<std::string> args = {xywBinary().string(),
                                   "text",
                                   "-j",
                                   "2",
                                   "-o",
                                   (s / "out").string(),
                                   "--manifest",
                                   (s / "m.jsonl").string(),
                                   (s / "held").string()};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "d" + std::to_string(i) + ".xyw";
    writeFile(s / name, kGood);
    args.push_back((s / name).string());
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // The pipe is opened for writing and left open: its reader waits.
  const int writer = ::open((s / "held").c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  for (int i = 0; i < 1000 && lineCount(readFile(s / "m.jsonl")) < 5; ++i)
    ::usleep(10000);
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(writer);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
  ASSERT_EQ(m.size(), 5u);
  for (const nlohmann::json &line : m) {
    EXPECT_EQ(line["status"], "converted");
    EXPECT_EQ(readFile(line["output"].get<std::string>()), "Hello world.\n");
  }
}

// Without -r, a folder of folders would convert nothing and say nothing.
TEST(ConvertReporting, AFolderOfFoldersWithoutRecursionSaysSo) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  for (const char *year : {"1993", "1994"}) {
    fs::create_directories(s / "OLD" / year);
    writeFile(s / "OLD" / year / "memo.xyw", kGood);
  }
  fs::create_directories(s / "OLD" / ".git");
  const std::string message = "xyw: OLD: no files to take at the top of the folder, only folders "
                              "(1993, 1994); -r takes the files in them\n";
  ToolRun run = runIn(s.path(), "text OLD -o NEW --manifest m.jsonl", s);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, message + "converted 0 of 1 file; 1 failed\nfailed: OLD\n");
  const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]["status"], "failed");
  EXPECT_EQ(m[0]["error"], message.substr(5, message.size() - 6));
  run = runIn(s.path(), "probe OLD", s);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, message);
  // With -r, or with a file at the top, all is well.
  run = runIn(s.path(), "text -r OLD -o NEW", s);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree(s / "NEW"),
            (std::set<std::string>{"1993/", "1993/memo.txt", "1994/", "1994/memo.txt"}));
  writeFile(s / "OLD" / "top.xyw", kGood);
  run = runIn(s.path(), "text OLD -o TOP", s);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "converted 1 of 1 file\n");
}

// A table of real kinds of file, as probe tells them and as a folder of
// them is converted.
TEST(ConvertReporting, FilesAreToldByTheirContent) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  const fs::path source = XYW_SOURCE_DIR;
  const fs::path dir = s / "kinds";
  fs::create_directory(dir);
  struct Kind {
    std::string name;
    std::string kind; // as probe names it
    bool converted;   // in a folder
  };
  std::vector<Kind> kinds;
  const auto add = [&](const std::string &name, const std::string &bytes, const std::string &kind,
                       bool converted) {
    writeFile(dir / name, bytes);
    kinds.push_back({name, kind, converted});
  };
  for (const char *folder : {"examples", "tests/fixtures"})
    for (const auto &e : fs::directory_iterator(source / folder))
      if (e.path().extension() == ".xyw")
        add(fs::path(folder).filename().string() + "-" + e.path().filename().string(),
            readFile(e.path()), "document", true);
  add("cp437.txt",
      "Caf\x82 cr\x8ame \xc9\xcd\xcd\xbb\r\n\xba ok \xba \x15 3, \x14 2\r\n\xc8\xcd\xcd\xbc\r\n",
      "text", true);
  add("readme.md", readFile(source / "README.md"), "text", true);
  add("main.cpp", readFile(source / "cli" / "main.cpp"), "text", true);
  add("page.png", readFile(source / "docs" / "pages" / "letter.png"), "image", false);
  add("tool.elf", readFile(xywBinary()), "program", false);
  add("doc.pdf",
      "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n2 0 obj <</Type /Pages /Kids "
      "[] /Count 0>> endobj\ntrailer <</Root 1 0 R>>\n%%EOF\n",
      "other document", false);
  // A zip holding one empty file (its CRC is 0).
  const std::string local = std::string("PK\x03\x04\x0a\0\0\0\0\0\0\0\0\0", 14) +
                            std::string(12, '\0') + std::string("\x05\0\0\0", 4) + "a.txt";
  const std::string central = std::string("PK\x01\x02\x14\0\x0a\0\0\0\0\0\0\0\0\0", 16) +
                              std::string(12, '\0') + std::string("\x05\0\0\0\0\0\0\0\0\0", 10) +
                              std::string(8, '\0') + "a.txt";
  add("pack.zip",
      local + central + std::string("PK\x05\x06\0\0\0\0\x01\0\x01\0", 12) +
          std::string(1, static_cast<char>(central.size())) + std::string("\0\0\0", 3) +
          std::string(1, static_cast<char>(local.size())) + std::string("\0\0\0\0\0", 5),
      "archive", false);
  std::mt19937 random(1993);
  for (int i = 1; i <= 9; ++i) {
    std::string noise(4096, '\0');
    for (char &c : noise)
      c = static_cast<char>(random() & 0xFF);
    add("noise" + std::to_string(i) + ".bin", noise, "binary", false);
  }
  add("empty.xyw", "", "empty", false);
  add("eof.xyw", "\x1a", "empty", false);
  add("padded.xyw", std::string("\x1a\x1a\0\0", 4), "empty", false);
  // What follows a 0x1A at once would be lost: no empty document.
  add("eof-first.xyw", "\x1a" + kGood, "empty", false);

  std::map<std::string, nlohmann::json> probed;
  for (const nlohmann::json &line : jsonLines(runIn(dir, "probe --json .", s).out))
    probed[fs::path(line["file"].get<std::string>()).filename().string()] = line;
  const ToolRun run = runIn(dir, "text -v . -o ../out", s);
  EXPECT_EQ(run.status, 0) << run.err;
  std::size_t converted = 0;
  for (const Kind &k : kinds) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(probed.count(k.name), 1u);
    EXPECT_EQ(probed[k.name]["kind"], k.kind) << probed[k.name]["reason"];
    const bool made = fs::exists((s / "out" / k.name).replace_extension(".txt"));
    EXPECT_EQ(made, k.converted) << run.err;
    converted += k.converted ? 1 : 0;
  }
  EXPECT_NE(run.err.find("converted " + std::to_string(converted) + " of " +
                         std::to_string(kinds.size()) + " files; " +
                         std::to_string(kinds.size() - converted) + " skipped\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("./empty.xyw: skipped: empty (no bytes); name it or give --all to "
                         "convert it\n"),
            std::string::npos)
      << run.err;

  // Named, an empty file is converted, with a warning; a 0x1A before a
  // document is refused.
  ToolRun named = runIn(dir, "text empty.xyw eof.xyw -o ../named --manifest ../m.jsonl", s);
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err, "xyw: empty.xyw: warning: empty (no bytes): its output holds no text\n"
                       "xyw: eof.xyw: warning: empty (empty text (0x1A at once)): its output "
                       "holds no text\n"
                       "converted 2 of 2 files\n");
  EXPECT_EQ(readFile(s / "named" / "empty.txt"), "");
  for (const nlohmann::json &line : jsonLines(readFile(s / "m.jsonl")))
    EXPECT_EQ(line["warnings"].size(), 1u);
  named = runIn(dir, "text eof-first.xyw", s);
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err, "xyw: eof-first.xyw: not a document (a 0x1A at byte 0 ends the text "
                       "before " +
                           std::to_string(kGood.size()) +
                           " more bytes, which the reader would not read); --all converts it "
                           "anyway\n");

  // The rule is stated where the user looks for it.
  const std::string help = runXyw("probe --help", s.path()).out;
  for (const char *words : {"0x1A", "NUL and control bytes", "empty", "converted only when named"})
    EXPECT_NE(help.find(words), std::string::npos) << words << "\n" << help;
}

// A failure is worded alike by every format, dump and probe's sibling
// the converter alike.
TEST(ConvertReporting, OneWordingOfAFailureEverywhere) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "bad.xyw", kDamaged);
  writeFile(s / "head.xyw", doc("{RHA1;{LS2XX}head}Body\r\n\x1a"));
  std::vector<std::string> commands = {"text", "html", "dump"};
  if (runXyw("--help", s.path()).out.find("\n  odt ") != std::string::npos)
    commands.insert(commands.end(), {"odt -o bad.odt", "epub -o bad.epub"});
  for (const std::string &command : commands) {
    SCOPED_TRACE(command);
    ToolRun run = runIn(s.path(), command + " bad.xyw", s);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xyw: bad.xyw: unknown unit in PW at byte 18 (main text)\n");
    run = runIn(s.path(), command + " head.xyw", s);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xyw: head.xyw: unknown unit in LS at byte 6 (header 1)\n");
  }
}

// The bar is drawn on a terminal only when nothing else of the run goes
// there.
TEST(ConvertReporting, TheBarNeverSharesATerminalWithOutput) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  writeFile(s / "b.xyw", kGood);
  const std::string files = quote((s / "a.xyw").string()) + " " + quote((s / "b.xyw").string());
  const std::string bar = "\r\x1b[2K[";
  const struct {
    std::string args;
    bool stdoutOnTerminal;
    bool barDrawn;
  } cases[] = {
      {"text -o " + quote((s / "o1").string()) + " " + files, false, true},
      {"text -o " + quote((s / "o2").string()) + " --manifest - " + files, true, false},
      {"text -o " + quote((s / "o3").string()) + " --manifest /dev/stdout " + files, true, false},
      {"text -o /dev/stdout " + quote((s / "a.xyw").string()), true, false},
      {"text -o /dev/tty " + quote((s / "a.xyw").string()), true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = runOnTerminal(c.args, s.path(), c.stdoutOnTerminal);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find(bar) != std::string::npos, c.barDrawn) << run.err;
  }
}

// What could not be written is named with the cause.
TEST(ConvertReporting, WriteErrorsNameTheCause) {
  XYW_REQUIRE_TOOL();
  if (!fs::exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  ScratchDir s;
  writeFile(s / "a.xyw", kGood);
  const struct {
    std::string args;
    std::string line;
  } cases[] = {
      {"text a.xyw >/dev/full", "xyw: standard output: No space left on device\n"},
      {"html a.xyw >/dev/full", "xyw: standard output: No space left on device\n"},
      {"text a.xyw -o /dev/full", "xyw: /dev/full: cannot write: No space left on device\n"},
      {"text a.xyw -o out.txt --manifest /dev/full",
       "xyw: /dev/full: cannot write the manifest: No space left on device\n"},
      {"text a.xyw -o out/ --manifest - >/dev/full",
       "xyw: standard output: cannot write the manifest: No space left on device\n"},
      {"probe a.xyw >/dev/full", "xyw: standard output: No space left on device\n"},
      {"dump a.xyw >/dev/full", "xyw: standard output: No space left on device\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun run = runIn(s.path(), c.args, s);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.line);
  }
}

} // namespace
