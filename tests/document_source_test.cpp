// Where every program's documents come from (host/document_source.h): a
// file, or a copy of what cannot be read in place; the sample the content
// check looks at; and the reading of a source, which refuses what the
// reader must not be given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "document_source.h"
#include "source_reading.h"
#include "support/documents.h"
#include "support/scratch_folder.h"
#include "support/tokens.h"

namespace {

namespace fs = std::filesystem;
namespace host = xyw::host;
using Cause = host::DocumentFailure::Cause;
using xyw::test::doc;

struct Folder : xyw::test::ScratchFolder {
  Folder() : ScratchFolder("xyw-source-") {}
};

// Every byte the source's stream gives from its start.
std::string readAll(host::DocumentSource &source) {
  // Rewinds first, since a source may already have been read from, as after readSample. A read may
  // give less than a chunk without being the last; the loop ends at the one that gives no bytes.
  HostStream *s = source.stream();
  EXPECT_EQ(s->seek(s, 0, 0), 1);
  std::string out;
  char chunk[4096];
  for (std::uint32_t got; (got = s->read(s, chunk, sizeof chunk)) != 0;)
    out.append(chunk, got);
  return out;
}

// A source over bytes in memory that claims a size of its own, whose
// stream may have failed.
class MemorySource final : public host::DocumentSource {
public:
  // The claimed size is apart from the bytes, so a test can present a document of 2 GiB while
  // holding a few bytes. With an error given, the stream still delivers; a refusal must come from
  // asking streamError().
  MemorySource(std::string bytes, std::uint64_t size, std::string error = {})
      : memory_(std::move(bytes)), size_(size), error_(std::move(error)) {}
  HostStream *stream() override { return memory_.stream(); }
  std::uint64_t size() const override { return size_; }
  std::string streamError() const override { return error_; }

private:
  host::MemoryStream memory_;
  std::uint64_t size_;
  std::string error_;
};

TEST(FileSource, AFileIsReadWhereItIs) {
  Folder folder;
  const std::string bytes = doc("{MDBO}Hello{MDNM}\r\n\x1a");
  host::FileSource source;
  ASSERT_TRUE(source.open(folder.write("letter.xyw", bytes)));
  EXPECT_FALSE(source.copied());
  EXPECT_EQ(source.size(), bytes.size());
  EXPECT_EQ(readAll(source), bytes);
  EXPECT_EQ(source.streamError(), "");
}

TEST(FileSource, WhatCannotBeReadSaysWhy) {
  Folder folder;
  fs::create_directory(folder / "folder");
  const struct {
    std::string path;
    Cause cause;
  } cases[] = {
      {folder / "missing.xyw", Cause::Missing},
      {folder / "folder", Cause::Directory},
      {folder / "missing/below.xyw", Cause::Missing},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    host::FileSource source;
    EXPECT_FALSE(source.open(c.path));
    EXPECT_EQ(source.failure().cause, c.cause) << source.failure().text();
  }
}

#if !defined(_WIN32)
// A FIFO cannot be read twice, nor positioned: it is copied first, and the
// copy goes with the source.
TEST(FileSource, AStreamIsCopiedFirst) {
  Folder folder;
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // More than the 64 KiB a Linux pipe holds by default, so the writer cannot finish until the
  // source drains the pipe as it fills.
  const std::string bytes = doc("Down a pipe\r\n" + std::string(100000, 'x') + "\x1a");
  // The copy is made in TMPDIR.
  const std::string tmp = folder / "tmp";
  fs::create_directory(tmp);
  // setenv may make the pointer from getenv stale, so its text is copied before the change.
  // Afterwards the pointer is just compared with null, to tell unset from empty.
  const char *old = std::getenv("TMPDIR");
  const std::string kept = old != nullptr ? old : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  // Opening a FIFO to write waits until something opens it to read, so the writer needs a thread
  // of its own: on this thread it would wait for an open() that comes after it.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
  {
    // The inner block ends the source's life before the folder is looked at again: the copy must
    // be there while the source is open and gone after its destructor.
    host::FileSource source;
    ASSERT_TRUE(source.open(fifo));
    writer.join();
    EXPECT_TRUE(source.copied());
    EXPECT_FALSE(fs::is_empty(tmp));
    EXPECT_EQ(source.size(), bytes.size());
    EXPECT_EQ(readAll(source), bytes);
  }
  EXPECT_TRUE(fs::is_empty(tmp));
  if (old != nullptr)
    ::setenv("TMPDIR", kept.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}
#endif

TEST(Sample, TheFirstBytesAndWhetherTheyAreAll) {
  Folder folder;
  const std::string big(host::kContentSampleSize + 10, 'a');
  // The edge is the sample size itself: a file of exactly that many bytes is still whole, while
  // big, ten bytes longer, gives the same head with whole false. An empty file gives a sample too.
  const struct {
    std::string bytes;
    std::size_t head;
    bool whole;
  } cases[] = {
      {"", 0, true},
      {"short", 5, true},
      {std::string(host::kContentSampleSize, 'a'), host::kContentSampleSize, true},
      {big, host::kContentSampleSize, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bytes.size());
    const std::string path = folder.write("sample", c.bytes);
    host::FileSource source;
    ASSERT_TRUE(source.open(path));
    // Both ways to a sample must agree: from a source already open, and from a path, which has no
    // source to ask and so needs a failure to report through.
    host::Sample fromSource, fromPath;
    host::DocumentFailure failure;
    ASSERT_TRUE(host::readSample(source, fromSource));
    ASSERT_TRUE(host::readSample(path, fromPath, failure));
    for (const host::Sample &sample : {fromSource, fromPath}) {
      EXPECT_EQ(sample.head, c.bytes.substr(0, c.head));
      EXPECT_EQ(sample.whole, c.whole);
    }
    // The reading after the sample starts at the start all the same.
    EXPECT_EQ(readAll(source), c.bytes);
  }
  host::Sample sample;
  host::DocumentFailure failure;
  EXPECT_FALSE(host::readSample(folder / "missing", sample, failure));
  EXPECT_EQ(failure.cause, Cause::Missing);
}

TEST(SourceReading, RefusesWhatTheReaderMustNotBeGiven) {
  const std::string bytes = doc("Hello\r\n\x1a");
  // Sizes and errors are claims; the bytes behind them are the same short document. 2147483648 is
  // kLargestDocument plus one, which puts the limit at 2147483647, the largest signed 32-bit
  // number. The stream's error text must come through unchanged.
  const struct {
    const char *name;
    std::uint64_t size;
    std::string error;
    Cause cause;
    std::string text;
  } cases[] = {
      {"2 GiB", host::kLargestDocument + 1, "", Cause::TooLarge,
       "too large for the reader (2147483648 bytes)"},
      {"a failed stream", bytes.size(), "cannot be read: gone", Cause::StreamFailed,
       "cannot be read: gone"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MemorySource source(bytes, c.size, c.error);
    host::FontTable fonts;
    // Set by the first token handed on. It must stay false: a refusal comes before the caller has
    // seen part of the document.
    bool tokens = false;
    host::DocumentHandlers handlers;
    handlers.token = [&](const host::Section &, const host::Token &) { tokens = true; };
    host::DocumentFailure failure;
    EXPECT_FALSE(host::readSource(source, fonts, handlers, failure));
    EXPECT_EQ(failure.cause, c.cause);
    EXPECT_EQ(failure.text(), c.text);
    EXPECT_FALSE(tokens);
  }
}

TEST(SourceReading, HandsOnTheSectionsAndKeepsTheirBytesWhenAsked) {
  const std::string bytes = doc("{RHA1;head}Body\r\n\x1a");
  MemorySource source(bytes, bytes.size());
  host::FontTable fonts;
  std::vector<std::string> ends;
  host::DocumentHandlers handlers;
  handlers.endSection = [&](const host::StreamReading &r) {
    // An entry reads as section, outcome and count of kept bytes, so "main text ok 0" would mean
    // that keepBytes had no effect.
    ends.push_back(host::sectionName(r.section) + (r.ok ? " ok " : " failed ") +
                   std::to_string(r.tokens.size()));
  };
  handlers.keepBytes = true;
  host::DocumentFailure failure;
  ASSERT_TRUE(host::readSource(source, fonts, handlers, failure)) << failure.text();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].rfind("main text ok ", 0), 0u) << ends[0];
  EXPECT_NE(ends[0], "main text ok 0");
  EXPECT_EQ(ends[1].rfind("header 1 ok ", 0), 0u) << ends[1];
}

} // namespace
