#include "convert_batch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "batch_inputs.h"
#include "batch_outputs.h"
#include "batch_report.h"
#include "content_check.h"
#include "convert_fields.h"
#include "convert_office.h"
#include "driver.h"
#include "exit_status.h"
#include "input_copy.h"
#include "manifest.h"
#include "office_batch.h"
#include "office_folder.h"
#include "output_file.h"
#include "shown_names.h"

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

struct Job {
  Input input;
  std::string output; // empty: standard output
  std::string clash;
};

enum class Outcome { Converted, Salvaged, Failed, Skipped };

const char *outcomeName(Outcome o) {
  switch (o) {
  case Outcome::Converted:
    return "converted";
  case Outcome::Salvaged:
    return "salvaged";
  case Outcome::Failed:
    return "failed";
  case Outcome::Skipped:
    return "skipped";
  }
  return "?";
}

// A line of ours about a path that came from outside, as shown_names.h
// shows names.
std::string shown(const std::string &line) { return shownName(line); }

int usage(const std::string &line) {
  std::fprintf(stderr, "xyw: %s\n", line.c_str());
  return kExitUsage;
}

struct DevIno {
  dev_t device;
  ino_t inode;
  bool operator<(const DevIno &o) const {
    return device != o.device ? device < o.device : inode < o.inode;
  }
};

// Everything a worker needs, shared by all.
struct Run {
  Run(const FormatDescriptor &f, const ConvertOptions &o) : format(f), options(o) {}

  const FormatDescriptor &format;
  const ConvertOptions &options;
  std::vector<Job> jobs;
  std::set<DevIno> inputFiles;
  RenderOptions render;
  bool dateFromFile = false;
  mode_t newMode = 0644;
  Reporter *reporter = nullptr;
  // docx, pdf: LibreOffice's folder; its workers convert a share each.
  OfficeFolder *office = nullptr;
  std::mutex stdoutMutex;
  std::mutex countMutex;
  std::size_t counts[4] = {};
  std::vector<std::pair<std::size_t, std::string>> failed; // job index, input
};

Outcome failJob(Run &run, ManifestEntry &entry, const std::string &error) {
  run.reporter->error(shown(error));
  entry.error = error;
  return Outcome::Failed;
}

Outcome skipJob(Run &run, std::size_t index, ManifestEntry &entry, const std::string &reason) {
  const ConvertOptions &options = run.options;
  if (options.verbose || options.dryRun)
    run.reporter->line(shown(run.jobs[index].input.display + ": skipped: " + reason),
                       options.dryRun ? stdout : stderr);
  entry.reason = reason;
  return Outcome::Skipped;
}

// A job between the reading of its document and the writing of its
// output.
struct ReadJob {
  std::unique_ptr<Conversion> conversion;
  struct stat st {};
  bool statted = false;
  bool salvaged = false;
};

