#include "office_batch.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "libreoffice.h"
#include "office_folder.h"

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

// Runs in a row that crash, hang or do not start, converting nothing,
// after which LibreOffice is taken to be broken.
constexpr int kFailedRuns = 3;

} // namespace

OfficeBatch::OfficeBatch(const OfficeFolder &folder, unsigned worker, std::string format,
                         std::chrono::seconds limit)
    : folder_(folder), worker_(worker), format_(std::move(format)), limit_(limit),
      in_(folder.workerFolder(worker) + "/in"), out_(folder.workerFolder(worker) + "/out") {
  std::error_code ec;
  fs::create_directories(in_, ec);
  fs::create_directories(out_, ec);
}

OfficeBatch::~OfficeBatch() {
  std::error_code ec;
  fs::remove_all(in_, ec);
  fs::remove_all(out_, ec);
}

std::string OfficeBatch::document(std::size_t k) const {
  return in_ + "/" + std::to_string(k) + ".odt";
}

std::string OfficeBatch::result(std::size_t k) const {
  return resultPath(out_, document(k), format_);
}

bool OfficeBatch::add(const std::string &odt, std::string &error) {
  const std::string path = document(count_);
  std::ofstream out(path, std::ios::binary);
  out.write(odt.data(), static_cast<std::streamsize>(odt.size()));
  if (!out.flush()) {
    error = "cannot write a temporary file in " + in_;
    return false;
  }
  ++count_;
  return true;
}

std::vector<std::string> OfficeBatch::convert(const std::function<void(std::size_t)> &done) {
  std::vector<std::string> errors(count_);
  std::vector<std::size_t> together; // for the next run of many
  std::deque<std::size_t> alone;     // each for a run of its own, first
  for (std::size_t k = 0; k < count_; ++k)
    together.push_back(k);
  int failedRuns = 0;
  while (!together.empty() || !alone.empty()) {
    std::vector<std::size_t> batch;
    if (!alone.empty()) {
      batch.push_back(alone.front());
      alone.pop_front();
    } else {
      batch.swap(together);
    }
    std::vector<std::string> documents;
    for (std::size_t k : batch) {
      std::error_code ec;
      fs::remove(result(k), ec); // what an earlier run began
      documents.push_back(document(k));
    }
    const OfficeRun run =
        runLibreOffice(folder_, worker_, format_, documents, out_, limit_, [&](std::size_t i) {
          if (done)
            done(batch[i]);
        });
    // LibreOffice goes through the documents in order: those it missed
    // before the last it converted it refused and went on; a run that
    // crashed or hung stopped at the first after that one.
    std::size_t last = 0; // one past the last converted
    for (std::size_t i = 0; i < batch.size(); ++i)
      if (run.converted[i])
        last = i + 1;
    const bool stopped = run.end != OfficeRun::End::Finished;
    failedRuns = stopped && last == 0 ? failedRuns + 1 : 0;
    if (batch.size() == 1) {
      if (last == 0)
        errors[batch[0]] = run.account;
    } else {
      std::vector<std::size_t> refused, after;
      for (std::size_t i = 0; i < batch.size(); ++i)
        if (!run.converted[i])
          (i < last || !stopped ? refused : after).push_back(batch[i]);
      // Each again alone, for its own account; the one it stopped at
      // first, the rest together again.
      alone.insert(alone.end(), refused.begin(), refused.end());
      if (!after.empty()) {
        alone.push_front(after[0]);
        together.assign(after.begin() + 1, after.end());
      }
    }
    if (failedRuns >= kFailedRuns) {
      const std::string why = run.account + " (" + std::to_string(kFailedRuns) +
                              " runs in a row failed; not tried again)";
      for (std::size_t k : alone)
        errors[k] = why;
      for (std::size_t k : together)
        errors[k] = why;
      break;
    }
  }
  return errors;
}

} // namespace xyw::cli
