// Files the tool makes for a while and removes itself (an output's
// temporary beside it, the copy of a stream it reads) must not outlive it
// when a signal ends it. While such a file is held here, SIGHUP, SIGINT,
// SIGPIPE and SIGTERM remove it before the tool ends as the signal would
// have ended it.
#pragma once

namespace xyw::cli {

// Installs the handlers that remove the held files; the program calls it
// once, before any thread starts. Without it, holding a name does nothing.
void removeTemporariesOnSignal();

// Holds one file's name while it lives. The characters `path` points to
// must stay as they are until release() or the holder's end.
class TemporaryName {
public:
  TemporaryName() = default;
  ~TemporaryName() { release(); }
  TemporaryName(const TemporaryName &) = delete;
  TemporaryName &operator=(const TemporaryName &) = delete;

  // Held from now on (when a place is free: a thousand names at once).
  void hold(const char *path);
  // No longer held: the file is gone or has its own name now.
  void release();

private:
  int slot_ = -1;
};

} // namespace xyw::cli