// The first half of a job: the checks and the reading, every line the
// user sees about it through the reporter. Nothing when the document is
// read and its output is still to be written (writeJob).
std::optional<Outcome> readJob(Run &run, std::size_t index, ManifestEntry &entry, ReadJob &read) {
  const Job &job = run.jobs[index];
  const ConvertOptions &options = run.options;
  Reporter &report = *run.reporter;
  const std::string &display = job.input.display;
  entry.input = job.input.display;
  entry.output = job.output.empty() ? "-" : job.output;
  entry.clash = job.clash;
  const auto fail = [&](const std::string &error) { return failJob(run, entry, error); };
  const auto skip = [&](const std::string &reason) { return skipJob(run, index, entry, reason); };

  if (!job.output.empty() && options.noClobber && existingRegularFile(job.output))
    return skip(job.output + " exists (--no-clobber)");

  // Where the bytes are read from: the file, or a copy of what cannot be
  // read in place.
  std::string source = job.input.path;
  InputCopy copy;
  if (needsCopy(job.input.path)) {
    std::string error;
    if (!copy.make(job.input.path, display, host::kLargestDocument, error))
      return fail(error);
    source = copy.path();
  }
  // A file's own time, for its output and for --date=mtime; a stream has
  // none.
  struct stat &st = read.st;
  read.statted = copy.path().empty() && ::stat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const bool statted = read.statted;

  std::string emptyWarning;
  if (!options.all) {
    std::string head, ignored;
    bool whole = false;
    if (readSample(source, head, whole, ignored)) {
      const host::ContentCheck check = host::checkContent(head, whole);
      if (!check.document()) {
        const std::string what =
            std::string("not a document (") + check.reason + "); --all converts it anyway";
        if (job.input.named)
          return fail(display + ": " + what);
        return skip(what);
      }
      // An empty output for an empty file is what its user asked for only
      // when the file was named.
      if (check.kind == host::ContentKind::Empty) {
        if (!job.input.named)
          return skip("empty (" + check.reason + "); name it or give --all to convert it");
        emptyWarning = "empty (" + check.reason + "): its output holds no text";
      }
    }
  }

  if (options.dryRun) {
    report.line(shown(display + " -> " + (job.output.empty() ? "standard output" : job.output)),
                stdout);
    return Outcome::Converted;
  }

  RenderOptions render = run.render;
  render.title =
      validUtf8(fs::path(job.input.standardInput ? "" : job.input.path).filename().string());
  if (render.title.empty())
    render.title = "document";
  if (!job.output.empty())
    render.pageDirectory = fs::path(job.output).parent_path().string();
  if (run.dateFromFile) {
    const std::time_t when = statted ? st.st_mtime : std::time(nullptr);
    render.date = std::tm{};
    localtime_r(&when, &render.date);
  }
  read.conversion = run.format.make(run.format.format, render);
  Conversion *conversion = read.conversion.get();
  std::string error;
  // LibreOffice's step comes after the reading: the reading is half the way.
  const auto update = [&](std::uint32_t percent) {
    report.update(index, run.office != nullptr ? percent / 2 : percent);
  };
  bool &salvaged = read.salvaged;
  if (!conversion->read(source, error, update)) {
    // Messages about a copy name the input.
    if (!copy.path().empty() && error.compare(0, copy.path().size(), copy.path()) == 0)
      error = display + error.substr(copy.path().size());
    const std::string prefix = display + ": ";
    const std::string cause =
        error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
    if (!options.salvage || !conversion->salvage(cause))
      return fail(error);
    salvaged = true;
    entry.error = error;
    report.error(shown(error + "; written as far as it was read (--salvage)"));
  }
  entry.warnings = conversion->warnings();
  if (!emptyWarning.empty())
    entry.warnings.insert(entry.warnings.begin(), emptyWarning);
  if (!options.quiet)
    for (const std::string &w : entry.warnings)
      report.error(shown(display + ": warning: " + w));
  return std::nullopt;
}

// The second half: the output written, never over what it must not
// replace.
Outcome writeJob(Run &run, std::size_t index, ManifestEntry &entry, ReadJob &read) {
  const Job &job = run.jobs[index];
  const ConvertOptions &options = run.options;
  Reporter &report = *run.reporter;
  const std::string &display = job.input.display;
  const auto fail = [&](const std::string &error) { return failJob(run, entry, error); };
  const auto skip = [&](const std::string &reason) { return skipJob(run, index, entry, reason); };
  Conversion *conversion = read.conversion.get();
  const struct stat &st = read.st;
  std::string error;

  std::uint64_t bytes = 0;
  bool ok = true;
  if (job.output.empty()) {
    std::lock_guard lock(run.stdoutMutex);
    int writeError = 0;
    ok = conversion->writeTo(
        [&](const char *data, std::size_t size) {
          if (std::fwrite(data, 1, size, stdout) != size)
            writeError = errno;
          bytes += size;
          return writeError == 0;
        },
        error);
    if (ok && std::fflush(stdout) != 0) {
      writeError = errno;
      ok = false;
    }
    if (!ok)
      return fail(writeError != 0 || error.empty()
                      ? "standard output: " +
                            std::generic_category().message(writeError != 0 ? writeError : EIO)
                      : display + ": " + error);
  } else {
    OutputRules rules;
    rules.newMode = run.newMode;
    rules.noClobber = options.noClobber;
    rules.isProtected = [&run](dev_t d, ino_t i) { return run.inputFiles.count({d, i}) != 0; };
    if (read.statted) {
      rules.setModified = true;
      rules.modified = st.st_mtim;
    }
    std::error_code ec;
    const fs::path parent = fs::path(job.output).parent_path();
    if (!parent.empty())
      fs::create_directories(parent, ec);
    OutputFile file;
    if (!file.open(job.output, rules, error)) {
      if (file.existed())
        return skip(job.output + " exists (--no-clobber)");
      return fail(error);
    }
    ok = conversion->writeTo(
        [&](const char *data, std::size_t size) {
          bytes += size;
          return file.write(data, size);
        },
        error);
    if (!ok)
      return fail(error.empty() ? file.writeError() : display + ": " + error);
    if (!file.commit(error)) {
      if (file.existed())
        return skip(job.output + " exists (--no-clobber)");
      return fail(error);
    }
  }
  entry.bytes = bytes;
  if (options.verbose)
    report.line(shown(display + " -> " + (job.output.empty() ? "standard output" : job.output)));
  return read.salvaged ? Outcome::Salvaged : Outcome::Converted;
}

