// xywreader.dll as a Windows host meets it: loaded with LoadLibraryA, its
// entry points found by name with GetProcAddress, every call made through
// the interface table (by the host driver, given that table). Each document
// must read exactly as it does through the statically linked library, with
// no leak.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver.h"
#include "host_kit.h"
#include "support/tokens.h"

namespace {

using namespace xyw::test;
using xyw::host::Allocator;
using xyw::host::DocumentReading;
using xyw::host::FontTable;
using xyw::host::MemoryStream;
using xyw::host::StreamReading;

// Plain undecorated names: GetProcAddress compares a name exactly, including its case, so an entry
// here must be spelled as the DLL exports it.
constexpr const char *kExports[] = {
    "xywGetReaderInterface", "xywAllocateContext", "xywFreeContext", "xywInitDoc",
    "xywFillBuffer",         "xywOpenStream",      "xywCloseStream",
};

// The DLL beside this program, as a host would find it.
std::string dllPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  // Keeps the trailing separator: "C:\t\host.exe" becomes "C:\t\" and the DLL name is appended to
  // that. Giving LoadLibraryA the full path keeps it from searching elsewhere for the DLL.
  dir.erase(dir.find_last_of("\\/") + 1);
  return dir + "xywreader.dll";
}

// Loads the DLL afresh for each test and fills reader_ from it. Tests call through reader_,
// through read(), or through addresses looked up with entry().
class Dll : public ::testing::Test {
protected:
  void SetUp() override {
    module_ = LoadLibraryA(dllPath().c_str());
    // A fatal failure here skips the test body, but TearDown still runs, which is why it checks
    // module_ before freeing.
    ASSERT_NE(module_, nullptr) << "LoadLibraryA(" << dllPath() << ") failed, error "
                                << GetLastError();
    getInterface_ = reinterpret_cast<void(XYW_CALL *)(ReaderInterface *)>(
        reinterpret_cast<void *>(GetProcAddress(module_, "xywGetReaderInterface")));
    ASSERT_NE(getInterface_, nullptr);
    getInterface_(&reader_);
  }
  void TearDown() override {
    if (module_ != nullptr) {
      EXPECT_NE(FreeLibrary(module_), 0);
    }
  }

  // Gives null for a name the DLL does not export; the decoration checks rely on that.
  void *entry(const char *name) { return reinterpret_cast<void *>(GetProcAddress(module_, name)); }

  // The host cycle over one document, every call through the DLL's table.
  DocumentReading read(const std::string &bytes, Allocator &allocator, FontTable &fonts) {
    MemoryStream stream(bytes);
    // The driver is handed reader_, so its calls go to the DLL. The stream is declared first and
    // therefore outlives the driver that reads from it.
    xyw::host::Driver driver(stream.stream(), allocator, fonts, {}, {}, reader_);
    DocumentReading document = driver.run();
    // Checked before looking at allocated, because the flag must be raised even when no context
    // could be had.
    EXPECT_EQ(document.flag, 1u);
    if (document.allocated) {
      EXPECT_EQ(document.initResult, 1);
    }
    // A close result means something only for a sub-document whose stream was opened, so the
    // others are passed over.
    for (const StreamReading &sub : document.subDocuments)
      if (sub.opened) {
        EXPECT_EQ(sub.closeResult, 1);
      }
    return document;
  }

  HMODULE module_ = nullptr;
  void(XYW_CALL *getInterface_)(ReaderInterface *) = nullptr;
  ReaderInterface reader_{};
};

TEST_F(Dll, ExportsAreFoundByTheirPlainNamesOnly) {
  for (const char *name : kExports) {
    EXPECT_NE(entry(name), nullptr) << name;
    // No stdcall decoration is exported beside the plain name.
    for (const std::string &decorated :
         {std::string("_") + name, std::string(name) + "@4", std::string("_") + name + "@4"})
      EXPECT_EQ(entry(decorated.c_str()), nullptr) << decorated;
  }
  // The stdcall suffix is the size of the arguments in bytes. The loop tries only @4, so the five
  // four-byte arguments of xywFillBuffer, 20 bytes, are tried here.
  EXPECT_EQ(entry("xywFillBuffer@20"), nullptr);
  EXPECT_EQ(entry("_xywFillBuffer@20"), nullptr);
}

