// xyw docx and pdf over many documents as a user meets them: few
// LibreOffice runs, each document's fault its own, a hung LibreOffice
// ended, and nothing of LibreOffice's left behind however the tool ends
// (its private folder and profile, its lu*.tmp, its socket in /tmp). The
// faults come from a stand-in soffice on PATH that behaves as LibreOffice
// does; the real one converts and is interrupted half-way.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "convert_support.h"
#include "office_folder.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;
using namespace std::chrono_literals;

#ifdef XYW_TOOL
const std::string kTool = XYW_TOOL;
#else
const std::string kTool;
#endif

#define REQUIRE_TOOL()                                                                             \
  if (kTool.empty())                                                                               \
  GTEST_SKIP() << "this build has no xyw tool"

// soffice as the tests need it: it takes LibreOffice's arguments, logs each
// run ("PID PROFILE DOCUMENT..."), leaves what LibreOffice leaves while it
// runs (its profile, lu*.tmp in TMPDIR, its socket in /tmp, named as
// LibreOffice names it) and "converts" each document into a zip holding
// its content.xml, printing LibreOffice's lines. A document whose text
// says REFUSE is refused as LibreOffice refuses what it cannot load, CRASH
// ends the run with SIGSEGV, HANG makes it wait for ever; with
// STANDIN_HANG set it waits before its first document.
const char kStandIn[] = R"(#!/usr/bin/env python3
import hashlib, os, resource, signal, socket, sys, time, urllib.parse, zipfile
args = sys.argv[1:]
url = next(a for a in args if a.startswith("-env:UserInstallation="))
url = url[len("-env:UserInstallation="):]
profile = urllib.parse.unquote(url[len("file://"):])
outdir = args[args.index("--outdir") + 1]
fmt = args[args.index("--convert-to") + 1].split(":")[0]
docs = args[args.index("--outdir") + 2:]
log = os.environ["STANDIN_LOG"]
with open(log, "a") as f:
    f.write(" ".join([str(os.getpid()), profile] + [os.path.basename(d) for d in docs]) + "\n")
os.makedirs(os.path.join(profile, "user"), exist_ok=True)
open(os.path.join(profile, "user", "registrymodifications.xcu"), "w").write("<items/>")
os.makedirs(os.path.join(os.environ["TMPDIR"], "lu%dabc.tmp" % os.getpid()))
digest = hashlib.md5(url.encode("utf-16-le")).digest()
name = "/tmp/OSL_PIPE_%d_SingleOfficeIPC_%s" % (os.getuid(), "".join("%x" % b for b in digest))
listening = socket.socket(socket.AF_UNIX)
listening.bind(name)
open(log + ".ready", "w").close()
resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
if os.environ.get("STANDIN_HANG"):
    time.sleep(600)
for doc in docs:
    text = zipfile.ZipFile(doc).read("content.xml").decode()
    if "REFUSE" in text:
        print("Error: source file could not be loaded", flush=True)
        continue
    if "CRASH" in text:
        os.kill(os.getpid(), signal.SIGSEGV)
    if "HANG" in text:
        time.sleep(600)
    out = os.path.join(outdir, os.path.splitext(os.path.basename(doc))[0] + "." + fmt)
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("content.xml", text)
    print("convert %s -> %s using filter : %s" % (doc, out, fmt), flush=True)
listening.close()
os.unlink(name)
)";

std::string letter(const std::string &title) {
  return doc("{FC}{MDBO}" + title + "{MDNM}\r\nA body of text.\r\n\x1a");
}
const std::string kUnreadable = doc("Start\r\n{PW1XX}After\r\n\x1a");

// The entry of a zip package, or "".
std::string zipEntry(const fs::path &path, const char *name) {
  const std::string bytes = readFile(path);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t *archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  std::string data;
  if (archive == nullptr) {
    zip_source_free(source);
  } else {
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
      data.resize(st.size);
      zip_file_t *f = zip_fopen(archive, name, 0);
      if (f != nullptr) {
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
      }
    }
    zip_close(archive);
  }
  zip_error_fini(&error);
  return data;
}

