// Where a run's LibreOffice conversions keep everything they make: one
// private folder, $TMPDIR/xyw-office-PID-XXXXXX (PID: the tool's), holding
// each worker's profile, the documents going in and out, and LibreOffice's
// own temporaries (its TMPDIR points inside). LibreOffice's one file
// outside, the socket it listens on (/tmp/OSL_PIPE_UID_SingleOfficeIPC_
// and a digest of the profile's URL), is known by that name.
//
// Nothing of it outlives the tool, however the tool ends: a small process
// forked when the folder is made waits for the tool's end (its socket to
// the tool closes), then kills the LibreOffice process groups still
// running and removes the folder and the sockets; the tool removes them
// itself when it ends normally. A folder whose tool and guard were both
// killed is removed by the next run, which knows it by the dead PID in its
// name.
#pragma once

#include <string>

#include <sys/types.h>

namespace xyw::cli {

class OfficeFolder {
public:
  OfficeFolder() = default;
  ~OfficeFolder();
  OfficeFolder(const OfficeFolder &) = delete;
  OfficeFolder &operator=(const OfficeFolder &) = delete;

  // Removes what killed runs left, makes the folder with a place for each
  // of `workers` and starts its guard. The process must have one thread
  // when it is called (it forks). On failure `error` says why.
  bool make(unsigned workers, std::string &error);

  const std::string &path() const { return path_; }
  // Worker w's own folder (its documents) and profile; LibreOffice's
  // TMPDIR, shared by all.
  std::string workerFolder(unsigned worker) const;
  std::string profile(unsigned worker) const;
  std::string temporaries() const;

  // The guard kills a group between these if the tool ends.
  void started(pid_t group) const;
  void ended(pid_t group) const;

private:
  void tell(pid_t record) const;

  std::string path_;
  unsigned workers_ = 0;
  int guard_ = -1; // the tool's end of the guard's socket
  pid_t guardPid_ = -1;
};

// A profile folder's URL, as LibreOffice takes it (-env:UserInstallation=).
std::string profileUrl(const std::string &profile);

// The sockets LibreOffice makes for a profile: in /tmp, or in /var/tmp
// where /tmp cannot be written.
std::string officeSocket(const std::string &profile, const char *directory = "/tmp");

// Removes the sockets of a profile whose LibreOffice has ended (only
// sockets of this user).
void removeOfficeSockets(const std::string &profile);

} // namespace xyw::cli