TEST_F(Dll, TheInterfaceTableHoldsTheExportsAndLeavesSlotsFourAndFive) {
  ReaderInterface table;
  // Fills the table with a non-zero pattern, so that a slot the DLL clears shows up as well as one
  // it sets. The fill is uniform, so the value taken from reserved4 also serves to check
  // reserved5.
  std::fill_n(reinterpret_cast<unsigned char *>(&table), sizeof table, 0xA5);
  void *const untouched = table.reserved4;
  getInterface_(&table);
  EXPECT_EQ(reinterpret_cast<void *>(table.allocateContext), entry("xywAllocateContext"));
  EXPECT_EQ(reinterpret_cast<void *>(table.freeContext), entry("xywFreeContext"));
  EXPECT_EQ(reinterpret_cast<void *>(table.initDoc), entry("xywInitDoc"));
  EXPECT_EQ(reinterpret_cast<void *>(table.fillBuffer), entry("xywFillBuffer"));
  EXPECT_EQ(table.reserved4, untouched);
  EXPECT_EQ(table.reserved5, untouched);
  EXPECT_EQ(reinterpret_cast<void *>(table.openStream), entry("xywOpenStream"));
  EXPECT_EQ(reinterpret_cast<void *>(table.closeStream), entry("xywCloseStream"));
}

// Calls fn with three stack arguments and returns how many bytes of them
// the callee removed: a stdcall function removes exactly its own.
int bytesRemovedByCallee(void *fn, const std::uint32_t (&args)[3]) {
  std::uintptr_t before;
  std::uintptr_t after;
  void *f = fn;
  const std::uint32_t *p = args;
  // The arguments are pushed last to first, leaving args[0] where the callee expects its first
  // parameter. eax and ecx are read-write operands and edx is clobbered, since a call may destroy
  // all three; that leaves the two saved stack pointers in registers the callee must preserve. The
  // last move restores esp however many bytes the callee removed.
  asm volatile("movl %%esp, %0\n\t"
               "pushl 8(%3)\n\t"
               "pushl 4(%3)\n\t"
               "pushl (%3)\n\t"
               "call *%2\n\t"
               "movl %%esp, %1\n\t"
               "movl %0, %%esp\n\t"
               : "=&r"(before), "=&r"(after), "+a"(f), "+c"(p)
               :
               : "edx", "memory", "cc");
  // before - after is what the callee left on the stack. With one argument it removes 4 of the 12
  // bytes, 8 remain, and the result is 12 - 8 = 4; a cdecl function would give 0.
  return 12 - static_cast<int>(before - after);
}

TEST_F(Dll, EntryPointsRemoveTheirOwnArguments) {
  ReaderInterface table{};
  // The zeros are padding: a callee with fewer than three parameters never looks at them, and the
  // helper drops them afterwards.
  const std::uint32_t getArgs[3] = {
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&table)), 0, 0};
  EXPECT_EQ(bytesRemovedByCallee(entry("xywGetReaderInterface"), getArgs), 4);
  // A filled table shows that the call really received its argument, not merely that the stack
  // came out right.
  EXPECT_NE(table.fillBuffer, nullptr);

  Allocator allocator;
  FontTable fonts;
  std::uint32_t flag = 0;
  ReaderContext *ctx =
      reader_.allocateContext(fonts.data(), fonts.callback(), &flag, allocator.services(), 0);
  ASSERT_NE(ctx, nullptr);
  const auto context = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ctx));
  // Mode 2 asks for nothing and answers 1.
  EXPECT_EQ(bytesRemovedByCallee(entry("xywOpenStream"), {context, 2, 7}), 12);
  // Two parameters, so 8 bytes; the third value is padding. The context is freed last because the
  // calls before it still need it.
  EXPECT_EQ(bytesRemovedByCallee(entry("xywCloseStream"), {context, 2, 0}), 8);
  EXPECT_EQ(bytesRemovedByCallee(entry("xywFreeContext"), {context, 0, 0}), 4);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST_F(Dll, NoMemoryForTheContextGivesNullAndStillRaisesTheFlag) {
  Allocator allocator;
  // Allocations are counted from 1, so this refuses the very first one, the context itself.
  allocator.failAt(1);
  FontTable fonts;
  std::uint32_t flag = 0;
  EXPECT_EQ(reader_.allocateContext(fonts.data(), fonts.callback(), &flag, allocator.services(), 0),
            nullptr);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(allocator.liveBlocks(), 0u);
}

