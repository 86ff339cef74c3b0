// xyw odt, epub, docx and pdf as a user runs them: where the package goes,
// what is in it, one-line errors naming the file, nothing half-written and
// nothing replaced on failure, LibreOffice for docx and pdf.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "convert_support.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

#ifdef XYW_TOOL
// Path of the tool under test, set by the build. It is compared with the empty string at run time
// rather than by the preprocessor, so the tests compile either way.
const std::string kTool = XYW_TOOL;
#else
// Empty means there is no tool to run, and REQUIRE_TOOL turns that into a skip.
const std::string kTool;
#endif

// Builds one shell line: env goes in front as assignments such as PATH='...', which hold for this
// command alone. Only the tool's path is quoted here, so callers must quote each path they put
// into args or env.
ToolRun xyw(const std::string &args, const ScratchDir &s, const std::string &env = "") {
  return runCommandLine(env + (env.empty() ? "" : " ") + quote(kTool) + " " + args, s.path());
}

// One file of a package, unpacked into memory. method is the zip compression method as stored,
// which lets a test tell a stored entry from a deflated one.
struct Entry {
  std::string name;
  std::uint16_t method = 0;
  std::string data;
};

// The entries of a zip package in their order.
std::vector<Entry> entries(const std::string &bytes) {
  // Stays empty when the bytes are not a readable zip, so callers see a broken package as one with
  // no entries.
  std::vector<Entry> out;
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to take over the buffer: it reads from bytes in place, so bytes must
  // live until the archive is closed.
  zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t *archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr) {
    // On success the archive owns the source and zip_close releases it; after a failed open it is
    // still ours to free. Freeing a null source does nothing.
    zip_source_free(source);
    zip_error_fini(&error);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
    // The string gets its full length first because zip_fread writes straight into it. An entry
    // that cannot be opened is still listed, its data left as NUL bytes.
    Entry e{st.name, st.comp_method, std::string(st.size, '\0')};
    zip_file_t *f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (f != nullptr) {
      zip_fread(f, e.data.data(), st.size);
      zip_fclose(f);
    }
    out.push_back(std::move(e));
  }
  zip_close(archive);
  zip_error_fini(&error);
  return out;
}

// Points into es, so the result is good only while that vector lives unchanged; null when no entry
// has the name. Names are compared whole, folder included.
const Entry *find(const std::vector<Entry> &es, const std::string &name) {
  for (const Entry &e : es)
    if (e.name == name)
      return &e;
  return nullptr;
}

// A document that converts, with the least the tests look for: a bold title, a line of body and
// one note, which becomes number 1 in the EPUB ids.
const std::string kLetter = doc("{FC}{MDBO}Title{MDNM}\r\nBody with a note{FN1The note.}.\r\n\x1a");
// A document that fails part way: "Start" can be read, then the PW command has XX where a unit
// belongs.
const std::string kFailing = doc("Start\r\n{PW1XX}After\r\n\x1a");

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave only the helper and the test would run on.
#define REQUIRE_TOOL()                                                                             \
  if (kTool.empty())                                                                               \
  GTEST_SKIP() << "this build has no xyw tool"

TEST(OfficeCli, OdtIsAPackageWithMimetypeFirstAndStored) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "letter.xyw", kLetter);
  ToolRun run = xyw(
      "odt " + quote((s / "letter.xyw").string()) + " -o " + quote((s / "letter.odt").string()), s);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<Entry> es = entries(readFile(s / "letter.odt"));
  // The mimetype entry and the four names looked up below. An assertion, since es[0] is read next.
  ASSERT_EQ(es.size(), 5u);
  // A reader can tell the type from the first bytes of the file without unpacking anything, which
  // holds only if this entry comes first and is not compressed.
  EXPECT_EQ(es[0].name, "mimetype");
  EXPECT_EQ(es[0].method, ZIP_CM_STORE);
  EXPECT_EQ(es[0].data, "application/vnd.oasis.opendocument.text");
  for (const char *name : {"content.xml", "styles.xml", "meta.xml", "META-INF/manifest.xml"})
    EXPECT_NE(find(es, name), nullptr) << name;
  const std::string content = find(es, "content.xml")->data;
  EXPECT_NE(content.find(">Title<"), std::string::npos) << content;
  EXPECT_NE(content.find("<text:note "), std::string::npos);
  EXPECT_NE(content.find("The note."), std::string::npos);
  const std::string manifest = find(es, "META-INF/manifest.xml")->data;
  for (const char *name : {"content.xml", "styles.xml", "meta.xml"})
    EXPECT_NE(manifest.find(std::string("manifest:full-path=\"") + name + "\""), std::string::npos);

  // To a pipe or file, the package goes to the standard output.
  run = xyw("odt " + quote((s / "letter.xyw").string()), s);
  // Without -o the package itself is the output, so run.out holds binary data that must open as
  // the same five entries.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(entries(run.out).size(), 5u);
}

