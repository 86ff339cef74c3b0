// Running the xyw tool from the conversion tests: the binary of the same
// build (cli/xyw beside tests/), scratch directories, whole-file reads;
// and the renderers driven in this process over a document's recorded
// tokens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "renderer.h"
#include "source_reading.h"
#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace xyw::test {

namespace fs = std::filesystem;

// The xyw binary of this build, or empty when the build has none (the
// tool is not built for every target, nor for Windows).
inline fs::path xywBinary() {
#ifdef _WIN32
  return {};
#else
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    return {};
  const fs::path tool = self.parent_path().parent_path() / "cli" / "xyw";
  return fs::exists(tool, ec) ? tool : fs::path();
#endif
}

inline std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const fs::path &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The names in a tree, relative to its root, folders ending in "/".
inline std::set<std::string> tree(const fs::path &root) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto &e : fs::recursive_directory_iterator(root, ec))
    names.insert(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
  return names;
}

inline std::size_t lineCount(const std::string &s) {
  return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n'));
}

// JSON Lines, each line whole.
inline std::vector<nlohmann::json> jsonLines(const std::string &text) {
  std::vector<nlohmann::json> out;
  std::size_t at = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       at = end + 1, end = text.find('\n', at))
    out.push_back(nlohmann::json::parse(text.substr(at, end - at)));
  EXPECT_EQ(at, text.size()) << "the last line is cut";
  return out;
}

inline std::string quote(const std::string &arg) {
  std::string q = "'";
  for (char c : arg)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A fresh directory under the system's temporary directory, removed at
// the end of the test.
class ScratchDir {
public:
  ScratchDir() {
#ifndef _WIN32
    std::string pattern = (fs::temp_directory_path() / "xyw-convert-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
#endif
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty())
      fs::remove_all(path_, ec);
  }
  const fs::path &path() const { return path_; }
  fs::path operator/(const std::string &name) const { return path_ / name; }

private:
  fs::path path_;
};

// Runs a command line through the shell with stdin closed (unless the
// line redirects it), its standard output and error caught.
inline ToolRun runCommandLine(const std::string &line, const fs::path &scratch) {
  ToolRun run;
  const fs::path out = scratch / ".stdout", err = scratch / ".stderr";
  const std::string command =
      line + " </dev/null >" + quote(out.string()) + " 2>" + quote(err.string());
  const int raw = std::system(command.c_str());
#ifdef _WIN32
  run.status = raw;
#else
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
  run.out = readFile(out);
  run.err = readFile(err);
  std::error_code ec;
  fs::remove(out, ec);
  fs::remove(err, ec);
  return run;
}

// Runs xyw with the arguments (already quoted as needed), stdin closed.
inline ToolRun runXyw(const std::string &args, const fs::path &scratch) {
  return runCommandLine(quote(xywBinary().string()) + " " + args, scratch);
}

// Runs a bash command line in which $XYW names the tool, for pipes,
// redirections and process substitutions; stdin is closed unless the line
// redirects it.
inline ToolRun runShell(const std::string &line, const fs::path &scratch) {
  return runCommandLine("XYW=" + quote(xywBinary().string()) + " bash -c " + quote(line), scratch);
}

#ifndef _WIN32
// Runs xyw with its standard error on a pseudo-terminal, and its standard
// output there too or in a file. `err` gets all the terminal received,
// `out` the file's bytes.
inline ToolRun runOnTerminal(const std::string &args, const fs::path &scratch,
                             bool stdoutOnTerminal) {
  ToolRun run;
  const fs::path out = scratch / ".stdout";
  const std::string command = quote(xywBinary().string()) + " " + args + " </dev/null" +
                              (stdoutOnTerminal ? "" : " >" + quote(out.string()));
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0)
    return run;
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n > 0)
      run.err.append(buf, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break; // EIO once the child has closed the terminal
  }
  close(master);
  int raw = 0;
  waitpid(pid, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (!stdoutOnTerminal) {
    run.out = readFile(out);
    std::error_code ec;
    fs::remove(out, ec);
  }
  return run;
}
#endif

// A document's tokens as the tool reads them, section by section, and the
// names of the fonts the reading registered.
struct RecordedDocument {
  std::vector<std::pair<host::Section, std::vector<host::Token>>> sections;
  std::vector<std::string> fonts;
};

inline RecordedDocument recordDocument(const fs::path &path) {
  RecordedDocument recorded;
  host::FontTable fonts;
  host::DocumentHandlers handlers;
  handlers.beginSection = [&](const host::Section &s) { recorded.sections.push_back({s, {}}); };
  handlers.token = [&](const host::Section &, const host::Token &t) {
    recorded.sections.back().second.push_back(t);
  };
  host::FileSource source;
  host::DocumentFailure failure;
  EXPECT_TRUE(source.open(path.string()) && host::readSource(source, fonts, handlers, failure))
      << path << ": " << (failure.failed() ? failure.text() : source.failure().text());
  recorded.fonts = fonts.names();
  return recorded;
}

enum class Format { Text, Html };

// Renders recorded tokens, handing them to the renderer `chunk` at a time.
inline std::string renderRecorded(const RecordedDocument &recorded, Format format,
                                  std::size_t chunk, const render::RenderOptions &options) {
  const std::unique_ptr<render::Renderer> renderer =
      format == Format::Html ? render::makeHtmlRenderer(recorded.fonts, options)
                             : render::makeTextRenderer(recorded.fonts, options);
  for (const auto &[section, tokens] : recorded.sections) {
    renderer->beginSection(section);
    for (std::size_t at = 0; at < tokens.size(); at += chunk)
      renderer->tokens(std::span(tokens).subspan(at, std::min(chunk, tokens.size() - at)));
    renderer->endSection();
  }
  std::string out, error;
  EXPECT_EQ(renderer->spoolError(), "");
  EXPECT_TRUE(renderer->writeTo(
      [&](const char *data, std::size_t size) {
        out.append(data, size);
        return true;
      },
      error))
      << error;
  return out;
}

#define XYW_REQUIRE_TOOL()                                                                         \
  do {                                                                                             \
    if (::xyw::test::xywBinary().empty())                                                          \
      GTEST_SKIP() << "this build has no xyw tool";                                                \
  } while (0)

} // namespace xyw::test
