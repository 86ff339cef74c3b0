// The host kit as the DLL-backed test programs link it (XYW_HOST_USES_DLL):
// every entry point it hands out must lie in the xywreader.dll beside the
// program, so that those programs test the DLL and nothing else.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "host_kit.h"
#include "support/tokens.h"

namespace {

// The module whose image holds code at this address, or null.
HMODULE moduleOf(const void *code) {
  HMODULE module = nullptr;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                             GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(code), &module) == 0)
    return nullptr;
  return module;
}

std::string fileOf(HMODULE module) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  return std::string(path, n);
}

TEST(HostKitThroughTheDll, EveryEntryPointIsTheDllsOwn) {
  const xyw::host::Exports &e = xyw::host::exports();
  const HMODULE dll = GetModuleHandleA("xywreader.dll");
  ASSERT_NE(dll, nullptr) << "the host kit has not loaded xywreader.dll";
  EXPECT_NE(dll, GetModuleHandleA(nullptr));
  // Beside this program, not found on a search path.
  std::string dir = fileOf(GetModuleHandleA(nullptr));
  dir.erase(dir.find_last_of("\\/") + 1);
  EXPECT_EQ(fileOf(dll), dir + "xywreader.dll");

  const struct {
    const char *name;
    const void *entry;
  } entries[] = {
      {"xywGetReaderInterface", reinterpret_cast<const void *>(e.getReaderInterface)},
      {"xywAllocateContext", reinterpret_cast<const void *>(e.allocateContext)},
      {"xywFreeContext", reinterpret_cast<const void *>(e.freeContext)},
      {"xywInitDoc", reinterpret_cast<const void *>(e.initDoc)},
      {"xywFillBuffer", reinterpret_cast<const void *>(e.fillBuffer)},
      {"xywOpenStream", reinterpret_cast<const void *>(e.openStream)},
      {"xywCloseStream", reinterpret_cast<const void *>(e.closeStream)},
  };
  for (const auto &entry : entries) {
    EXPECT_EQ(moduleOf(entry.entry), dll) << entry.name;
    EXPECT_EQ(entry.entry, reinterpret_cast<const void *>(GetProcAddress(dll, entry.name)))
        << entry.name;
  }
}

TEST(HostKitThroughTheDll, ACallByNameThroughTheImportLibraryReachesTheSameDll) {
  // xywGetReaderInterface@4 resolves through the import library made from
  // the .def file; the table it fills holds the DLL's own entry points.
  ReaderInterface table{};
  xywGetReaderInterface(&table);
  const xyw::host::Exports &e = xyw::host::exports();
  EXPECT_EQ(table.allocateContext, e.allocateContext);
  EXPECT_EQ(table.fillBuffer, e.fillBuffer);
  EXPECT_EQ(table.closeStream, e.closeStream);
}

TEST(HostKitThroughTheDll, TheTableAndTheDocumentDriverUseTheDll) {
  const xyw::host::Exports &e = xyw::host::exports();
  const ReaderInterface &table = xyw::host::reader();
  EXPECT_EQ(table.allocateContext, e.allocateContext);
  EXPECT_EQ(table.freeContext, e.freeContext);
  EXPECT_EQ(table.initDoc, e.initDoc);
  EXPECT_EQ(table.fillBuffer, e.fillBuffer);
  EXPECT_EQ(table.openStream, e.openStream);
  EXPECT_EQ(table.closeStream, e.closeStream);
  // The host driver (and readDoc over it) reads through that table.
  const xyw::test::Outcome r = xyw::test::readDoc("text");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(xyw::test::afterDefaults(r.tokens), xyw::test::text("text"));
}

} // namespace