TEST(OfficeCli, ATableTooWideForTheTextIsNarrowedWithAWarning) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "wide.xyw", doc("{SN1,6,10}a\tb\tc\r\n{SN0}\r\n\x1a"));
  ToolRun run =
      xyw("odt " + quote((s / "wide.xyw").string()) + " -o " + quote((s / "wide.odt").string()), s);
  // Narrowing is a warning, not a failure: the status stays 0 and the file is written. The error
  // text is compared whole, so one more message would fail the test too.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "xyw: " + (s / "wide.xyw").string() +
                         ": warning: table 1: its columns take 11.50 in, more than the 6.50 in of "
                         "the text; they are narrowed to fit\n");
  // The vector from entries() lives until the end of this statement, long enough for the pointer
  // from find() to be read and the text copied out.
  const std::string content = find(entries(readFile(s / "wide.odt")), "content.xml")->data;
  EXPECT_NE(content.find("<table:table-cell"), std::string::npos);
}

TEST(OfficeCli, EpubListsItsContentAndLinksNotesBothWays) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "letter.xyw", kLetter);
  ToolRun run = xyw(
      "epub " + quote((s / "letter.xyw").string()) + " -o " + quote((s / "book.epub").string()), s);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<Entry> es = entries(readFile(s / "book.epub"));
  ASSERT_FALSE(es.empty());
  EXPECT_EQ(es[0].name, "mimetype");
  EXPECT_EQ(es[0].method, ZIP_CM_STORE);
  EXPECT_EQ(es[0].data, "application/epub+zip");
  const Entry *opf = find(es, "OEBPS/content.opf");
  ASSERT_NE(opf, nullptr);
  EXPECT_NE(opf->data.find("<dc:title>letter.xyw</dc:title>"), std::string::npos) << opf->data;
  // Every XHTML file has the book's title in its head; the NCX's head has
  // no place for one.
  for (const Entry &e : es) {
    // ".xhtml" has 6 characters. The size check comes first because size() - 6 would wrap round
    // for a shorter name.
    const bool isXhtml = e.name.size() > 6 && e.name.compare(e.name.size() - 6, 6, ".xhtml") == 0;
    if (isXhtml || e.name.find(".ncx") != std::string::npos) {
      // Comparing the search result with isXhtml checks both directions at once: the title must be
      // there in an XHTML file and must be absent from the NCX.
      EXPECT_EQ(e.data.find("<title>letter.xyw</title></head>") != std::string::npos, isXhtml)
          << e.name << "\n"
          << e.data;
    }
  }
  // A font falls back on its generic family, monospace for Courier New.
  const Entry *css = find(es, "OEBPS/styles/stylesheet.css");
  ASSERT_NE(css, nullptr);
  EXPECT_NE(css->data.find("font-family: 'Courier New', monospace;"), std::string::npos)
      << css->data;
  std::string xhtml;
  for (const Entry &e : es) {
    if (e.name.size() > 6 && e.name.compare(e.name.size() - 6, 6, ".xhtml") == 0 &&
        e.name.find("sections/") != std::string::npos) {
      // Links in the OPF are relative to its own folder, so "OEBPS/sections/a.xhtml" has to be
      // listed as "sections/a.xhtml".
      const std::string href = e.name.substr(std::string("OEBPS/").size());
      EXPECT_NE(opf->data.find("href=\"" + href + "\""), std::string::npos) << href;
      xhtml += e.data;
    }
  }
  // Four strings make the round trip: the mark in the text links to dataF1, where the note stands,
  // and the note links back to calledF1, the id at the mark. They are sought in all sections
  // joined, so the test does not depend on how the book is split.
  EXPECT_NE(xhtml.find("epub:type=\"noteref\" href=\"#dataF1\""), std::string::npos) << xhtml;
  EXPECT_NE(xhtml.find("id=\"dataF1\""), std::string::npos);
  EXPECT_NE(xhtml.find("href=\"#calledF1\""), std::string::npos);
  EXPECT_NE(xhtml.find("id=\"calledF1\""), std::string::npos);
}

