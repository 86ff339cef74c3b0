// A folder of a test's own under the system's temporary folder, removed
// with everything in it when the test ends. Portable (the Windows build's
// tests use it too), unlike the POSIX helpers of the tool's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace xyw::test {

class ScratchFolder {
public:
  explicit ScratchFolder(const std::string &prefix = "xyw-test-") {
    std::mt19937 random(std::random_device{}());
    for (;;) {
      path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
      if (std::filesystem::create_directory(path_))
        break;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;

  std::string path() const { return path_.string(); }
  std::string operator/(const std::string &name) const { return (path_ / name).string(); }
  // Writes a file of these bytes in the folder and gives its path.
  std::string write(const std::string &name, const std::string &bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    return *this / name;
  }

private:
  std::filesystem::path path_;
};

} // namespace xyw::test