struct OfficeRunLog {
  pid_t pid;
  std::vector<std::string> documents;
  std::string profile;
};

// The runs a stand-in (or a wrapper of the real soffice) logged.
std::vector<OfficeRunLog> runs(const fs::path &log) {
  std::vector<OfficeRunLog> out;
  std::istringstream in(readFile(log));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    OfficeRunLog r{};
    words >> r.pid >> r.profile;
    for (std::string d; words >> d;)
      r.documents.push_back(d);
    out.push_back(r);
  }
  return out;
}

bool alive(pid_t pid) {
  // Gone, or a zombie that whoever took it over has yet to reap.
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t state = stat.rfind(") ");
  return !stat.empty() && state != std::string::npos && stat.compare(state + 2, 1, "Z") != 0;
}

// What LibreOffice's runs may have left: entries of the tool's TMPDIR and
// the sockets of the profiles the runs used.
std::vector<std::string> leftovers(const fs::path &tmpdir,
                                   const std::vector<OfficeRunLog> &logged) {
  std::vector<std::string> out;
  for (const auto &e : fs::directory_iterator(tmpdir))
    out.push_back(e.path().string());
  for (const OfficeRunLog &r : logged) {
    if (alive(r.pid))
      out.push_back("soffice " + std::to_string(r.pid));
    std::error_code ec;
    const std::string socket = xyw::cli::officeSocket(r.profile);
    if (fs::exists(fs::symlink_status(socket, ec)))
      out.push_back(socket);
  }
  return out;
}

// Waits (a while at most) until nothing is left; what is left then.
std::vector<std::string> settled(const fs::path &tmpdir, const fs::path &log) {
  std::vector<std::string> left;
  for (int i = 0; i < 500; ++i) {
    left = leftovers(tmpdir, runs(log));
    if (left.empty())
      break;
    std::this_thread::sleep_for(10ms);
  }
  return left;
}

// A folder of documents, a PATH with a soffice of the test's, and the
// tool's own TMPDIR.
class OfficeBatch : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(s / "in");
    fs::create_directories(s / "bin");
    fs::create_directories(s / "tmp");
  }

  void standIn() { program(kStandIn); }
  void program(const std::string &text) {
    writeFile(s / "bin" / "soffice", text);
    fs::permissions(s / "bin" / "soffice", fs::perms::owner_all);
  }

  std::string env(const std::string &more = "") const {
    return "PATH=" + quote((s / "bin").string() + ":/usr/bin:/bin") +
           " TMPDIR=" + quote((s / "tmp").string()) + " STANDIN_LOG=" + quote(log().string()) +
           (more.empty() ? "" : " " + more);
  }
  fs::path log() const { return s / "runs"; }

  ToolRun xyw(const std::string &args, const std::string &more = "") {
    return runCommandLine(env(more) + " " + quote(kTool) + " " + args, s.path());
  }

  // The tool started in the background (its output to files), for a
  // signal.
  pid_t start(const std::vector<std::string> &args,
              const std::map<std::string, std::string> &vars) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("PATH", ((s / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
      ::setenv("TMPDIR", (s / "tmp").c_str(), 1);
      ::setenv("STANDIN_LOG", log().c_str(), 1);
      for (const auto &[name, value] : vars)
        ::setenv(name.c_str(), value.c_str(), 1);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      std::vector<char *> argv{const_cast<char *>(kTool.c_str())};
      for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(kTool.c_str(), argv.data());
      ::_exit(127);
    }
    return pid;
  }

  ScratchDir s;
};

