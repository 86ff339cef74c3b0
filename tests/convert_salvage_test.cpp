// What --salvage writes of a damaged document, run as a user runs the tool:
// every word before the faulty command, however much text comes before it
// and however many fill calls that text takes, and nothing of the command
// itself or after it.
#include <string>

#include "convert_support.h"
#include "support/documents.h"

namespace {

using namespace xyw::test;

// "w1 w2 ... wn ".
std::string words(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "w" + std::to_string(i) + " ";
  return s;
}

TEST(ConvertSalvage, EveryWordBeforeTheFaultIsWritten) {
  XYW_REQUIRE_TOOL();
  ScratchDir s;
  for (const int n : {1, 600, 2000}) {
    SCOPED_TRACE(std::to_string(n) + " words");
    writeFile(s / "damaged.xyw", doc(words(n) + "{MDIT,PW14XX}after\r\n\x1a"));
    const std::string input = quote((s / "damaged.xyw").string());
    ToolRun run = runXyw("text --salvage " + input, s.path());
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(
        run.out.rfind(words(n) + "\n=== xyw: the document could not be read past this point", 0),
        0u)
        << run.out.substr(0, 200);
    EXPECT_NE(run.out.find("unknown unit in PW at byte "), std::string::npos);
    EXPECT_EQ(run.out.find("after"), std::string::npos);

    run = runXyw("html --salvage " + input, s.path());
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.out.find(words(n) + "</p>\n<p class=\"xyw-cut\""), std::string::npos);
    // The italic of the faulty command never begins.
    EXPECT_EQ(run.out.find("class=\"i\""), std::string::npos);
  }
}

} // namespace
