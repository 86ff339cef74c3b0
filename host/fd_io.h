// Writing to file descriptors, for the tool's outputs and its spools.
#pragma once

#include <cstddef>
#include <string>

namespace xyw::host {

// Bytes are handed to write(2) in pieces of at most this size.
inline constexpr std::size_t kWriteChunk = std::size_t{64} << 10;

// The system's words for an errno value: "No space left on device".
std::string errnoMessage(int err);

// Writes all `size` bytes, going on after a signal; false with `err` set
// (EIO for a write that took nothing) when the system refuses.
bool writeAll(int fd, const char *data, std::size_t size, int &err);

} // namespace xyw::host
