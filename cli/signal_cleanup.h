// What the tool makes for a while and ends itself (an output's temporary
// beside it, the copy of a stream it reads, LibreOffice running a
// conversion) must not outlive it when a signal ends it. While such a
// file or process group is held here, SIGHUP, SIGINT, SIGPIPE and SIGTERM
// remove the file and kill the group before the tool ends as the signal
// would have ended it.
#pragma once

#include <csignal>

#include <sys/types.h>

namespace xyw::cli {

// Installs the handlers that clean up what is held; the program calls it
// once, before any thread starts. Without it, holding does nothing.
void cleanUpOnSignal();

// Holds one file or one process group while it lives.
class SignalCleanup {
public:
  SignalCleanup() = default;
  ~SignalCleanup() { release(); }
  SignalCleanup(const SignalCleanup &) = delete;
  SignalCleanup &operator=(const SignalCleanup &) = delete;

  // The file is removed on a signal. The characters `path` points to must
  // stay as they are until release() or the holder's end.
  void holdFile(const char *path);
  // The process group is killed on a signal.
  void holdGroup(pid_t group);
  // No longer held: the file is gone or has its own name now, the group
  // has ended.
  void release();

private:
  void hold(const char *path, pid_t group);
  int slot_ = -1;
};

// A write that a signal must not cut (a manifest's line): while it lives
// the signals are blocked in its thread, and a handler in another thread
// waits for it (two seconds at most) before it ends the tool.
class WholeWrite {
public:
  WholeWrite();
  ~WholeWrite();
  WholeWrite(const WholeWrite &) = delete;
  WholeWrite &operator=(const WholeWrite &) = delete;

private:
  sigset_t old_;
};

} // namespace xyw::cli