TEST_F(OfficeBatch, EachFaultCostsOnlyItsDocument) {
  REQUIRE_TOOL();
  standIn();
  const std::map<std::string, std::string> documents = {
      {"a", letter("Alpha")},      {"b", letter("Bravo")},    {"c", letter("REFUSE me")},
      {"d", letter("Delta")},      {"e", letter("CRASH me")}, {"f", letter("Foxtrot")},
      {"g", letter("HANG on me")}, {"h", letter("Hotel")},    {"x", kUnreadable}};
  for (const auto &[name, text] : documents)
    writeFile(s / "in" / (name + ".xyw"), text);
  const ToolRun run = xyw("docx --timeout 2 --manifest " + quote((s / "m.jsonl").string()) +
                          " -o " + quote((s / "out").string()) + " " + quote((s / "in").string()));
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string in = (s / "in").string() + "/";
  const std::map<std::string, std::string> failures = {
      {"c", "LibreOffice could not convert the document to docx (exit status 0): Error: source "
            "file could not be loaded"},
      {"e", "LibreOffice could not convert the document to docx (ended by signal 11)"},
      {"g", "LibreOffice did not finish the conversion within 2 seconds and was ended"},
      {"x", "unknown unit in PW at byte 7 (main text)"}};
  for (const auto &[name, why] : failures) {
    EXPECT_NE(run.err.find("xyw: " + in + name + ".xyw: " + why + "\n"), std::string::npos)
        << name << "\n"
        << run.err;
    EXPECT_FALSE(fs::exists(s / "out" / (name + ".docx"))) << name;
  }
  EXPECT_NE(run.err.find("converted 5 of 9 files; 4 failed\n"), std::string::npos) << run.err;
  const std::map<std::string, std::string> converted = {
      {"a", "Alpha"}, {"b", "Bravo"}, {"d", "Delta"}, {"f", "Foxtrot"}, {"h", "Hotel"}};
  for (const auto &[name, title] : converted) {
    SCOPED_TRACE(name);
    const fs::path output = s / "out" / (name + ".docx");
    EXPECT_NE(zipEntry(output, "content.xml").find(title), std::string::npos);
    // The source's time.
    EXPECT_EQ(fs::last_write_time(output), fs::last_write_time(s / "in" / (name + ".xyw")));
  }
  // One run took all that could be read; the faults were tried alone.
  const std::vector<OfficeRunLog> logged = runs(log());
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged[0].documents.size(), 8u);
  EXPECT_LE(logged.size(), 6u);
  for (std::size_t i = 1; i < logged.size(); ++i)
    EXPECT_LT(logged[i].documents.size(), 8u);
  std::istringstream manifest(readFile(s / "m.jsonl"));
  std::size_t lines = 0;
  for (std::string line; std::getline(manifest, line);)
    lines += line.find("\"status\":\"failed\"") != std::string::npos ? 100 : 1;
  EXPECT_EQ(lines, 405u); // 4 failed, 5 converted
  EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});
  std::size_t hidden = 0;
  for (const auto &e : fs::directory_iterator(s / "out"))
    hidden += e.path().filename().string()[0] == '.';
  EXPECT_EQ(hidden, 0u);
}

// A LibreOffice that hangs from the start is ended, tried three times and
// then given up: every document fails, saying so, and nothing is left.
TEST_F(OfficeBatch, AHungLibreOfficeIsEndedAndItsDocumentsFail) {
  REQUIRE_TOOL();
  standIn();
  for (const char *name : {"a", "b", "c", "d"})
    writeFile(s / "in" / (std::string(name) + ".xyw"), letter(name));
  // An output that is there already stays as it was.
  fs::create_directories(s / "out");
  writeFile(s / "out" / "b.pdf", "mine");
  const auto began = std::chrono::steady_clock::now();
  const ToolRun run =
      xyw("pdf --timeout 1 -o " + quote((s / "out").string()) + " " + quote((s / "in").string()),
          "STANDIN_HANG=1");
  EXPECT_LT(std::chrono::steady_clock::now() - began, 30s);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("converted 0 of 4 files; 4 failed\n"), std::string::npos) << run.err;
  for (const char *name : {"a", "b", "c", "d"})
    EXPECT_NE(run.err.find("xyw: " + (s / "in").string() + "/" + name +
                           ".xyw: LibreOffice did not finish the conversion within 1 second and "
                           "was ended"),
              std::string::npos)
        << name << "\n"
        << run.err;
  EXPECT_NE(run.err.find("(3 runs in a row failed; not tried again)"), std::string::npos)
      << run.err;
  EXPECT_EQ(runs(log()).size(), 3u);
  EXPECT_EQ(readFile(s / "out" / "b.pdf"), "mine");
  std::vector<std::string> outputs;
  for (const auto &e : fs::directory_iterator(s / "out"))
    outputs.push_back(e.path().filename().string());
  EXPECT_EQ(outputs, std::vector<std::string>{"b.pdf"});
  EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});
}

