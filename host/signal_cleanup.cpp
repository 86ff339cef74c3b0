#include "signal_cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace xyw::host {

namespace {

// A place's life: Free -> Claimed (its holder fills it in) -> Held;
// Held -> Free when the holder lets it go, or Held -> Taken when a signal
// handler takes it, after which nobody touches it again. A place is
// Claimed only in a thread that blocks the signals, so the handler, which
// runs in another thread then, may wait for it to be Held.
enum State : int { Free, Claimed, Held, Taken };

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler needs atomics without locks");

struct Place {
  std::atomic<int> state{Free};
  const char *path = nullptr; // a file to remove, or
  pid_t group = 0;            // a process group to kill
};

constexpr int kPlaces = 1024;
Place places[kPlaces];

// Set by the first handler: from then on no thread claims a place, and a
// handler in another thread leaves the clean-up to the first.
std::atomic<bool> ending{false};

constexpr int kSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// WholeWrite sections under way, in all threads.
std::atomic<int> writing{0};

sigset_t cleanupSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals)
    sigaddset(&set, s);
  return set;
}

// The tool is about to end: this thread does nothing more.
[[noreturn]] void waitForTheEnd() {
  for (;;)
    ::pause();
}

extern "C" void cleanUp(int signal) {
  if (ending.exchange(true))
    waitForTheEnd();
  for (Place &place : places) {
    for (;;) {
      int state = place.state.load();
      if (state == Claimed)
        continue; // filled in by a thread that is running
      if (state != Held)
        break;
      if (place.state.compare_exchange_weak(state, Taken)) {
        if (place.path != nullptr)
          ::unlink(place.path);
        if (place.group > 0)
          ::kill(-place.group, SIGKILL);
        break;
      }
    }
  }
  // A write under way in another thread ends first, as the signal's
  // default action would cut it; but a write that a pipe holds up must
  // not keep the tool from ending.
  for (int waited = 0; writing.load() > 0 && waited < 2000; ++waited) {
    const struct timespec pause = {0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  // Ended as the signal would have ended the tool, with its status: the
  // signal is blocked while this handler runs and ends the tool on its
  // return.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

// The signals blocked in this thread while it lives.
class Blocked {
public:
  Blocked() {
    const sigset_t set = cleanupSignals();
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~Blocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  Blocked(const Blocked &) = delete;
  Blocked &operator=(const Blocked &) = delete;

private:
  sigset_t old_;
};

// A Free place made Claimed, or -1 when all are taken; called with the
// signals blocked.
int claim() {
  for (int i = 0; i < kPlaces; ++i) {
    int free = Free;
    if (places[i].state.compare_exchange_strong(free, Claimed)) {
      if (ending.load()) {
        // A handler has begun and may not have seen this place.
        places[i].state.store(Free);
        waitForTheEnd();
      }
      return i;
    }
  }
  return -1;
}

} // namespace

void cleanUpOnSignal() {
  const sigset_t set = cleanupSignals();
  for (int s : kSignals) {
    struct sigaction old {};
    // A signal the caller ignores stays ignored (nohup, a shell's
    // background job).
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = cleanUp;
    action.sa_mask = set;
    sigaction(s, &action, nullptr);
  }
}

void waitIfEnding() {
  if (ending.load())
    waitForTheEnd();
}

int SignalCleanup::makeTemporary(const std::string &pattern) {
  release();
  path_ = pattern;
  const Blocked blocked;
  const int slot = claim();
  if (slot < 0) {
    errno = EMFILE;
    return -1;
  }
  const int fd = ::mkostemp(path_.data(), O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    places[slot].state.store(Free);
    errno = err;
    return -1;
  }
  places[slot].path = path_.c_str();
  places[slot].group = 0;
  places[slot].state.store(Held);
  slot_ = slot;
  return fd;
}

void SignalCleanup::holdFile(const std::string &path) {
  release();
  path_ = path;
  const Blocked blocked;
  slot_ = claim();
  if (slot_ < 0)
    return;
  places[slot_].path = path_.c_str();
  places[slot_].group = 0;
  places[slot_].state.store(Held);
}

void SignalCleanup::holdGroup(pid_t group) {
  release();
  const Blocked blocked;
  slot_ = claim();
  if (slot_ < 0)
    return;
  places[slot_].path = nullptr;
  places[slot_].group = group;
  places[slot_].state.store(Held);
}

void SignalCleanup::release() {
  if (slot_ < 0)
    return;
  int held = Held;
  // Taken: a handler is cleaning up and ends the tool; what it reads must
  // stay as it is until then.
  if (!places[slot_].state.compare_exchange_strong(held, Free))
    waitForTheEnd();
  slot_ = -1;
}

WholeWrite::WholeWrite() {
  const sigset_t blocked = cleanupSignals();
  pthread_sigmask(SIG_BLOCK, &blocked, &old_);
  ++writing;
}

WholeWrite::~WholeWrite() {
  --writing;
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

} // namespace xyw::host
