// The content check: documents told from programs, scripts, spreadsheets,
// archives, images, other documents and binary data, with a confidence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../src/commands/mnemonics.h"
#include "content_check.h"
#include "support/tokens.h"

namespace {

using xyw::host::checkContent;
using xyw::host::Confidence;
using xyw::host::ContentKind;
namespace fs = std::filesystem;

// The explicit size keeps NUL bytes inside a literal: built from the pointer alone, the string
// would end at the first NUL, and the Lotus sample, which begins with two of them, would come out
// empty.
std::string bytes(const char *data, std::size_t size) { return std::string(data, size); }

// Random bytes: what a damaged disk or an unknown format looks like.
std::string randomBytes(std::size_t size, unsigned seed) {
  // The standard fixes the output of mt19937 for a given seed, so a failing seed gives the same
  // bytes again on another machine.
  std::mt19937 random(seed);
  std::string out(size, '\0');
  // One draw per byte, of which the low eight bits are kept. For one seed, a shorter result is
  // therefore the beginning of a longer one.
  for (char &c : out)
    c = static_cast<char>(random() & 0xFF);
  return out;
}

// Reads in binary mode, so that CR LF and 0x1A arrive unchanged on every platform. A file that
// cannot be opened gives an empty string, not an error.
std::string fileBytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ContentCheck, TellsDocumentsFromOtherFiles) {
  using xyw::test::doc;
  // Printable filler put after a signature: it has no control bytes or commands of its own, so the
  // verdict has to come from the bytes in front of it.
  const std::string noise(64, 'x');
  const struct Case {
    const char *name;
    // A std::string and not a C string, because several samples hold NULs that must reach the
    // check along with the true length.
    std::string sample;
    // Whether the sample is the entire file or only its beginning. "Text {MDB" is passed as cut
    // and stays weak text, while "Text {LM1IN" is passed as whole and is a document although its
    // command never closes.
    bool whole;
    ContentKind kind;
    Confidence confidence;
  } cases[] = {
      {"commands and 0x1A", doc("{LM1IN}{MDBO}Title{MDNM}\r\nText.\r\n\x1a"), true,
       ContentKind::Document, Confidence::Excellent},
      {"one command, 0x1A", doc("Dear {MDBO}Sir{MDNM}\r\n\x1a"), true, ContentKind::Document,
       Confidence::Excellent},
      {"one command, cut sample", doc("Dear {PN} and more"), false, ContentKind::Document,
       Confidence::Good},
      {"padding after 0x1A", doc("{FC}Centre\r\n\x1a") + std::string(200, '\0'), true,
       ContentKind::Document, Confidence::Excellent},
      {"extended character holding NUL", doc("caf\xfe\x27") + '\0' + doc(" {MDIT}ok{MDNM}\r\n\x1a"),
       true, ContentKind::Document, Confidence::Excellent},
      {"known among many unknown", doc("{MDBO}x {Q1} {Q2} {Q3} {Q4}\r\n\x1a"), true,
       ContentKind::Document, Confidence::Weak},
      {"plain text", "Dear Sir,\r\nThank you.\r\n\x1a", true, ContentKind::Text, Confidence::Weak},
      {"code page 437 guillemets",
       "He said \xae"
       "bonjour\xaf.\r\n",
       true, ContentKind::Text, Confidence::Weak},
      {"command cut by the sample", doc("Text {MDB"), false, ContentKind::Text, Confidence::Weak},
      {"document cut inside a command", doc("Text {LM1IN"), true, ContentKind::Document,
       Confidence::Good},
      {"empty", "", true, ContentKind::Empty, Confidence::Weak},
      {"0x1A alone", "\x1a", true, ContentKind::Empty, Confidence::Weak},
      {"DOS program", "MZ\x90" + noise, true, ContentKind::Program, Confidence::None},
      {"ELF program",
       "\x7f"
       "ELF\x02\x01\x01" +
           noise,
       true, ContentKind::Program, Confidence::None},
      {"shell script", "#!/bin/sh\necho {MDBO}\n", true, ContentKind::Script, Confidence::None},
      {"batch file", "@ECHO OFF\r\nDIR\r\n", true, ContentKind::Script, Confidence::None},
      {"BASIC program", "10 PRINT \"HELLO\"\r\n20 GOTO 10\r\n", true, ContentKind::Script,
       Confidence::None},
      {"Lotus 1-2-3", bytes("\x00\x00\x02\x00\x06\x04\x06\x00", 8) + noise, true,
       ContentKind::Spreadsheet, Confidence::None},
      {"zip", "PK\x03\x04" + noise, true, ContentKind::Archive, Confidence::None},
      {"ARC archive",
       bytes("\x1a\x08"
             "README.TXT\x00\x00\x00\x10\x00\x00\x00",
             20) +
           noise,
       true, ContentKind::Archive, Confidence::None},
      {"PNG", "\x89PNG\r\n\x1a\n" + noise, true, ContentKind::Image, Confidence::None},
      {"PCX", bytes("\x0a\x05\x01\x08", 4) + std::string(124, '\0'), true, ContentKind::Image,
       Confidence::None},
      {"RTF", "{\\rtf1\\ansi Hello}", true, ContentKind::OtherDocument, Confidence::None},
      {"WordPerfect",
       "\xff"
       "WPC" +
           noise,
       true, ContentKind::OtherDocument, Confidence::None},
      {"NULs in the text", "ab" + std::string(5, '\0') + "cd{MDBO}", true, ContentKind::Binary,
       Confidence::None},
      {"control bytes", std::string(40, 'a') + std::string(9, '\x03') + "\r\n", true,
       ContentKind::Binary, Confidence::None},
      // What follows the first 0x1A counts when the text before it is
      // plain: noise holds a 0x1A every 256 bytes or so.
      {"noise after a short text", "Abc\x1a" + randomBytes(2000, 1), true, ContentKind::Binary,
       Confidence::None},
      {"padding after text", "Dear Sir,\r\n\x1a\x1a" + std::string(300, '\0') + "\x1a", true,
       ContentKind::Text, Confidence::Weak},
      {"words after text",
       "Dear Sir,\r\n\x1a"
       "an older draft\r\n",
       true, ContentKind::Text, Confidence::Weak},
      {"noise after a document", doc("{MDBO}Title{MDNM}\r\n\x1a") + randomBytes(2000, 2), true,
       ContentKind::Document, Confidence::Excellent},
      // A 0x1A at once is an empty document only if nothing follows it.
      {"0x1A and padding", bytes("\x1a\x00\x00\x1a", 4), true, ContentKind::Empty,
       Confidence::Weak},
      {"0x1A before a document", "\x1a" + doc("{MDBO}Title{MDNM}\r\n\x1a"), true,
       ContentKind::Empty, Confidence::None},
      {"0x1A before noise", "\x1a" + randomBytes(2000, 3), true, ContentKind::Binary,
       Confidence::None},
  };
  for (const Case &c : cases) {
    // Names the table row in every failure below, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    const auto check = checkContent(c.sample, c.whole);
    EXPECT_EQ(check.kind, c.kind) << check.reason;
    EXPECT_EQ(check.confidence, c.confidence) << check.reason;
    // A document is whatever has some confidence, whatever its kind: plain text and empty files
    // are weak but still count. The kind alone does not decide, as a 0x1A before a document gives
    // Empty with no confidence.
    EXPECT_EQ(check.document(), c.confidence != Confidence::None);
    EXPECT_FALSE(check.reason.empty());
  }
}