// However the tool ends while LibreOffice works -- a signal it catches, or
// SIGKILL, which it cannot -- LibreOffice is ended and nothing of it stays.
TEST_F(OfficeBatch, NothingIsLeftHoweverTheToolEnds) {
  REQUIRE_TOOL();
  standIn();
  for (const char *name : {"a", "b", "c"})
    writeFile(s / "in" / (std::string(name) + ".xyw"), letter(name));
  for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(sig);
    fs::remove(log());
    fs::remove(log().string() + ".ready");
    const pid_t tool = start({"docx", "-j", "2", "-o", (s / "out").string(), (s / "in").string()},
                             {{"STANDIN_HANG", "1"}});
    ASSERT_GT(tool, 0);
    // Both workers' runs are there, with all they leave.
    for (int i = 0; i < 1000 && !(fs::exists(log().string() + ".ready") && runs(log()).size() == 2);
         ++i)
      std::this_thread::sleep_for(10ms);
    ASSERT_EQ(runs(log()).size(), 2u) << "the stand-in soffice did not start";
    for (int i = 0; i < 200 && leftovers(s / "tmp", runs(log())).size() < 5; ++i)
      std::this_thread::sleep_for(10ms);
    EXPECT_EQ(leftovers(s / "tmp", runs(log())).size(), 5u); // folder, 2 soffice, 2 sockets
    ::kill(tool, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});
    std::vector<std::string> outputs;
    if (fs::exists(s / "out"))
      for (const auto &e : fs::directory_iterator(s / "out"))
        outputs.push_back(e.path().filename().string());
    EXPECT_EQ(outputs, std::vector<std::string>{});
  }
}

// What runs killed with their guard left (kill -9 of the whole group) is
// removed by the next run, known by the dead tool's PID in its name; a
// folder whose tool lives is not touched.
TEST_F(OfficeBatch, TheNextRunRemovesWhatAKilledOneLeft) {
  REQUIRE_TOOL();
  standIn();
  writeFile(s / "in" / "a.xyw", letter("Alpha"));
  const pid_t gone = ::fork();
  if (gone == 0)
    ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const fs::path dead = s / "tmp" / ("xyw-office-" + std::to_string(gone) + "-Ab12Cd");
  const fs::path living = s / "tmp" / ("xyw-office-" + std::to_string(::getpid()) + "-Ab12Cd");
  for (const fs::path &folder : {dead, living})
    fs::create_directories(folder / "profile-0" / "user");
  // The socket a killed LibreOffice of the dead run's profile left.
  const std::string socket = xyw::cli::officeSocket((dead / "profile-0").string());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << socket;
  ::close(fd);
  // Someone else's file of a like name is no folder of ours.
  writeFile(s / "tmp" / "xyw-office-1-notes", "notes");

  const ToolRun run =
      xyw("docx " + quote((s / "in" / "a.xyw").string()) + " -o " + quote((s / "a.docx").string()));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));
  EXPECT_TRUE(fs::exists(living / "profile-0" / "user"));
  EXPECT_EQ(readFile(s / "tmp" / "xyw-office-1-notes"), "notes");
  fs::remove_all(living);
  fs::remove(s / "tmp" / "xyw-office-1-notes");
  EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});
}

bool haveSoffice() { return fs::exists("/usr/bin/soffice"); }