TEST(OfficeCli, ManyFilesGoToADirectoryAndFailuresNameTheFile) {
  REQUIRE_TOOL();
  ScratchDir s;
  fs::create_directory(s / "in");
  writeFile(s / "in" / "a.xyw", kLetter);
  writeFile(s / "in" / "bad.xyw", kFailing);
  // An output of the failing document's name is never replaced.
  fs::create_directory(s / "out");
  writeFile(s / "out" / "bad.odt", "mine");
  // The input is a directory, and two jobs run at once, so one file's failure must not stop the
  // other.
  ToolRun run =
      xyw("odt -j 2 -o " + quote((s / "out").string()) + " " + quote((s / "in").string()), s);
  // One failure is enough for status 1, even though a.xyw was converted.
  EXPECT_EQ(run.status, 1);
  const std::string bad = (s / "in" / "bad.xyw").string();
  EXPECT_NE(run.err.find("xyw: " + bad + ": "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(main text)\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("converted 1 of 2 files; 1 failed"), std::string::npos) << run.err;
  EXPECT_EQ(entries(readFile(s / "out" / "a.odt")).size(), 5u);
  EXPECT_EQ(readFile(s / "out" / "bad.odt"), "mine");
  // A name starting with a dot counts 100, so the sum is 2 only for exactly two visible files,
  // a.odt and bad.odt; one hidden leftover would make it 102.
  std::size_t files = 0;
  for (const auto &e : fs::directory_iterator(s / "out"))
    files += e.path().filename().string()[0] == '.' ? 100 : 1; // no temporary left behind
  EXPECT_EQ(files, 2u);

  run = xyw("epub " + quote((s / "missing.xyw").string()) + " -o " + quote((s / "m.epub").string()),
            s);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "xyw: " + (s / "missing.xyw").string() + ": no such file\n");
  EXPECT_FALSE(fs::exists(s / "m.epub"));
}

TEST(OfficeCli, DocxAndPdfNameLibreOfficeWhenItIsMissing) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "letter.xyw", kLetter);
  fs::create_directory(s / "bin"); // a PATH with no soffice
  for (const char *format : {"docx", "pdf"}) {
    SCOPED_TRACE(format);
    // The PATH given holds just the empty directory, so an installed LibreOffice cannot be found
    // and the test gives the same result on every machine.
    const ToolRun run = xyw(std::string(format) + " " + quote((s / "letter.xyw").string()) +
                                " -o " + quote((s / "out").string()),
                            s, "PATH=" + quote((s / "bin").string()));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xyw: " + std::string(format) +
                           " needs LibreOffice, and its program soffice is not on PATH (Debian: "
                           "apt-get install libreoffice-writer-nogui)\n");
    EXPECT_FALSE(fs::exists(s / "out"));
  }
}

