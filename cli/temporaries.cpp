#include "temporaries.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace xyw::cli {

namespace {

// A place's life: Free -> Claimed (its holder sets the name) -> Held;
// Held -> Free when the holder lets it go, or Held -> Removing when a
// signal handler takes it, after which nobody touches it again. The
// handler reads only Held names, and a holder frees its name only after
// taking its place back from Held, so no name is read while it changes.
enum State : int { Free, Claimed, Held, Removing };

struct Place {
  std::atomic<int> state{Free};
  const char *path = nullptr;
};

constexpr int kPlaces = 1024;
Place places[kPlaces];

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

extern "C" void removeHeldFiles(int signal) {
  for (Place &place : places) {
    int held = Held;
    if (place.state.compare_exchange_strong(held, Removing))
      ::unlink(place.path);
  }
  // Ended as the signal would have ended the tool, with its status.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

} // namespace

void removeTemporariesOnSignal() {
  for (int s : kSignals) {
    struct sigaction action {};
    action.sa_handler = removeHeldFiles;
    sigemptyset(&action.sa_mask);
    for (int other : kSignals)
      sigaddset(&action.sa_mask, other);
    struct sigaction old {};
    // A signal the caller's parent ignores stays ignored (nohup, a shell's
    // background job).
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    sigaction(s, &action, nullptr);
  }
}

void TemporaryName::hold(const char *path) {
  release();
  for (int i = 0; i < kPlaces; ++i) {
    int free = Free;
    if (places[i].state.compare_exchange_strong(free, Claimed)) {
      places[i].path = path;
      places[i].state.store(Held, std::memory_order_release);
      slot_ = i;
      return;
    }
  }
}

void TemporaryName::release() {
  if (slot_ < 0)
    return;
  int held = Held;
  if (!places[slot_].state.compare_exchange_strong(held, Free)) {
    // A handler is removing the file and ends the tool: the name it reads
    // must stay as it is until then.
    for (;;)
      ::pause();
  }
  slot_ = -1;
}

} // namespace xyw::cli