TEST_F(Dll, TextHeadersAndNotesComeThroughTheExports) {
  Allocator allocator;
  FontTable fonts;
  const DocumentReading plain = read("Dear\r\nSir", allocator, fonts);
  ASSERT_TRUE(plain.main.ok);
  EXPECT_EQ(afterDefaults(plain.main.tokens), text("Dear") + paraEnd() + text("Sir"));
  EXPECT_EQ(fonts.name(1), "Courier New");

  // The same allocator and font table serve both reads, so the leak checks at the end cover both
  // documents.
  const DocumentReading header = read(doc("{RHA1;Header line}Body"), allocator, fonts);
  ASSERT_TRUE(header.main.ok);
  EXPECT_EQ(afterDefaults(header.main.tokens), streamReference(0, 2, 1) + text("Body"));
  // The header's text is not in the main tokens: they carry a reference, and the text arrives as a
  // sub-document of its own.
  ASSERT_EQ(header.subDocuments.size(), 1u);
  EXPECT_TRUE(header.subDocuments[0].ok);
  EXPECT_EQ(header.subDocuments[0].tokens, text("Header line"));
  EXPECT_EQ(allocator.liveBlocks(), 0u);
  EXPECT_EQ(allocator.badFrees(), 0);
}

std::string fileBytes(const std::filesystem::path &path) {
  // Binary mode matters on Windows, where text mode would turn CR LF into LF and stop at a 0x1A
  // byte. A file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Sample {
  std::string name;
  std::string bytes;
};

// Small documents for the main paths, and the shipped example files.
std::vector<Sample> samples() {
  // Seven built-in documents, a number the caller's size check depends on. The last literal is
  // split after \xFF because a hex escape would otherwise take in the digits 41 as well.
  std::vector<Sample> list = {
      {"empty", ""},
      {"plain", "Dear\r\nSir\x1A"},
      {"bold", doc("{MDBO}Dear{MDNM} Sir")},
      {"headerAndFooter", doc("{RHA1;first}a{RFA1;second}b{RHO1;third}c")},
      {"footnotes", doc("{FN1one}a" + std::string(5000, 'b') + "{FN2two}")},
      {"longText", std::string(30000, 'x') + "\r\n" + std::string(20000, 'y')},
      {"extendedCharacters", "caf\x82 \xC9\xCD\xBB \xFE\x01\x02\x03 \xFF"
                             "41"},
  };
  for (const char *dir : {"examples", "tests/fixtures"}) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::path(XYW_SOURCE_DIR) / dir;
    // With the error_code overload a missing directory gives an empty range instead of an
    // exception, so its absence shows only in the length of the list.
    for (const auto &item : std::filesystem::directory_iterator(root, error))
      if (item.path().extension() == ".xyw")
        list.push_back(
            {std::string(dir) + "/" + item.path().filename().string(), fileBytes(item.path())});
  }
  return list;
}