// Converts one input and says how it went.
Outcome runJob(Run &run, std::size_t index, ManifestEntry &entry) {
  ReadJob read;
  if (const std::optional<Outcome> outcome = readJob(run, index, entry, read))
    return *outcome;
  return writeJob(run, index, entry, read);
}

} // namespace

void addConvertOptions(CLI::App &command, ConvertOptions &options) {
  command.footer(kExitStatusHelp);
  command
      .add_option("FILE", options.inputs,
                  "XyWrite documents, \"-\" for standard input, or folders: the files at the top "
                  "of a folder, or with -r of its whole tree, are converted when they are "
                  "documents")
      ->required();
  command.add_option(
      "-o,--output", options.output,
      "Output file for one document (\"-\": standard output, the default), or the output "
      "folder (made if missing) for several documents or a folder; a folder's tree is "
      "mirrored below it");
  command.add_flag("-r,--recursive", options.recursive,
                   "Convert the documents in the folders' subfolders too");
  command
      .add_option("--include", options.include,
                  "Only files whose name (or, with a /, whose path below the folder) matches "
                  "this glob, in any capitals: --include '*.XYW'; may be repeated")
      ->allow_extra_args(false);
  command
      .add_option("--exclude", options.exclude,
                  "Leave out files and folders that match this glob; may be repeated")
      ->allow_extra_args(false);
  command.add_flag("--hidden", options.hidden,
                   "Look into hidden files and folders (names beginning with a dot) too");
  command.add_flag("--all", options.all,
                   "Convert files that do not look like documents too (programs, spreadsheets, "
                   "scripts, pictures, binary data and, in folders, empty files are skipped "
                   "otherwise; xyw probe --help tells the rule)");
  command.add_flag("-n,--no-clobber", options.noClobber,
                   "Leave existing output files alone (a run that stopped can be taken up again)");
  command.add_option("--manifest", options.manifest,
                     "Write one JSON line per input to this file (\"-\": standard output), "
                     "whole as each input is done: input, output, status, warnings, bytes, time "
                     "(a name that is not UTF-8 shown with \\xNN and its bytes in base64)");
  command.add_flag("--dry-run", options.dryRun,
                   "Say what would be converted to where, and write nothing");
  command.add_flag("--salvage", options.salvage,
                   "Write damaged documents as far as they can be read, marked where the "
                   "reading stopped (exit status 3)");
  command.add_option("-j,--jobs", options.jobs, "Documents converted at the same time")
      ->check(CLI::Range(1u, 256u));
  command.add_option("--date", options.date,
                     "What date fields show: YYYY-MM-DD, or mtime for each file's own date "
                     "(default: today)");
  command.add_flag("-q,--quiet", options.quiet, "Only errors: no warnings, no summary")
      ->excludes(command.add_flag("-v,--verbose", options.verbose,
                                  "A line for every file converted or skipped, and for what "
                                  "a folder holds that is no file to read"));
}

