// A document that cannot be read where it is: standard input, a pipe, a
// process substitution, a device. The reader seeks in its stream, so such
// an input is first copied into a temporary file, which goes when the copy
// does.
#pragma once

#include <cstdint>
#include <string>

#include "signal_cleanup.h"

namespace xyw::cli {

// Whether the input at path ("-": standard input) must be copied first:
// it is there and is no regular file (and no folder).
bool needsCopy(const std::string &path);

class InputCopy {
public:
  InputCopy() = default;
  ~InputCopy();
  InputCopy(const InputCopy &) = delete;
  InputCopy &operator=(const InputCopy &) = delete;

  // Copies the input ("-": standard input) to a temporary file; on failure
  // `error` names `display`. Stops with an error past `limit` bytes.
  bool make(const std::string &path, const std::string &display, std::uint64_t limit,
            std::string &error);
  const std::string &path() const { return path_; }

private:
  std::string path_;
  SignalCleanup held_; // path_, while the copy is there
};

} // namespace xyw::cli
