// The reusable host kit: what a program needs to drive the reader library
// through its C interface. Streams over memory and files (and one that
// shows faults), an allocator with fault injection and leak accounting, a
// font table, and the reader's entry points. driver.h reads documents
// with them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "services_binding.h"
#include "stream_binding.h"
#include "xywreader/xywreader.h"

namespace xyw::host {

// A HostStream over bytes in memory. Reads can be made to fail.
class MemoryStream {
public:
  explicit MemoryStream(std::string bytes = {});
  MemoryStream(const MemoryStream &) = delete;
  MemoryStream &operator=(const MemoryStream &) = delete;

  HostStream *stream() { return stream_.stream(); }
  // The nth read call (1-based) and every later one return 0; 0 = never.
  void failReadsFrom(int nth) { failFrom_ = nth; }
  int readCalls() const { return readCalls_; }
  // The largest count the library asked for.
  std::uint32_t largestRead() const { return largestRead_; }

private:
  friend class BoundStream<MemoryStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count);
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin);
  std::uint32_t position();

  BoundStream<MemoryStream> stream_{*this};
  std::string bytes_;
  std::uint64_t position_ = 0;
  int failFrom_ = 0;
  int readCalls_ = 0;
  std::uint32_t largestRead_ = 0;
};

// A HostStream over an open file, read on demand: the file is never held
// in memory.
class FileStream {
public:
  FileStream() = default;
  ~FileStream();
  FileStream(const FileStream &) = delete;
  FileStream &operator=(const FileStream &) = delete;

  // Opens path for reading; on failure returns false and sets error().
  bool open(const std::string &path);
  const std::string &error() const { return error_; }
  // The errno of a failed open, or 0.
  int errorNumber() const { return errorNumber_; }
  HostStream *stream() { return stream_.stream(); }
  bool readFailed() const { return readFailed_; }

private:
  friend class BoundStream<FileStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count);
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin);
  std::uint32_t position();

  BoundStream<FileStream> stream_{*this};
  std::FILE *file_ = nullptr;
  std::string error_;
  int errorNumber_ = 0;
  bool readFailed_ = false;
};

// HostServices backed by malloc, with fault injection and accounting:
// the nth allocation (alloc or realloc, 1-based) can fail, fresh memory is
// filled with non-zero bytes, and leaks and bad frees are recorded.
class Allocator {
public:
  Allocator();
  Allocator(const Allocator &) = delete;
  Allocator &operator=(const Allocator &) = delete;
  ~Allocator();

  HostServices *services() { return services_.services(); }
  // The nth allocation and no other fails; 0 = none.
  void failAt(int nth) { failAt_ = nth; }
  // Every allocation from the nth on fails; 0 = none.
  void failFrom(int nth) { failFrom_ = nth; }
  int allocations() const { return allocations_; }
  int failures() const { return failures_; }
  std::size_t liveBlocks() const { return live_.size(); }
  std::uint64_t liveBytes() const;
  int badFrees() const { return badFrees_; }
  // Frees every block still live (after a leak has been recorded).
  void releaseAll();

private:
  friend class BoundServices<Allocator>;
  void *allocate(std::uint32_t size);
  std::int32_t release(void *block);
  void *resize(void *block, std::uint32_t size);
  bool shouldFail();

  BoundServices<Allocator> services_{*this};
  std::map<void *, std::uint32_t> live_;
  std::uint64_t bytes_ = 0;
  int allocations_ = 0;
  int failures_ = 0;
  int failAt_ = 0;
  int failFrom_ = 0;
  int badFrees_ = 0;
};

// The host's fonts: each name registered gets a number from 1 on; the same
// name registered again gets the same number.
class FontTable {
public:
  XywFontCallback callback() const { return &FontTable::registerFont; }
  std::uintptr_t data() { return reinterpret_cast<std::uintptr_t>(this); }
  // Name of font number n (1-based), or empty.
  std::string name(std::uint32_t number) const;
  // Name of the font that a Font token's index (number less one) names.
  std::string nameOfIndex(std::uint32_t index) const { return name(index + 1); }
  const std::vector<std::string> &names() const { return names_; }
  // Every registration in order, repeats included.
  const std::vector<std::string> &registrations() const { return registrations_; }

private:
  static std::uint32_t XYW_CALL registerFont(std::uintptr_t data, std::uint32_t kind,
                                             const void *descriptor);
  std::vector<std::string> names_;
  std::vector<std::string> registrations_;
};

// Faults a stream can be made to show, for any HostStream.
struct StreamFaults {
  // Each read returns at most this many bytes (a pipe or a network stream
  // may return fewer than asked); 0 = as many as asked.
  std::uint32_t shortReads = 0;
  // The nth read (1-based) and every later one return 0; 0 = never.
  int failReadsFrom = 0;
  bool any() const { return shortReads != 0 || failReadsFrom != 0; }
};

// A HostStream that passes every call on to another one, with faults.
class FaultyStream {
public:
  FaultyStream(HostStream *inner, const StreamFaults &faults);
  FaultyStream(const FaultyStream &) = delete;
  FaultyStream &operator=(const FaultyStream &) = delete;

  HostStream *stream() { return stream_.stream(); }
  int readCalls() const { return readCalls_; }

private:
  friend class BoundStream<FaultyStream>;
  std::uint32_t readBytes(void *buffer, std::uint32_t count);
  std::int32_t seekTo(std::int32_t offset, std::uint32_t origin);
  std::uint32_t position();

  BoundStream<FaultyStream> stream_{*this};
  HostStream *inner_;
  StreamFaults faults_;
  int readCalls_ = 0;
};

// The reader's seven entry points as this program reaches them: in Windows
// builds made for the DLL (XYW_HOST_USES_DLL), the exports of the
// xywreader.dll beside the program, loaded and looked up by name once;
// elsewhere the linked library's functions. A DLL that cannot be loaded or
// lacks an export ends the program with a message.
struct Exports {
  void(XYW_CALL *getReaderInterface)(ReaderInterface *table);
  XywAllocateContextFn allocateContext;
  XywFreeContextFn freeContext;
  XywInitDocFn initDoc;
  XywFillBufferFn fillBuffer;
  XywOpenStreamFn openStream;
  XywCloseStreamFn closeStream;
};
const Exports &exports();

// The interface table that exports().getReaderInterface filled, once. Every
// call the host kit makes into the reader goes through it.
const ReaderInterface &reader();

} // namespace xyw::host
