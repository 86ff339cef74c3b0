/*
 * Supplies the streams, memory and font numbers that the reader library calls back for, and
 * reaches the library's own functions. exports() resolves the entry points on first use, and
 * reader() goes through them to fill the interface table. The library's reads, seeks and
 * allocations end in the private methods here, which report failure as 0 or null. MemoryStream
 * keeps its own position, while FileStream and FaultyStream leave it to the file or stream
 * beneath. The allocator's live_ map tells its own blocks from foreign pointers, and bytes_ is
 * kept in step with it.
 */
#include "host_kit.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32) && defined(XYW_HOST_USES_DLL)
// The few Win32 functions that loading the DLL takes.
extern "C" {
// HMODULE and FARPROC are pointers, so void * serves for both without windows.h. The __stdcall
// must stay: on 32-bit x86 the called function pops the arguments.
__declspec(dllimport) void *__stdcall LoadLibraryA(const char *name);
__declspec(dllimport) void *__stdcall GetProcAddress(void *module, const char *name);
__declspec(dllimport) unsigned long __stdcall GetModuleFileNameA(void *module, char *name,
                                                                 unsigned long size);
__declspec(dllimport) unsigned long __stdcall GetLastError();
}
#endif

namespace xyw::host {

// ---- the reader's entry points

namespace {

#if defined(_WIN32) && defined(XYW_HOST_USES_DLL)

[[noreturn]] void dllFailure(const std::string &what) {
  std::fprintf(stderr, "xywreader.dll: %s failed, error %lu\n", what.c_str(), GetLastError());
  std::abort();
}

// The DLL beside this program, as a host would find it: not through the
// search path, which could hold another copy.
void *loadDll() {
  char path[1024];
  const unsigned long n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A return equal to the buffer's size means the path was cut short, so it counts as a failure
  // too.
  if (n == 0 || n >= sizeof path)
    dllFailure("GetModuleFileNameA");
  std::string file(path, n);
  file.erase(file.find_last_of("\\/") + 1);
  file += "xywreader.dll";
  void *module = LoadLibraryA(file.c_str());
  if (module == nullptr)
    dllFailure("LoadLibraryA(" + file + ")");
  return module;
}

// Fn is deduced from the slot and the cast is unchecked, so nothing but the caller's pairing of
// name and field ensures the right signature.
template <typename Fn> void lookUp(void *module, const char *name, Fn &slot) {
  void *entry = GetProcAddress(module, name);
  if (entry == nullptr)
    dllFailure(std::string("GetProcAddress(") + name + ")");
  slot = reinterpret_cast<Fn>(entry);
}

Exports loadExports() {
  void *module = loadDll(); // stays loaded until the program ends
  Exports e{};
  lookUp(module, "xywGetReaderInterface", e.getReaderInterface);
  lookUp(module, "xywAllocateContext", e.allocateContext);
  lookUp(module, "xywFreeContext", e.freeContext);
  lookUp(module, "xywInitDoc", e.initDoc);
  lookUp(module, "xywFillBuffer", e.fillBuffer);
  lookUp(module, "xywOpenStream", e.openStream);
  lookUp(module, "xywCloseStream", e.closeStream);
  return e;
}

#else

Exports loadExports() {
  // The values are matched by position, so their order must follow the fields of Exports.
  return {&xywGetReaderInterface, &xywAllocateContext, &xywFreeContext, &xywInitDoc,
          &xywFillBuffer,         &xywOpenStream,      &xywCloseStream};
}

#endif

} // namespace

const Exports &exports() {
  static const Exports loaded = loadExports();
  return loaded;
}

const ReaderInterface &reader() {
  static const ReaderInterface table = [] {
    // Zeroed first, so an entry the library leaves unfilled is null.
    ReaderInterface t{};
    exports().getReaderInterface(&t);
    return t;
  }();
  return table;
}

// ---- MemoryStream

MemoryStream::MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

// Calls and sizes are counted before the fault test, so failed reads show in them too. With 10
// bytes, position 8 and a count of 4, left is 2 and 2 bytes are copied. The end test must come
// before the subtraction, which would wrap for a position past the end.
std::uint32_t MemoryStream::readBytes(void *buffer, std::uint32_t count) {
  ++readCalls_;
  if (count > largestRead_)
    largestRead_ = count;
  if (failFrom_ != 0 && readCalls_ >= failFrom_)
    return 0;
  if (position_ >= bytes_.size())
    return 0;
  const std::uint64_t left = bytes_.size() - position_;
  const auto n = static_cast<std::uint32_t>(left < count ? left : count);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

std::int32_t MemoryStream::seekTo(std::int32_t offset, std::uint32_t origin) {
  const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(bytes_.size()) : 0;
  // Summed in 64 bits, so no offset overflows. For 100 bytes, offset -10 from origin 2 gives 90; a
  // negative target leaves the position as it was. A target past the end is accepted, and reads
  // there return 0.
  const std::int64_t target = base + offset;
  if (target < 0)
    return 0;
  position_ = static_cast<std::uint64_t>(target);
  return 1;
}

std::uint32_t MemoryStream::position() { return static_cast<std::uint32_t>(position_); }

// ---- FileStream

FileStream::~FileStream() {
  if (file_ != nullptr)
    std::fclose(file_);
}

bool FileStream::open(const std::string &path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    // Saved first, since strerror may itself change errno.
    errorNumber_ = errno;
    error_ = std::strerror(errorNumber_);
    return false;
  }
  return true;
}

// Needs a successful open(), as file_ is used unchecked. A result of 0 can be the end of the file
// or an error, and ferror tells them apart.
std::uint32_t FileStream::readBytes(void *buffer, std::uint32_t count) {
  const std::size_t n = std::fread(buffer, 1, count, file_);
  if (n == 0 && std::ferror(file_) != 0) {
    readFailed_ = true;
    error_ = std::strerror(errno);
  }
  return static_cast<std::uint32_t>(n);
}

std::int32_t FileStream::seekTo(std::int32_t offset, std::uint32_t origin) {
  return std::fseek(file_, offset, origin == 2 ? SEEK_END : SEEK_SET) == 0 ? 1 : 0;
}

std::uint32_t FileStream::position() {
  const long position = std::ftell(file_);
  return position < 0 ? 0 : static_cast<std::uint32_t>(position);
}

// ---- Allocator

Allocator::Allocator() = default;

Allocator::~Allocator() { releaseAll(); }

// Counting comes first, which makes both settings 1-based: with failAt_ 3 only the third
// allocation fails, with failFrom_ 3 the third and all later ones. failures_ counts these injected
// failures, not those of malloc itself.
bool Allocator::shouldFail() {
  ++allocations_;
  const bool fail =
      (failAt_ != 0 && allocations_ == failAt_) || (failFrom_ != 0 && allocations_ >= failFrom_);
  if (fail)
    ++failures_;
  return fail;
}

std::uint64_t Allocator::liveBytes() const { return bytes_; }

void *Allocator::allocate(std::uint32_t size) {
  if (shouldFail())
    return nullptr;
  // A size of 0 still gets a block of its own, so null means failure alone. It is recorded with
  // size 0.
  void *block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr)
    return nullptr;
  // Fresh memory is never zero here, so that the library cannot rely on it.
  std::memset(block, 0xA5, size);
  live_[block] = size;
  bytes_ += size;
  return block;
}