void expectSameStream(const StreamReading &dll, const StreamReading &linked,
                      const std::string &what) {
  EXPECT_EQ(dll.ok, linked.ok) << what;
  // Compared as a bool so that a mismatch prints the first 400 hex characters of each side, not
  // two whole token streams.
  EXPECT_EQ(dll.tokens == linked.tokens, true)
      << what << ": tokens differ\nDLL:    " << hex(dll.tokens).substr(0, 400)
      << "\nlinked: " << hex(linked.tokens).substr(0, 400);
  // Fatal, because the loop indexes both lists by the same i. It leaves only this helper; the
  // calling test goes on.
  ASSERT_EQ(dll.calls.size(), linked.calls.size()) << what;
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < dll.calls.size(); ++i) {
    EXPECT_EQ(dll.calls[i].percent, linked.calls[i].percent) << what << " call " << i;
    EXPECT_EQ(dll.calls[i].result, linked.calls[i].result) << what << " call " << i;
    // Percentages may repeat but not fall: 0, 40, 40, 100 passes, 0, 40, 30 does not.
    EXPECT_GE(dll.calls[i].percent, last) << what << ": percentage fell at call " << i;
    last = dll.calls[i].percent;
  }
  if (dll.ok) {
    // A successful stream must end on 100; one with no calls at all leaves last at 0 and fails
    // here.
    EXPECT_EQ(last, 100u) << what;
  }
}

TEST_F(Dll, DocumentsReadAsThroughTheLinkedLibrary) {
  const std::vector<Sample> list = samples();
  // More than the seven built-in samples means that at least one example file was found; without
  // this the test could pass on the built-in ones alone.
  ASSERT_GT(list.size(), 7u) << "no example documents found under " << XYW_SOURCE_DIR;
  for (const Sample &sample : list) {
    SCOPED_TRACE(sample.name);
    Allocator dllAllocator;
    FontTable dllFonts;
    const DocumentReading dll = read(sample.bytes, dllAllocator, dllFonts);
    Allocator linkedAllocator;
    FontTable linkedFonts;
    // The comparison has meaning only while the host kit in this program is linked statically;
    // built with XYW_HOST_USES_DLL, both sides would be the DLL.
    const DocumentReading linked =
        xyw::host::readDocument(sample.bytes, linkedAllocator, linkedFonts);

    ASSERT_TRUE(dll.allocated);
    EXPECT_TRUE(dll.main.ok);
    expectSameStream(dll.main, linked.main, "main text");
    ASSERT_EQ(dll.subDocuments.size(), linked.subDocuments.size());
    for (std::size_t i = 0; i < dll.subDocuments.size(); ++i) {
      EXPECT_TRUE(dll.subDocuments[i].ok) << "sub-document " << i + 1;
      expectSameStream(dll.subDocuments[i], linked.subDocuments[i],
                       "sub-document " + std::to_string(i + 1));
    }
    EXPECT_EQ(dllFonts.registrations(), linkedFonts.registrations());
    EXPECT_EQ(dllAllocator.liveBlocks(), 0u);
    EXPECT_EQ(dllAllocator.badFrees(), 0);
    // Each side has its own allocator and font table, so the counts can be compared directly.
    EXPECT_EQ(dllAllocator.allocations(), linkedAllocator.allocations());
  }
}

TEST_F(Dll, EveryFailedAllocationLeavesNothingBehind) {
  const std::string document =
      doc("{RHA1;head}{FN1one}{SSNote,MDBO}text{USNote}" + std::string(6000, 'z'));
  Allocator counting;
  FontTable fonts;
  // A clean first run counts the allocations a full read makes, which sets the range of the loop
  // below.
  ASSERT_TRUE(read(document, counting, fonts).main.ok);
  ASSERT_GT(counting.allocations(), 1);
  // Repeats the read once per allocation, refusing a different one each time: with a count of 5,
  // allocations 1 to 5 fail in turn. Fresh allocators keep one run's blocks out of the next, and
  // read() still requires the flag, a successful init once a context exists, and clean closes.
  for (int nth = 1; nth <= counting.allocations(); ++nth) {
    Allocator allocator;
    allocator.failAt(nth);
    FontTable failingFonts;
    const DocumentReading reading = read(document, allocator, failingFonts);
    EXPECT_EQ(allocator.liveBlocks(), 0u) << "allocation " << nth << " failed";
    EXPECT_EQ(allocator.badFrees(), 0) << "allocation " << nth << " failed";
    // The first allocation is the context, so only its failure must leave the document without
    // one.
    if (nth == 1) {
      EXPECT_FALSE(reading.allocated);
    }
  }
}

} // namespace
