// LibreOffice's part of docx and pdf for one worker: the ODT of each
// document it has read goes into its folder, and one LibreOffice run
// converts them all. Faults cost only the documents they touch:
//   - a document that LibreOffice refuses while it goes on with the others
//     is tried again alone, for its own account;
//   - a run that crashes or hangs (no document done within the time limit)
//     stopped at the first document after the last it converted: that one
//     is tried alone, the rest together again;
//   - after three runs in a row that end so without converting anything,
//     LibreOffice is taken to be broken and the rest fail at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace xyw::cli {

class OfficeFolder;

// The most documents one run converts: enough that starting LibreOffice
// costs little beside them, few enough that a run's results come out as
// the batch goes on.
constexpr std::size_t kOfficeRunFiles = 100;

class OfficeBatch {
public:
  // `format`: "docx" or "pdf"; `limit`: how long LibreOffice may work on
  // one document.
  OfficeBatch(const OfficeFolder &folder, unsigned worker, std::string format,
              std::chrono::seconds limit);
  // Empties the worker's folder for its next batch.
  ~OfficeBatch();
  OfficeBatch(const OfficeBatch &) = delete;
  OfficeBatch &operator=(const OfficeBatch &) = delete;

  // Writes a document's ODT into the folder; false with `error` when it
  // cannot.
  bool add(const std::string &odt, std::string &error);
  std::size_t size() const { return count_; }

  // Converts every document added: for each, in the order added, "" (its
  // result is at result(k)) or why it was not converted. `done(k)`: the
  // result of document k has begun.
  std::vector<std::string> convert(const std::function<void(std::size_t)> &done);
  std::string result(std::size_t k) const;

private:
  std::string document(std::size_t k) const;

  const OfficeFolder &folder_;
  unsigned worker_;
  std::string format_;
  std::chrono::seconds limit_;
  std::string in_, out_;
  std::size_t count_ = 0;
};

} // namespace xyw::cli
