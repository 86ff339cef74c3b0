// What the tool makes for a while and ends itself (an output's temporary
// beside it, the copy of a stream it reads, LibreOffice running a
// conversion) must not outlive it when a signal ends it. While such a
// file or process group is held here, SIGHUP, SIGINT, SIGPIPE and SIGTERM
// remove the file and kill the group before the tool ends as the signal
// would have ended it.
//
// The handler runs in whichever thread the signal reaches, while other
// threads go on working. So a temporary file is made and held in one step
// with the signals blocked in the thread that makes it (no moment where it
// exists unheld), the handler waits for a place that is being filled in,
// and once a handler has begun no thread makes another file: whatever
// exists when the tool ends was held and is gone.
#pragma once

#include <csignal>
#include <string>

#include <sys/types.h>

namespace xyw::host {

// Installs the handlers that clean up what is held; the program calls it
// once, before any thread starts. Without it, holding does nothing.
void cleanUpOnSignal();

// A signal is ending the tool: what failed because its files were taken
// away is not worth a word. Waits for the end when so; returns otherwise.
void waitIfEnding();

// Holds one file or one process group while it lives.
class SignalCleanup {
public:
  SignalCleanup() = default;
  ~SignalCleanup() { release(); }
  SignalCleanup(const SignalCleanup &) = delete;
  SignalCleanup &operator=(const SignalCleanup &) = delete;

  // Makes a file from a mkstemp(3) pattern (ending in XXXXXX) and holds
  // it: the descriptor, opened for reading and writing, or -1 with errno
  // set. path() is then the file's name.
  int makeTemporary(const std::string &pattern);
  const std::string &path() const { return path_; }
  // Holds a file made otherwise (which leaves a moment between its making
  // and its holding; makeTemporary leaves none).
  void holdFile(const std::string &path);
  // The process group is killed on a signal.
  void holdGroup(pid_t group);
  // No longer held: the file is gone or has its own name now, the group
  // has ended.
  void release();

private:
  std::string path_;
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

} // namespace xyw::host