// LibreOffice runs in a process group of its own, out of reach of the
// terminal's Ctrl-C: a signal that ends the tool ends the conversion too,
// and nothing is written. A stand-in soffice says it runs and waits.
TEST(OfficeCli, ASignalEndsLibreOfficeWithTheTool) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "letter.xyw", kLetter);
  fs::create_directory(s / "bin");
  const fs::path started = s / "started";
  // The script writes its process id to a .part file and renames it, so the test never sees a
  // started file that is still empty. exec keeps the id, so the number written is that of the
  // waiting sleep.
  writeFile(s / "bin" / "soffice", "#!/bin/sh\necho $$ > " + quote(started.string()) +
                                       ".part\nmv " + quote(started.string()) + ".part " +
                                       quote(started.string()) + "\nexec sleep 60\n");
  fs::permissions(s / "bin" / "soffice", fs::perms::owner_all);
  const std::string path = (s / "bin").string() + ":/usr/bin:/bin";
  const std::string input = (s / "letter.xyw").string(), output = (s / "letter.docx").string();
  for (const int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    // Without this the SIGTERM round would find the file of the SIGINT round and watch a process
    // that has already ended.
    fs::remove(started);
    // Started by fork and exec, with no shell between, so that the id is the tool's own and the
    // signal reaches it directly. If exec fails, _exit ends the child before it can run the rest
    // of the tests.
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    if (tool == 0) {
      ::setenv("PATH", path.c_str(), 1);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execl(kTool.c_str(), kTool.c_str(), "docx", input.c_str(), "-o", output.c_str(), nullptr);
      ::_exit(127);
    }
    // Waits for up to 1000 steps of 10 ms, about 10 seconds. The signal must come while the
    // conversion is running.
    for (int i = 0; i < 1000 && !fs::exists(started); ++i)
      ::usleep(10000);
    // atoi gives 0 for empty text, which the next check stops. Going on with 0 would be harmful,
    // since kill takes it as the test's own process group.
    const pid_t office = static_cast<pid_t>(std::atoi(readFile(started).c_str()));
    ASSERT_GT(office, 0) << "the stand-in soffice did not start";
    ::kill(tool, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(tool, &status, 0), tool);
    // The tool must die of the signal itself; an ordinary exit with a code such as 130 does not
    // pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    // Ended: gone, or a zombie that whoever took it over has yet to reap.
    bool gone = false;
    // The office process is no child of the test, so it cannot be waited for; its state is polled
    // for up to 500 steps of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !gone; ++i) {
      const std::string stat = readFile("/proc/" + std::to_string(office) + "/stat");
      // The state letter follows the command name in parentheses, as in "123 (sleep) Z 1". The
      // last ") " is sought because the name may itself contain one; state + 2 is then the letter.
      const std::size_t state = stat.rfind(") ");
      gone = stat.empty() || (state != std::string::npos && stat.compare(state + 2, 1, "Z") == 0);
      if (!gone)
        ::usleep(10000);
    }
    EXPECT_TRUE(gone) << "soffice " << office << " outlived the tool";
    // Keeps a failed run from leaving the sleep behind for the rest of its minute.
    if (!gone)
      ::kill(office, SIGKILL);
    EXPECT_FALSE(fs::exists(output));
  }
}

