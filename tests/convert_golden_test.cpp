// Golden tests of the text and html renderers over the shipped examples,
// the fixtures and a few documents whose note section takes the
// recogniser's look-ahead: each document's output must equal
// tests/golden/<name>.txt and .html byte for byte (date fields show
// 2024-03-05), from `xyw text` and `xyw html` as a user runs them, and from
// the renderers handed the same tokens in chunks of every size that
// matters, with their output in memory or spilled to temporary files.
//
// To regenerate after an intended change, run this test with
// XYW_UPDATE_GOLDEN=1 in the environment, then review the diff:
//   XYW_UPDATE_GOLDEN=1 build/<dir>/tests/convert_golden_test
#include <algorithm>
#include <limits>
#include <vector>

#include "convert_support.h"
#include "fields.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;

// A rule of twenty dashes in the text after note marks, an empty note
// (only its ParaEnd: its mark links nowhere), notes with formatting,
// headers and footers; a rule after the marks followed by more text; a
// document that ends in a rule; a rule with no mark before it.
const std::pair<const char *, std::string> kNoteDocuments[] = {
    {"notes-after-a-rule",
     doc("{RHA1;Report {MDBO}draft{MDNM} {DA}}{RFO1;Page {PN}}alpha{FN1Note one, "
         "{MDBO}bold{MDNM}.} beta{FN1} gamma{FN1Three.}\r\n\r\n--------------------\r\n\r\n"
         "after a rule\r\n delta{FN1Four.}\r\n\x1a")},
    {"rule-then-notes", doc("Text{FN1One.}\r\n\r\n--------------------\r\n\r\nMore{FN1}\r\n\x1a")},
    {"ends-in-rule", doc("Mark{FN1}\r\n\r\n\r\n--------------------\x1a")},
    {"rule-without-notes", doc("Plain\r\n\r\n--------------------\r\n\r\n\x1a")},
};

struct GoldenFormat {
  const char *command;
  const char *extension;
  Format format;
};
const GoldenFormat kFormats[] = {{"text", ".txt", Format::Text}, {"html", ".html", Format::Html}};

// Every example and fixture, and the note documents written into the
// scratch directory.
std::vector<fs::path> documents(const ScratchDir &scratch) {
  std::vector<fs::path> found;
  for (const char *dir : {"examples", "tests/fixtures"}) {
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(fs::path(XYW_SOURCE_DIR) / dir, ec))
      if (entry.path().extension() == ".xyw")
        found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  for (const auto &[name, bytes] : kNoteDocuments) {
    found.push_back(scratch / (std::string(name) + ".xyw"));
    writeFile(found.back(), bytes);
  }
  return found;
}

fs::path goldenFile(const fs::path &document, const GoldenFormat &format) {
  return fs::path(XYW_SOURCE_DIR) / "tests" / "golden" /
         (document.stem().string() + format.extension);
}

bool updating() { return std::getenv("XYW_UPDATE_GOLDEN") != nullptr; }

TEST(ConvertGolden, TheToolsOutput) {
  XYW_REQUIRE_TOOL();
  ScratchDir scratch;
  const std::vector<fs::path> docs = documents(scratch);
  for (const GoldenFormat &format : kFormats) {
    for (const fs::path &doc : docs) {
      SCOPED_TRACE(doc.string() + " " + format.command);
      const ToolRun run =
          runXyw(std::string(format.command) + " --date 2024-03-05 " + quote(doc.string()),
                 scratch.path());
      ASSERT_EQ(run.status, 0) << run.err;
      const fs::path golden = goldenFile(doc, format);
      if (updating()) {
        writeFile(golden, run.out);
        continue;
      }
      ASSERT_TRUE(fs::exists(golden))
          << "no golden file " << golden << "; run with XYW_UPDATE_GOLDEN=1 to write it";
      EXPECT_EQ(run.out, readFile(golden)) << "output differs from " << golden;
    }
  }
}

// One token at a time as the tool hands them on; nine, a note's opening
// with the ParaEnd before it; sixty-four, the look-ahead for the body's
// font; everything at once.
TEST(ConvertGolden, EveryChunkingOfTheTokens) {
  if (updating())
    GTEST_SKIP() << "the golden files are being written";
  ScratchDir scratch;
  const std::size_t kChunks[] = {1, 9, 64, std::numeric_limits<std::size_t>::max()};
  for (const fs::path &doc : documents(scratch)) {
    const RecordedDocument recorded = recordDocument(doc);
    xyw::render::RenderOptions options;
    ASSERT_TRUE(xyw::render::parseDate("2024-03-05", options.date));
    options.title = doc.filename().string();
    for (const bool spilled : {false, true}) {
      // Spilled: every spool moves to its temporary file at its first
      // byte, and each writer hands on its output after every token.
      options.spoolMemory = spilled ? 0 : std::size_t{1} << 20;
      options.spoolChunk = spilled ? 1 : std::size_t{64} << 10;
      for (const GoldenFormat &format : kFormats) {
        const std::string golden = readFile(goldenFile(doc, format));
        for (const std::size_t chunk : kChunks) {
          SCOPED_TRACE(doc.filename().string() + " " + format.command + " in chunks of " +
                       (chunk == kChunks[3] ? "all" : std::to_string(chunk)) +
                       (spilled ? ", spilled" : ""));
          EXPECT_EQ(renderRecorded(recorded, format.format, chunk, options), golden);
        }
      }
    }
  }
}

} // namespace