std::int32_t Allocator::release(void *block) {
  // Only blocks in live_ are freed. A second release of a block, a foreign pointer and null are
  // each counted as bad and not passed to free.
  const auto found = live_.find(block);
  if (found == live_.end()) {
    ++badFrees_;
    return 0;
  }
  bytes_ -= found->second;
  live_.erase(found);
  std::free(block);
  return 1;
}

// The block always moves, because the new one is taken before the old one is freed. On failure the
// old block stays live with its contents. An unknown pointer is turned away before shouldFail(),
// so it does not use up an allocation number; a null one is counted once, in allocate().
void *Allocator::resize(void *block, std::uint32_t size) {
  if (block == nullptr)
    return allocate(size);
  const auto found = live_.find(block);
  if (found == live_.end()) {
    ++badFrees_;
    return nullptr;
  }
  if (shouldFail())
    return nullptr;
  const std::uint32_t old = found->second;
  void *grown = std::malloc(size == 0 ? 1 : size);
  if (grown == nullptr)
    return nullptr;
  std::memcpy(grown, block, old < size ? old : size);
  if (size > old)
    std::memset(static_cast<char *>(grown) + old, 0xA5, size - old);
  std::free(block);
  live_.erase(found);
  live_[grown] = size;
  bytes_ = bytes_ - old + size;
  return grown;
}

void Allocator::releaseAll() {
  for (auto &[block, size] : live_)
    std::free(block);
  live_.clear();
  bytes_ = 0;
}

// ---- FontTable

std::string FontTable::name(std::uint32_t number) const {
  // Ruling out 0 keeps number - 1 from wrapping; nameOfIndex of the highest index wraps to 0 and
  // so gives an empty name.
  if (number == 0 || number > names_.size())
    return {};
  return names_[number - 1];
}

// data must be the value from data(), as it is cast back to the table. Registering A, B, A returns
// 1, 2, 1: names_ then holds two names, registrations_ three.
std::uint32_t XYW_CALL FontTable::registerFont(std::uintptr_t data, std::uint32_t,
                                               const void *descriptor) {
  auto *self = reinterpret_cast<FontTable *>(data);
  const char *face = static_cast<const char *>(descriptor) + XYW_FONT_FACE_OFFSET;
  // The length is bounded because a face name that fills its field has no closing zero.
  const std::string name(face, strnlen(face, XYW_FONT_FACE_SIZE));
  self->registrations_.push_back(name);
  for (std::size_t i = 0; i < self->names_.size(); ++i)
    if (self->names_[i] == name)
      return static_cast<std::uint32_t>(i + 1);
  self->names_.push_back(name);
  return static_cast<std::uint32_t>(self->names_.size());
}

// ---- FaultyStream

FaultyStream::FaultyStream(HostStream *inner, const StreamFaults &faults)
    : inner_(inner), faults_(faults) {}

// A failed read never reaches the inner stream, so its position stays put. With shortReads 100, a
// request for 4096 asks the inner stream for 100 and advances it by no more than that.
std::uint32_t FaultyStream::readBytes(void *buffer, std::uint32_t count) {
  ++readCalls_;
  if (faults_.failReadsFrom != 0 && readCalls_ >= faults_.failReadsFrom)
    return 0;
  if (faults_.shortReads != 0 && count > faults_.shortReads)
    count = faults_.shortReads;
  return inner_->read(inner_, buffer, count);
}

std::int32_t FaultyStream::seekTo(std::int32_t offset, std::uint32_t origin) {
  return inner_->seek(inner_, offset, origin);
}

std::uint32_t FaultyStream::position() { return inner_->tell(inner_); }

} // namespace xyw::host
