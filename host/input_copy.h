// A document that cannot be read where it is: standard input, a pipe, a
// process substitution, a device. The reader seeks in its stream, so such
// an input is first copied into a temporary file (in TMPDIR), held so that
// a signal that ends the program removes it, and gone when the copy is.
#pragma once

#include <cstdint>
#include <string>

#include "failure_text.h"
#include "signal_cleanup.h"

namespace xyw::host {

// Whether the file at path must be copied first: it is there and is no
// regular file (and no folder).
bool needsCopy(const std::string &path);

class InputCopy {
public:
  InputCopy() = default;
  ~InputCopy();
  InputCopy(const InputCopy &) = delete;
  InputCopy &operator=(const InputCopy &) = delete;

  // Copies standard input (`standardInput`) or the file at path to a
  // temporary file; false with `failure` (CannotOpen, ReadError,
  // CannotCopy, or TooLarge past `limit` bytes).
  bool make(const std::string &path, bool standardInput, std::uint64_t limit,
            DocumentFailure &failure);
  // The copy's name; empty until one is made.
  const std::string &path() const { return path_; }

private:
  std::string path_;
  SignalCleanup held_; // path_, while the copy is there
};

} // namespace xyw::host