int runConversion(OutputFormat formatId, const ConvertOptions &options) {
  const FormatDescriptor &format = describeFormat(formatId);
  RenderOptions render;
  render.placeholders = options.placeholders;
  render.salvage = options.salvage;
  const bool dateFromFile = options.date == "mtime";
  if (options.date.empty() || dateFromFile) {
    render.date = today();
  } else if (!parseDate(options.date, render.date)) {
    return usage("--date " + shown(options.date) +
                 ": not a date of the form YYYY-MM-DD, nor mtime");
  }
  render.fixedDate = !options.date.empty();
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1)
    return usage("-: standard input can be read only once");
  const bool toStdout = options.output.empty() || options.output == "-";
  if (toStdout && format.binary && isatty(STDOUT_FILENO) != 0 && !options.dryRun)
    return usage(std::string(format.command) +
                 " output is binary and standard output is a terminal: give -o FILE or "
                 "redirect it");
  if (toStdout && options.manifest == "-")
    return usage("--manifest -: standard output already takes the converted document");

  InputSelection selection;
  selection.recursive = options.recursive;
  selection.hidden = options.hidden;
  selection.include = options.include;
  selection.exclude = options.exclude;
  if (!toStdout)
    selection.skipDirectory = options.output;
  if (options.manifest != "-")
    selection.skipFile = options.manifest;
  // A folder is walked only when its documents have somewhere to go.
  if (toStdout)
    for (const std::string &arg : options.inputs) {
      std::error_code ec;
      if (arg != "-" && fs::is_directory(arg, ec))
        return usage(shown(arg) + ": is a folder; give -o DIR to convert the documents in it");
    }
  CollectedInputs found = collectInputs(options.inputs, selection);
  if (toStdout && found.inputs.size() > 1)
    return usage(std::to_string(found.inputs.size()) + " files need an output folder: give -o DIR");

  Run run(format, options);
  run.render = render;
  run.dateFromFile = dateFromFile;
  for (const Input &in : found.inputs) {
    struct stat st {};
    if (!in.standardInput && ::stat(in.path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      run.inputFiles.insert({st.st_dev, st.st_ino});
  }
  if (!options.manifest.empty() && options.manifest != "-") {
    struct stat st {};
    if (::stat(options.manifest.c_str(), &st) == 0 &&
        run.inputFiles.count({st.st_dev, st.st_ino}) != 0)
      return usage(shown(options.manifest) + ": is an input of this run; the manifest must go "
                                             "elsewhere");
  }

  std::error_code ec;
  const bool toDirectory =
      !toStdout && (found.sawDirectory || found.inputs.size() > 1 ||
                    fs::is_directory(options.output, ec) || options.output.back() == '/');
  if (toDirectory) {
    const std::vector<PlannedOutput> planned =
        planOutputs(found.inputs, options.output, options.recursive, format.extension);
    for (std::size_t i = 0; i < found.inputs.size(); ++i)
      run.jobs.push_back({found.inputs[i], planned[i].path, planned[i].clash});
  } else {
    for (const Input &in : found.inputs)
      run.jobs.push_back({in, toStdout ? std::string() : options.output, {}});
  }

  if (toDirectory && !options.dryRun) {
    fs::create_directories(options.output, ec);
    if (ec || !fs::is_directory(options.output)) {
      std::fprintf(stderr, "xyw: %s: cannot make the output folder%s%s\n",
                   shown(options.output).c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
      return kExitFailed;
    }
  }

  Manifest manifest;
  if (!options.manifest.empty() && !options.dryRun) {
    std::string error;
    if (!manifest.open(options.manifest, error)) {
      std::fprintf(stderr, "xyw: %s\n", shown(error).c_str());
      return kExitFailed;
    }
  }
  Reporter reporter(run.jobs.size(), !options.quiet && !options.dryRun &&
                                         Reporter::barWanted({toStdout      ? std::string("-")
                                                              : toDirectory ? std::string()
                                                                            : options.output,
                                                              options.manifest}));
  run.reporter = &reporter;
  // What the folders gave no input for is told and recorded first.
  std::size_t passedFailed = 0;
  for (const PassedOver &p : found.passedOver) {
    ManifestEntry entry;
    entry.input = p.path;
    if (p.failed) {
      ++passedFailed;
      entry.status = outcomeName(Outcome::Failed);
      entry.error = p.path + ": " + p.reason;
      reporter.error(shown(entry.error));
    } else {
      entry.status = outcomeName(Outcome::Skipped);
      entry.reason = p.reason;
      if (options.verbose || options.dryRun)
        reporter.line(shown(p.path + ": skipped: " + p.reason), options.dryRun ? stdout : stderr);
    }
    manifest.add(entry);
  }

  // The umask is read once, before any thread runs.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  run.newMode = 0666 & ~mask;

  // `spent`: seconds of the file's share of work done for many files.
  const auto record = [&](std::size_t i, ManifestEntry &entry, Outcome outcome,
                          std::chrono::steady_clock::time_point start, double spent = 0) {
    entry.status = outcomeName(outcome);
    entry.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + spent;
    manifest.add(entry);
    reporter.done(i);
    std::lock_guard lock(run.countMutex);
    ++run.counts[static_cast<int>(outcome)];
    if (outcome == Outcome::Failed || outcome == Outcome::Salvaged)
      run.failed.emplace_back(i, (outcome == Outcome::Salvaged ? "salvaged: " : "failed: ") +
                                     run.jobs[i].input.display);
  };
  std::atomic<std::size_t> next{0};
  unsigned threads = static_cast<unsigned>(
      std::max<std::size_t>(1, std::min<std::size_t>(options.jobs, run.jobs.size())));
  // docx, pdf: each worker takes its share of the files at once, for one
  // LibreOffice run (office_batch.h).
  const std::size_t share = std::min(
      kOfficeRunFiles, std::max<std::size_t>(1, (run.jobs.size() + threads - 1) / threads));
  OfficeFolder office;
  if (needsLibreOffice(formatId) && !options.dryRun && !run.jobs.empty()) {
    threads = std::min(threads, static_cast<unsigned>((run.jobs.size() + share - 1) / share));
    std::string error;
    // Before any thread starts: the folder's guard is forked.
    if (!office.make(threads, error)) {
      reporter.finish();
      std::fprintf(stderr, "xyw: %s\n", shown(error).c_str());
      return kExitFailed;
    }
    run.office = &office;
  }
  const auto officeWork = [&](unsigned worker) {
    for (std::size_t first = next.fetch_add(share); first < run.jobs.size();
         first = next.fetch_add(share)) {
      struct Waiting {
        std::size_t index;
        ManifestEntry entry;
        ReadJob read;
        double seconds;
      };
      std::vector<Waiting> waiting;
      OfficeBatch batch(office, worker, format.extension + 1,
                        std::chrono::seconds(options.timeout));
      for (std::size_t i = first; i < std::min(first + share, run.jobs.size()); ++i) {
        Waiting w{i, {}, {}, 0};
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        if (const std::optional<Outcome> outcome = readJob(run, i, w.entry, w.read)) {
          record(i, w.entry, *outcome, start);
        } else if (!batch.add(takeOdt(*w.read.conversion), error)) {
          record(i, w.entry, failJob(run, w.entry, run.jobs[i].input.display + ": " + error),
                 start);
        } else {
          w.seconds =
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          waiting.push_back(std::move(w));
        }
      }
      if (waiting.empty())
        continue;
      const auto start = std::chrono::steady_clock::now();
      const std::vector<std::string> errors =
          batch.convert([&](std::size_t k) { reporter.update(waiting[k].index, 75); });
      const double each =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
          static_cast<double>(waiting.size());
      for (std::size_t k = 0; k < waiting.size(); ++k) {
        Waiting &w = waiting[k];
        const auto written = std::chrono::steady_clock::now();
        Outcome outcome;
        if (errors[k].empty()) {
          setOfficeResult(*w.read.conversion, batch.result(k));
          outcome = writeJob(run, w.index, w.entry, w.read);
        } else {
          outcome = failJob(run, w.entry, run.jobs[w.index].input.display + ": " + errors[k]);
        }
        record(w.index, w.entry, outcome, written, w.seconds + each);
      }
    }
  };
  auto work = [&](unsigned worker) {
    if (run.office != nullptr)
      return officeWork(worker);
    for (std::size_t i = next++; i < run.jobs.size(); i = next++) {
      ManifestEntry entry;
      const auto start = std::chrono::steady_clock::now();
      record(i, entry, runJob(run, i, entry), start);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t)
    pool.emplace_back(work, t);
  work(0);
  for (std::thread &t : pool)
    t.join();
  reporter.finish();

  std::string manifestError;
  const bool manifestOk = manifest.close(manifestError);
  if (!manifestOk)
    std::fprintf(stderr, "xyw: %s\n", shown(manifestError).c_str());

  const std::size_t converted = run.counts[static_cast<int>(Outcome::Converted)];
  const std::size_t salvaged = run.counts[static_cast<int>(Outcome::Salvaged)];
  const std::size_t failed = run.counts[static_cast<int>(Outcome::Failed)] + passedFailed;
  const std::size_t skipped =
      run.counts[static_cast<int>(Outcome::Skipped)] + found.passedOver.size() - passedFailed;
  const std::size_t total = run.jobs.size() + found.passedOver.size();
  if (!options.quiet && !options.dryRun && (found.sawDirectory || total > 1)) {
    std::string parts;
    const auto part = [&](std::size_t n, const char *what) {
      if (n > 0)
        parts += (parts.empty() ? "; " : ", ") + std::to_string(n) + " " + what;
    };
    part(salvaged, "salvaged");
    part(failed, "failed");
    part(skipped, "skipped");
    std::fprintf(stderr, "converted %zu of %zu file%s%s\n", converted, total, total == 1 ? "" : "s",
                 parts.c_str());
    std::sort(run.failed.begin(), run.failed.end());
    for (const PassedOver &p : found.passedOver)
      if (p.failed)
        std::fprintf(stderr, "failed: %s\n", shown(p.path).c_str());
    for (const auto &[index, line] : run.failed)
      std::fprintf(stderr, "%s\n", shown(line).c_str());
  }
  if (failed > 0 || !manifestOk)
    return kExitFailed;
  return salvaged > 0 ? kExitSalvaged : kExitOk;
}

} // namespace xyw::cli
