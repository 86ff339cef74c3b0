// Golden tests of `xyw text` and `xyw html` over the shipped examples and
// the fixtures: each document's output must equal tests/golden/<name>.txt
// and .html byte for byte (date fields show 2024-03-05).
//
// To regenerate after an intended change, run this test with
// XYW_UPDATE_GOLDEN=1 in the environment, then review the diff:
//   XYW_UPDATE_GOLDEN=1 build/<dir>/tests/convert_golden_test
#include <algorithm>
#include <vector>

#include "convert_support.h"

namespace {

using namespace xyw::test;

std::vector<fs::path> documents() {
  std::vector<fs::path> found;
  for (const char *dir : {"examples", "tests/fixtures"}) {
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(fs::path(XYW_SOURCE_DIR) / dir, ec))
      if (entry.path().extension() == ".xyw")
        found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

void compareWithGolden(const std::string &format, const std::string &extension) {
  XYW_REQUIRE_TOOL();
  ScratchDir scratch;
  const bool update = std::getenv("XYW_UPDATE_GOLDEN") != nullptr;
  const std::vector<fs::path> docs = documents();
  ASSERT_FALSE(docs.empty());
  for (const fs::path &doc : docs) {
    SCOPED_TRACE(doc.string());
    const ToolRun run =
        runXyw(format + " --date 2024-03-05 " + quote(doc.string()), scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path golden =
        fs::path(XYW_SOURCE_DIR) / "tests" / "golden" / (doc.stem().string() + extension);
    if (update) {
      writeFile(golden, run.out);
      continue;
    }
    ASSERT_TRUE(fs::exists(golden))
        << "no golden file " << golden << "; run with XYW_UPDATE_GOLDEN=1 to write it";
    EXPECT_EQ(run.out, readFile(golden)) << "output differs from " << golden;
  }
}

TEST(ConvertGolden, Text) { compareWithGolden("text", ".txt"); }

TEST(ConvertGolden, Html) { compareWithGolden("html", ".html"); }

} // namespace