// With --date a date is text in DOCX and PDF (LibreOffice opens some
// locked DOCX date fields as today's date); ODT keeps it a fixed field, and
// without --date every format has a live one. A stand-in soffice hands the
// ODT it is given back as the converted file, which shows what went to
// LibreOffice.
TEST(OfficeCli, AFixedDateIsTextInDocxAndPdf) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "dated.xyw", doc("Dated {DAm/d/yy}.\r\n\x1a"));
  fs::create_directory(s / "bin");
  // The loop takes arguments until one is left, the input file; an option with a value shifts
  // twice. ${2%%:*} drops a filter name after the format, so "--convert-to pdf:x --outdir /o
  // /t/a.odt" copies /t/a.odt to /o/a.pdf.
  writeFile(s / "bin" / "soffice",
            "#!/bin/sh\n"
            "while [ $# -gt 1 ]; do\n"
            "  case $1 in --outdir) out=$2; shift ;; --convert-to) format=${2%%:*}; shift ;; esac\n"
            "  shift\n"
            "done\n"
            "name=${1##*/}\n"
            "mkdir -p \"$out\" && cp \"$1\" \"$out/${name%.odt}.$format\"\n");
  fs::permissions(s / "bin" / "soffice", fs::perms::owner_all);
  const std::string path = "PATH=" + quote((s / "bin").string() + ":/usr/bin:/bin");
  // What content.xml must show for a format and date option. fixed is about the field's attribute,
  // so it is false where the date is text and there is no field at all.
  const struct Case {
    const char *format, *date;
    bool text; // the date as text, else a field
    bool fixed;
  } cases[] = {
      {"docx", "--date 2024-03-05", true, false},
      {"pdf", "--date 2024-03-05", true, false},
      {"odt", "--date 2024-03-05", false, true},
      {"docx", "", false, false},
      {"pdf", "", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.date);
    const fs::path out = s / (std::string("out.") + c.format);
    // docx, for one, comes up twice with the same output name; a file left by the earlier case
    // must not be taken for this one's result.
    fs::remove(out);
    const ToolRun run = xyw(std::string(c.format) + " " + c.date + " " +
                                quote((s / "dated.xyw").string()) + " -o " + quote(out.string()),
                            s, path);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Entry> es = entries(readFile(out));
    const Entry *content = find(es, "content.xml");
    ASSERT_NE(content, nullptr);
    // Each line compares presence with the expected flag, so a false flag demands absence. With
    // the date 2024-03-05 the pattern m/d/yy gives 3/5/24; a live field must not show that text.
    EXPECT_EQ(content->data.find("<text:date") == std::string::npos, c.text) << content->data;
    EXPECT_EQ(content->data.find("Dated 3/5/24.") != std::string::npos, c.text);
    EXPECT_EQ(content->data.find("text:fixed=\"true\"") != std::string::npos, c.fixed);
  }
}

// Looks for soffice in each directory of PATH. For "a:b" it tries "a" at 0 and "b" at 2, then
// start is 4, past the size of 3. The <= lets an empty last part be tried too, which stands for
// the current directory.
bool haveSoffice() {
  const char *path = std::getenv("PATH");
  std::string p = path != nullptr ? path : "";
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos)
      end = p.size();
    if (fs::exists(fs::path(p.substr(start, end - start)) / "soffice"))
      return true;
    start = end + 1;
  }
  return false;
}

bool haveSoffice();