// A soffice that logs its run as the stand-in does and is the real one.
const char kWrapper[] = R"(#!/bin/sh
profile=
for a; do
  case $a in -env:UserInstallation=file://*) profile=${a#-env:UserInstallation=file://} ;; esac
done
docs=
for a; do case $a in *.odt) docs="$docs ${a##*/}" ;; esac; done
echo "$$ $profile$docs" >> "$STANDIN_LOG"
exec /usr/bin/soffice "$@"
)";

// The real LibreOffice: a folder with an unreadable document among good
// ones, -j 2: one run per worker, each converting its share; the failing
// document alone fails and its output that was there stays; nothing of
// LibreOffice's is left. Run again with -n, nothing is converted, and no
// LibreOffice started.
TEST_F(OfficeBatch, RealLibreOfficeConvertsTheBatchInARunPerWorker) {
  REQUIRE_TOOL();
  if (!haveSoffice())
    GTEST_SKIP() << "LibreOffice is not installed";
  program(kWrapper);
  const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
  for (const std::string &name : names)
    writeFile(s / "in" / (name + ".xyw"), letter("Title " + name));
  writeFile(s / "in" / "x.xyw", kUnreadable);
  fs::create_directories(s / "out");
  writeFile(s / "out" / "x.docx", "mine");
  const std::string args =
      "-j 2 -o " + quote((s / "out").string()) + " " + quote((s / "in").string());
  ToolRun run = xyw("docx " + args);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("xyw: " + (s / "in" / "x.xyw").string() + ": unknown unit"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("converted 6 of 7 files; 1 failed\n"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(s / "out" / "x.docx"), "mine");
  for (const std::string &name : names) {
    SCOPED_TRACE(name);
    const fs::path output = s / "out" / (name + ".docx");
    EXPECT_NE(zipEntry(output, "word/document.xml").find("Title " + name), std::string::npos);
    EXPECT_EQ(fs::last_write_time(output), fs::last_write_time(s / "in" / (name + ".xyw")));
  }
  const std::vector<OfficeRunLog> logged = runs(log());
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].documents.size() + logged[1].documents.size(), 6u);
  EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});

  run = xyw("docx -n " + args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("converted 0 of 7 files; 7 skipped\n"), std::string::npos) << run.err;
  EXPECT_EQ(runs(log()).size(), 2u);
  EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});
}

// The real LibreOffice interrupted half-way: its socket is the one the
// tool names, and after the signal it is gone with the profile, the
// lu*.tmp and every temporary.
TEST_F(OfficeBatch, RealLibreOfficeInterruptedLeavesNothing) {
  REQUIRE_TOOL();
  if (!haveSoffice())
    GTEST_SKIP() << "LibreOffice is not installed";
  program(kWrapper);
  for (int i = 0; i < 40; ++i)
    writeFile(s / "in" / ("doc" + std::to_string(i) + ".xyw"),
              letter("Document " + std::to_string(i)));
  const pid_t tool = start({"pdf", "-o", (s / "out").string(), (s / "in").string()}, {});
  ASSERT_GT(tool, 0);
  // LibreOffice is up once its socket is there.
  bool listening = false;
  for (int i = 0; i < 3000 && !listening; ++i) {
    const std::vector<OfficeRunLog> logged = runs(log());
    listening = !logged.empty() &&
                fs::exists(fs::symlink_status(xyw::cli::officeSocket(logged[0].profile)));
    if (!listening)
      std::this_thread::sleep_for(10ms);
  }
  EXPECT_TRUE(listening) << "no socket where the tool looks for LibreOffice's";
  ::kill(tool, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(tool, &status, 0), tool);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(settled(s / "tmp", log()), std::vector<std::string>{});
  std::size_t temporaries = 0, outputs = 0;
  if (fs::exists(s / "out"))
    for (const auto &e : fs::directory_iterator(s / "out"))
      ++(e.path().filename().string()[0] == '.' ? temporaries : outputs);
  EXPECT_EQ(temporaries, 0u);
  EXPECT_LT(outputs, 40u); // it was half-way
}

} // namespace
