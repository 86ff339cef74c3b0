#include "signal_cleanup.h"

#include <atomic>
#include <csignal>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace xyw::cli {

namespace {

// A place's life: Free -> Claimed (its holder fills it in) -> Held;
// Held -> Free when the holder lets it go, or Held -> Taken when a signal
// handler takes it, after which nobody touches it again. The handler reads
// only Held places, and a holder changes its place only after taking it
// back from Held, so nothing is read while it changes.
enum State : int { Free, Claimed, Held, Taken };

struct Place {
  std::atomic<int> state{Free};
  const char *path = nullptr; // a file to remove, or
  pid_t group = 0;            // a process group to kill
};

constexpr int kPlaces = 1024;
Place places[kPlaces];

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// WholeWrite sections under way, in all threads.
std::atomic<int> writing{0};

extern "C" void cleanUp(int signal) {
  for (Place &place : places) {
    int held = Held;
    if (!place.state.compare_exchange_strong(held, Taken))
      continue;
    if (place.path != nullptr)
      ::unlink(place.path);
    if (place.group > 0)
      ::kill(-place.group, SIGKILL);
  }
  // A write under way in another thread ends first, as the signal's
  // default action would cut it; but a write that a pipe holds up must
  // not keep the tool from ending.
  for (int waited = 0; writing.load() > 0 && waited < 2000; ++waited) {
    const struct timespec pause = {0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  // Ended as the signal would have ended the tool, with its status.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

} // namespace

void cleanUpOnSignal() {
  for (int s : kSignals) {
    struct sigaction old {};
    // A signal the caller ignores stays ignored (nohup, a shell's
    // background job).
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = cleanUp;
    sigemptyset(&action.sa_mask);
    for (int other : kSignals)
      sigaddset(&action.sa_mask, other);
    sigaction(s, &action, nullptr);
  }
}

void SignalCleanup::holdFile(const char *path) { hold(path, 0); }

void SignalCleanup::holdGroup(pid_t group) { hold(nullptr, group); }

void SignalCleanup::hold(const char *path, pid_t group) {
  release();
  for (int i = 0; i < kPlaces; ++i) {
    int free = Free;
    if (places[i].state.compare_exchange_strong(free, Claimed)) {
      places[i].path = path;
      places[i].group = group;
      places[i].state.store(Held, std::memory_order_release);
      slot_ = i;
      return;
    }
  }
}

void SignalCleanup::release() {
  if (slot_ < 0)
    return;
  int held = Held;
  if (!places[slot_].state.compare_exchange_strong(held, Free)) {
    // A handler is cleaning up and ends the tool: what it reads must stay
    // as it is until then.
    for (;;)
      ::pause();
  }
  slot_ = -1;
}

WholeWrite::WholeWrite() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int s : kSignals)
    sigaddset(&blocked, s);
  pthread_sigmask(SIG_BLOCK, &blocked, &old_);
  ++writing;
}

WholeWrite::~WholeWrite() {
  --writing;
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

} // namespace xyw::cli