// --salvage writes what was read in every format, the cut shown as a
// paragraph of the document, and exits 3 as text and html do.
TEST(OfficeCli, SalvageWritesWhatWasReadInEveryFormat) {
  REQUIRE_TOOL();
  ScratchDir s;
  writeFile(s / "bad.xyw", doc("Start {MDBO}bold\r\n{PW1XX}After\r\n\x1a"));
  // Counting each character of the literal as one byte, "Start " takes 6, {MDBO} 6, "bold" 4 and
  // the line end 2, so the PW command begins at byte 18.
  const std::string cause = "unknown unit in PW at byte 18 (main text)";
  const std::string cut =
      "=== xyw: the document could not be read past this point: " + cause + " ===";
  // Runs inside the scratch directory so that files can be given by bare name; the messages then
  // say "bad.xyw" and can be compared whole.
  const auto inDir = [&](const std::string &args) {
    return runCommandLine("cd " + quote(s.path().string()) + " && " + quote(kTool) + " " + args,
                          s.path());
  };
  // The text of each package's body, in document order.
  const auto body = [](const std::string &format, const fs::path &file) {
    if (format == "pdf") {
      const fs::path text = file.string() + ".txt";
      std::system(
          ("pdftotext " + quote(file.string()) + " " + quote(text.string()) + " 2>/dev/null")
              .c_str());
      // Lines are wrapped at the page's width.
      std::string words;
      // Each run of white space becomes one space and leading space is dropped, so the long cut
      // message is found even where the page broke it over lines.
      for (const char c : readFile(text))
        if (!std::isspace(static_cast<unsigned char>(c)) || (!words.empty() && words.back() != ' '))
          words += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
      return words;
    }
    // One set of names serves the three zip formats: content.xml for ODT, word/document.xml for
    // DOCX and the section files for EPUB. The markup stays in, so a text is found only if no tag
    // splits it.
    std::string xml;
    for (const Entry &e : entries(readFile(file)))
      if (e.name == "content.xml" || e.name == "word/document.xml" ||
          (e.name.find("sections/") != std::string::npos && e.name.ends_with(".xhtml")))
        xml += e.data;
    return xml;
  };
  const bool pdftotext = std::system("command -v pdftotext >/dev/null") == 0;
  for (const std::string format : {"odt", "epub", "docx", "pdf"}) {
    SCOPED_TRACE(format);
    if ((format == "docx" || format == "pdf") && !haveSoffice()) {
      // Passes over this format alone; GTEST_SKIP would end the whole test, and with it the
      // formats that need no LibreOffice.
      std::printf("%s --salvage not tried: LibreOffice is not installed\n", format.c_str());
      continue;
    }
    const std::string out = "bad." + format;
    ToolRun run = inDir(format + " bad.xyw -o " + out);
    // First without --salvage: the same document is an ordinary failure with status 1 and no
    // output file.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xyw: bad.xyw: " + cause + "\n");
    EXPECT_FALSE(fs::exists(s / out));

    run = inDir(format + " --salvage bad.xyw -o " + out + " --manifest m.jsonl");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "xyw: bad.xyw: " + cause + "; written as far as it was read (--salvage)\n");
    const std::vector<nlohmann::json> m = jsonLines(readFile(s / "m.jsonl"));
    // Every format uses the same manifest name, so one line also means that a run replaces the
    // manifest rather than adding to it.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["status"], "salvaged");
    EXPECT_EQ(m[0]["error"], "bad.xyw: " + cause);
    ASSERT_TRUE(fs::exists(s / out));
    // With no way to get the text out, only the signature is checked. rfind with position 0 can
    // match only at the very start, so it is a plain starts-with test.
    if (format == "pdf" && !pdftotext) {
      EXPECT_EQ(readFile(s / out).rfind("%PDF-", 0), 0u);
      continue;
    }
    const std::string text = body(format, s / out);
    const std::size_t start = text.find("Start"), mark = text.find(cut);
    EXPECT_NE(start, std::string::npos) << text;
    EXPECT_NE(mark, std::string::npos) << text;
    // The mark must come after what was read, and nothing from beyond the failing command may
    // appear.
    EXPECT_LT(start, mark);
    EXPECT_EQ(text.find("After"), std::string::npos);
  }
}

TEST(OfficeCli, DocxAndPdfThroughLibreOffice) {
  REQUIRE_TOOL();
  if (!haveSoffice())
    GTEST_SKIP() << "LibreOffice is not installed";
  ScratchDir s;
  // A name that would be an option or a command if it reached a shell.
  const fs::path input = s / "--headless; touch pwned.xyw";
  writeFile(input, kLetter);
  // The out directory is not made beforehand and is given with a closing slash; the result is then
  // looked for inside it.
  ToolRun run = xyw("docx -j 2 -o " + quote((s / "out").string() + "/") + " " +
                        quote(input.string()) + " " + quote((s / "x.xyw").string()),
                    s);
  // x.xyw is missing: one failure, the other converted.
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string docx = readFile(s / "out" / "--headless; touch pwned.docx");
  const std::vector<Entry> es = entries(docx);
  const Entry *body = find(es, "word/document.xml");
  ASSERT_NE(body, nullptr) << run.err;
  EXPECT_NE(body->data.find("Title"), std::string::npos);
  // If the name reached a shell, its part after the semicolon would create pwned.xyw in the
  // current directory, so both the scratch directory and the test's own are checked.
  EXPECT_FALSE(fs::exists(s / "pwned.xyw"));
  EXPECT_FALSE(fs::exists("pwned.xyw"));

  run = xyw("pdf " + quote(input.string()) + " -o " + quote((s / "letter.pdf").string()), s);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(s / "letter.pdf").rfind("%PDF-", 0), 0u);
}

} // namespace