TEST(ContentCheck, NoiseIsBinary) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    // 65536 random bytes hold about 256 of each value, so the longer samples contain command marks
    // and 0x1A by chance, and these must not add up to a document.
    for (const std::size_t size : {std::size_t{512}, std::size_t{4096}, std::size_t{65536}}) {
      const auto check = checkContent(randomBytes(size, seed), true);
      EXPECT_EQ(check.kind, ContentKind::Binary) << size << ": " << check.reason;
    }
  }
}

TEST(ContentCheck, EveryMnemonicOfTheReaderCounts) {
  for (std::string_view m : xyw::kMnemonics) {
    SCOPED_TRACE(std::string(m));
    // The digit ends the mnemonic, so no letter after it can be read as part of a longer name. The
    // marks are written as raw bytes here, 0xAE to open and 0xAF to close.
    const std::string sample = "\xae" + std::string(m) + "1\xaf text\r\n\x1a";
    const auto check = checkContent(sample, true);
    // A mnemonic that the reader has and the content check lacks would be counted as unknown
    // instead, and its name is in the trace.
    EXPECT_EQ(check.knownCommands, 1u);
    EXPECT_EQ(check.unknownCommands, 0u);
    EXPECT_EQ(check.confidence, Confidence::Excellent);
  }
  // Letters after the longest known mnemonic are its argument: MDBO is MD.
  EXPECT_EQ(checkContent("\xaeMDBO\xaf", true).knownCommands, 1u);
  // Unknown commands are counted and not ignored, because they weigh against the known ones: in
  // the table above, four of them beside one known command leave only weak confidence.
  EXPECT_EQ(checkContent("\xaeZZ\xaf", true).unknownCommands, 1u);
}

TEST(ContentCheck, ReasonNamesTheEvidence) {
  const auto check = checkContent(xyw::test::doc("{LM1IN}{MDBO}x{MDNM}{ZZ}\r\n\x1a"), true);
  // LM1IN, MDBO and MDNM make the three. The last two both reduce to MD, which is listed once, and
  // ZZ is counted apart as the unknown one.
  EXPECT_EQ(check.reason, "3 embedded commands (LM, MD), 1 unknown, 0x1A at the end of the text");
  EXPECT_TRUE(check.endMark);
}

TEST(ContentCheck, EveryShippedDocumentIsADocument) {
  std::size_t seen = 0;
  for (const char *dir : {"examples", "tests/fixtures", "fuzz/corpus"}) {
    // Goes through the folder itself without its subfolders, and throws if the folder is not
    // there, which fails the test.
    for (const auto &entry : fs::directory_iterator(fs::path(XYW_SOURCE_DIR) / dir)) {
      // The comparison is case-sensitive, so a name ending in .XYW is passed over and not counted.
      if (entry.path().extension() != ".xyw")
        continue;
      SCOPED_TRACE(entry.path().string());
      ++seen;
      const std::string data = fileBytes(entry.path());
      const auto check = checkContent(data, true);
      EXPECT_TRUE(check.document()) << check.reason;
      // Without an opening mark a file has no embedded command, and may rightly be called text or
      // empty. Only files holding 0xAE must be of the Document kind.
      if (data.find('\xae') != std::string::npos) {
        EXPECT_EQ(check.kind, ContentKind::Document) << check.reason;
      }
    }
  }
  // Without this the test would pass with nothing checked if the folders held no matching files;
  // at least 11 must have been seen.
  EXPECT_GT(seen, 10u);
}

} // namespace
