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
#include "content_check.h"
#include "descriptor_path.h"
#include "document_source.h"
#include "exit_status.h"
#include "fields.h"
#include "manifest.h"
#include "office_batch.h"
#include "office_folder.h"
#include "output_file.h"
#include "output_mark.h"
#include "reporter.h"
#include "signal_cleanup.h"

namespace xyw::cli {

namespace fs = std::filesystem;

namespace {

using render::Conversion;
using render::OutputFormat;
using render::RenderOptions;
using Clock = std::chrono::steady_clock;

struct Job {
  Input input;
  std::string output; // empty: standard output
  std::string clash;
  bool inFolder = false; // the output goes into an output folder
};

// The values index Run::counts, so a new outcome needs a larger array there as well as a name in
// outcomeName.
enum class Outcome { Converted, Salvaged, Failed, Skipped };

// These words become the status in the manifest, so changing one changes what readers of the
// manifest see.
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

int usage(const std::string &line) {
  Reporter().error(line);
  return kExitUsage;
}

// Identifies a file by device and inode instead of by path, so two names for one file, through a
// symbolic or hard link, compare equal. The ordering is there for std::set.
struct DevIno {
  dev_t device;
  ino_t inode;
  bool operator<(const DevIno &o) const {
    return device != o.device ? device < o.device : inode < o.inode;
  }
};

// Everything the workers of a run need, shared by all.
struct Batch {
  Batch(const OutputFormat &f, const ConvertOptions &o) : format(f), options(o) {}

  const OutputFormat &format;
  const ConvertOptions &options;
  std::vector<Job> jobs;
  std::set<DevIno> inputFiles;
  RenderOptions render;
  bool dateFromFile = false;
  mode_t newMode = 0644;
  Reporter *reporter = nullptr;
  Manifest *manifest = nullptr;
  // docx, pdf: LibreOffice's folder; its workers convert a share each.
  OfficeFolder *office = nullptr;
  std::mutex stdoutMutex;
  std::mutex countMutex;
  std::size_t counts[4] = {};
  std::vector<std::pair<std::size_t, std::string>> failed; // job index, input
  std::atomic<bool> toldUnmarked{false};
};

// Why making the folder would fail, as far as that can be told without
// making it: what is there is no folder, or the deepest part of the path
// that is there is no folder or is closed to us.
std::error_code folderRefused(const fs::path &folder) {
  fs::path p = folder.has_filename() ? folder : folder.parent_path();
  std::error_code ec;
  if (fs::exists(p, ec))
    return fs::is_directory(p, ec) ? std::error_code()
                                   : std::make_error_code(std::errc::file_exists);
  do
    p = p.has_parent_path() ? p.parent_path() : fs::path(".");
  while (!fs::exists(p, ec) && p != ".");
  if (!fs::is_directory(p, ec))
    return std::make_error_code(std::errc::not_a_directory);
  if (::access(p.c_str(), W_OK | X_OK) != 0)
    return std::error_code(errno, std::generic_category());
  return {};
}

// Why a folder could not be made: what folderRefused sees when it sees
// something, so that a dry run and the run say the same.
std::string folderFailure(const fs::path &folder, const std::error_code &ec) {
  const std::error_code seen = folderRefused(folder);
  return (seen ? seen : ec).message();
}

// How the output of a job is written: `st` is the input's, when
// `statted`.
OutputRules outputRules(const Batch &batch, const Job &job, const struct stat &st, bool statted) {
  OutputRules rules;
  rules.newMode = batch.newMode;
  rules.noClobber = batch.options.noClobber;
  rules.isProtected = [&batch](dev_t d, ino_t i) { return batch.inputFiles.count({d, i}) != 0; };
  if (statted) {
    rules.setModified = true;
    rules.modified = st.st_mtim;
  }
  rules.mark = sourceMark(job.input.path, job.input.standardInput);
  rules.ownOnly = job.inFolder;
  return rules;
}

// ---- one job

// A job while it runs: what its manifest line will say, its document's
// source and, once read, its conversion.
struct Work {
  Work(Batch &b, std::size_t i) : batch(b), index(i), job(b.jobs[i]) {
    entry.input = job.input.display;
    entry.output = job.output.empty() ? "-" : job.output;
    entry.clash = job.clash;
  }

  Outcome fail(const std::string &error) {
    // A signal's clean-up takes the files away and ends the tool: that is
    // no failure of this input.
    host::waitIfEnding();
    batch.reporter->error(error);
    entry.error = error;
    return Outcome::Failed;
  }

  Outcome skip(const std::string &reason) {
    const ConvertOptions &options = batch.options;
    if (options.verbose || options.dryRun)
      batch.reporter->line(job.input.display + ": skipped: " + reason,
                           options.dryRun ? stdout : stderr);
    entry.reason = reason;
    return Outcome::Skipped;
  }

  Batch &batch;
  std::size_t index;
  const Job &job;
  ManifestEntry entry;
  // Open while the document is read.
  std::optional<host::FileSource> source;
  // The input's own time, for its output and for --date=mtime; a stream
  // has none.
  struct stat st {};
  bool statted = false;
  std::unique_ptr<Conversion> conversion;
  bool salvaged = false;
  Clock::time_point start = Clock::now();
  double spent = 0; // seconds of the job's share of work done for many
};

// Whether the document's first bytes let it be converted: a refusal
// (failed or skipped), or nothing; `warning` says what a conversion of an
// empty file gives.
std::optional<Outcome> contentRefusal(Work &work, std::string &warning) {
  host::Sample sample;
  if (!host::readSample(*work.source, sample))
    return std::nullopt;
  const host::ContentCheck check = host::checkContent(sample.head, sample.whole);
  if (!check.document()) {
    const std::string what =
        std::string("not a document (") + check.reason + "); --all converts it anyway";
    if (work.job.input.named)
      return work.fail(work.job.input.display + ": " + what);
    return work.skip(what);
  }
  // An empty output for an empty file is what its user asked for only when
  // the file was named.
  if (check.kind == host::ContentKind::Empty) {
    if (!work.job.input.named)
      return work.skip("empty (" + check.reason + "); name it or give --all to convert it");
    warning = "empty (" + check.reason + "): its output holds no text";
  }
  return std::nullopt;
}

// A dry run refuses what the run would refuse: an input that cannot be
// read, an output that may not be written.
Outcome dryRun(Work &work) {
  const Job &job = work.job;
  host::Sample sample;
  if (!host::readSample(*work.source, sample)) {
    const std::string cause = work.source->streamError();
    return work.fail(job.input.display +
                     ": read error: " + (cause.empty() ? "cannot be positioned" : cause));
  }
  const fs::path parent = fs::path(job.output).parent_path();
  if (const std::error_code refused = parent.empty() ? std::error_code() : folderRefused(parent))
    return work.fail(parent.string() +
                     ": cannot make the folder: " + folderFailure(parent, refused));
  OutputFile planned;
  std::string error;
  if (!job.output.empty() &&
      !planned.check(job.output, outputRules(work.batch, job, work.st, work.statted), error)) {
    if (planned.existed())
      return work.skip(job.output + " exists (--no-clobber)");
    return work.fail(error);
  }
  work.batch.reporter->line(
      job.input.display + " -> " + (job.output.empty() ? "standard output" : job.output), stdout);
  return Outcome::Converted;
}

// The options of this job's conversion: the run's, with its file's title,
// folders and date.
RenderOptions renderOptions(const Work &work) {
  const Job &job = work.job;
  RenderOptions render = work.batch.render;
  render.title = render::validUtf8(
      fs::path(job.input.standardInput ? "" : job.input.path).filename().string());
  if (render.title.empty())
    render.title = "document";
  if (!job.output.empty())
    render.pageDirectory = fs::path(job.output).parent_path().string();
  if (!work.source->copied())
    render.documentPath = job.input.path;
  if (work.batch.dateFromFile) {
    const std::time_t when = work.statted ? work.st.st_mtime : std::time(nullptr);
    render.date = std::tm{};
    localtime_r(&when, &render.date);
  }
  return render;
}

// The first half of a job: the checks and the reading, every line the
// user sees about it through the reporter. Nothing when the document is
// read and its output is still to be written (writeJob).
std::optional<Outcome> readJob(Work &work) {
  const Job &job = work.job;
  const ConvertOptions &options = work.batch.options;
  Reporter &report = *work.batch.reporter;
  const std::string &display = job.input.display;

  if (!job.output.empty() && options.noClobber && existingRegularFile(job.output))
    return work.skip(job.output + " exists (--no-clobber)");
  if (!work.source.emplace().open(job.input.path, job.input.standardInput))
    return work.fail(work.source->failure().describe(display));
  work.statted = !work.source->copied() && ::stat(job.input.path.c_str(), &work.st) == 0 &&
                 S_ISREG(work.st.st_mode);

  std::string emptyWarning;
  if (!options.all)
    if (const std::optional<Outcome> refused = contentRefusal(work, emptyWarning))
      return refused;
  if (options.dryRun)
    return dryRun(work);

  work.conversion = work.batch.format.make(work.batch.format, renderOptions(work));
  std::string error;
  // LibreOffice's step comes after the reading: the reading is half the way.
  const auto update = [&](std::uint32_t percent) {
    report.update(work.index, work.batch.office != nullptr ? percent / 2 : percent);
  };
  const bool read = work.conversion->read(*work.source, error, update);
  work.source.reset();
  if (!read) {
    if (!options.salvage || !work.conversion->salvage(error))
      return work.fail(display + ": " + error);
    work.salvaged = true;
    work.entry.error = display + ": " + error;
    report.error(work.entry.error + "; written as far as it was read (--salvage)");
  }
  work.entry.warnings = work.conversion->warnings();
  if (!emptyWarning.empty())
    work.entry.warnings.insert(work.entry.warnings.begin(), emptyWarning);
  if (!options.quiet)
    for (const std::string &w : work.entry.warnings)
      report.error(display + ": warning: " + w);
  return std::nullopt;
}

Outcome writeToStandardOutput(Work &work) {
  std::lock_guard lock(work.batch.stdoutMutex);
  int writeError = 0;
  std::string error;
  std::uint64_t bytes = 0;
  bool ok = work.conversion->writeTo(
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
  if (ok) {
    work.entry.bytes = bytes;
    return work.salvaged ? Outcome::Salvaged : Outcome::Converted;
  }
  if (writeError != 0 || error.empty())
    return work.fail("standard output: " +
                     std::generic_category().message(writeError != 0 ? writeError : EIO));
  return work.fail(work.job.input.display + ": " + error);
}

Outcome writeToFile(Work &work) {
  const Job &job = work.job;
  const OutputRules rules = outputRules(work.batch, job, work.st, work.statted);
  std::error_code ec;
  const fs::path parent = fs::path(job.output).parent_path();
  if (!parent.empty() && (fs::create_directories(parent, ec), ec))
    return work.fail(parent.string() + ": cannot make the folder: " + folderFailure(parent, ec));
  OutputFile file;
  std::string error;
  if (!file.open(job.output, rules, error)) {
    if (file.existed())
      return work.skip(job.output + " exists (--no-clobber)");
    return work.fail(error);
  }
  std::uint64_t bytes = 0;
  const bool written = work.conversion->writeTo(
      [&](const char *data, std::size_t size) {
        bytes += size;
        return file.write(data, size);
      },
      error);
  if (!written)
    return work.fail(error.empty() ? file.writeError() : job.input.display + ": " + error);
  if (!file.commit(error)) {
    if (file.existed())
      return work.skip(job.output + " exists (--no-clobber)");
    return work.fail(error);
  }
  if (job.inFolder && marksUnsupported(file.markError()) && !work.batch.options.quiet &&
      !work.batch.toldUnmarked.exchange(true))
    work.batch.reporter->error(fs::path(job.output).parent_path().string() +
                               ": warning: the file system keeps no extended attributes, so a "
                               "later run cannot tell the outputs here from files of yours and "
                               "writes beside them, not over them");
  work.entry.bytes = bytes;
  return work.salvaged ? Outcome::Salvaged : Outcome::Converted;
}

// The second half: the output written, never over what it must not
// replace.
Outcome writeJob(Work &work) {
  const Outcome outcome = work.job.output.empty() ? writeToStandardOutput(work) : writeToFile(work);
  if (work.batch.options.verbose && (outcome == Outcome::Converted || outcome == Outcome::Salvaged))
    work.batch.reporter->line(work.job.input.display + " -> " +
                              (work.job.output.empty() ? "standard output" : work.job.output));
  return outcome;
}

// The job's manifest line, its count, and its place in the summary.
void record(Work &work, Outcome outcome) {
  Batch &batch = work.batch;
  work.entry.status = outcomeName(outcome);
  work.entry.seconds =
      std::chrono::duration<double>(Clock::now() - work.start).count() + work.spent;
  batch.manifest->add(work.entry);
  batch.reporter->done(work.index);
  std::lock_guard lock(batch.countMutex);
  ++batch.counts[static_cast<int>(outcome)];
  if (outcome == Outcome::Failed || outcome == Outcome::Salvaged)
    batch.failed.emplace_back(work.index,
                              (outcome == Outcome::Salvaged ? "salvaged: " : "failed: ") +
                                  work.job.input.display);
}

// ---- the workers

// A worker's jobs, one at a time.
void convertEach(Batch &batch, std::atomic<std::size_t> &next) {
  for (std::size_t i = next++; i < batch.jobs.size(); i = next++) {
    Work work(batch, i);
    const std::optional<Outcome> refused = readJob(work);
    record(work, refused ? *refused : writeJob(work));
  }
}

// docx, pdf: a worker's share of the jobs, read into ODT each and handed
// to LibreOffice in one run (office_batch.h), then written.
void convertShare(Batch &batch, unsigned worker, std::size_t first, std::size_t share) {
  std::vector<std::unique_ptr<Work>> waiting;
  OfficeBatch office(*batch.office, worker, batch.format.extension + 1,
                     std::chrono::seconds(batch.options.timeout));
  for (std::size_t i = first; i < std::min(first + share, batch.jobs.size()); ++i) {
    auto work = std::make_unique<Work>(batch, i);
    std::string error;
    if (const std::optional<Outcome> outcome = readJob(*work)) {
      record(*work, *outcome);
    } else if (!office.add(work->conversion->takeOdt(), error)) {
      record(*work, work->fail(work->job.input.display + ": " + error));
    } else {
      work->spent = std::chrono::duration<double>(Clock::now() - work->start).count();
      waiting.push_back(std::move(work));
    }
  }
  if (waiting.empty())
    return;
  const auto start = Clock::now();
  const std::vector<std::string> errors =
      office.convert([&](std::size_t k) { batch.reporter->update(waiting[k]->index, 75); });
  const double each = std::chrono::duration<double>(Clock::now() - start).count() /
                      static_cast<double>(waiting.size());
  for (std::size_t k = 0; k < waiting.size(); ++k) {
    Work &work = *waiting[k];
    work.start = Clock::now();
    work.spent += each;
    if (!errors[k].empty()) {
      record(work, work.fail(work.job.input.display + ": " + errors[k]));
      continue;
    }
    work.conversion->setOfficeResult(office.result(k));
    record(work, writeJob(work));
  }
}

// Runs the jobs on `threads` workers.
void convertAll(Batch &batch, unsigned threads, std::size_t share) {
  std::atomic<std::size_t> next{0};
  const auto work = [&](unsigned worker) {
    if (batch.office == nullptr)
      return convertEach(batch, next);
    for (std::size_t first = next.fetch_add(share); first < batch.jobs.size();
         first = next.fetch_add(share))
      convertShare(batch, worker, first, share);
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t)
    pool.emplace_back(work, t);
  work(0);
  for (std::thread &t : pool)
    t.join();
}

// ---- the run

// The run's render options from the command line; an error line when its
// date is none.
std::string renderOptionsOf(const ConvertOptions &options, Batch &batch) {
  RenderOptions &render = batch.render;
  render.placeholders = options.placeholders;
  render.salvage = options.salvage;
  batch.dateFromFile = options.date == "mtime";
  if (options.date.empty() || batch.dateFromFile)
    render.date = render::today();
  else if (!render::parseDate(options.date, render.date))
    return "--date " + options.date + ": not a date of the form YYYY-MM-DD, nor mtime";
  render.fixedDate = !options.date.empty();
  return {};
}

// -o /dev/stdout is standard output as it is: appended to, a pipe.
bool toStandardOutput(const ConvertOptions &options) {
  return options.output.empty() || options.output == "-" ||
         namedDescriptor(options.output) == STDOUT_FILENO;
}

// What the command line asks that the run cannot do, before any input is
// looked at; empty when there is nothing.
std::string commandLineFault(const OutputFormat &format, const ConvertOptions &options) {
  if (const std::string twice = streamNamedTwice(options.inputs); !twice.empty())
    return twice;
  const bool toStdout = toStandardOutput(options);
  if (toStdout && format.binary && isatty(STDOUT_FILENO) != 0 && !options.dryRun)
    return std::string(format.name) +
           " output is binary and standard output is a terminal: give -o FILE or redirect it";
  if (toStdout && (options.manifest == "-" || namedDescriptor(options.manifest) == STDOUT_FILENO))
    return "--manifest " + options.manifest +
           ": standard output already takes the converted document";
  // A folder is walked only when its documents have somewhere to go.
  if (toStdout)
    for (const std::string &arg : options.inputs) {
      std::error_code ec;
      if (arg != "-" && fs::is_directory(arg, ec))
        return arg + ": is a folder; give -o DIR to convert the documents in it";
    }
  return {};
}

CollectedInputs collect(const ConvertOptions &options) {
  InputSelection selection;
  selection.recursive = options.recursive;
  selection.hidden = options.hidden;
  selection.include = options.include;
  selection.exclude = options.exclude;
  if (!toStandardOutput(options))
    selection.skipDirectory = options.output;
  if (options.manifest != "-")
    selection.skipFile = options.manifest;
  return collectInputs(options.inputs, selection);
}

// Each input's job and where its output goes; an error line when the
// inputs cannot go where the command line sends them.
std::string planJobs(Batch &batch, const CollectedInputs &found, bool &toDirectory) {
  const ConvertOptions &options = batch.options;
  const bool toStdout = toStandardOutput(options);
  if (toStdout && found.inputs.size() > 1)
    return std::to_string(found.inputs.size()) + " files need an output folder: give -o DIR";
  for (const Input &in : found.inputs) {
    struct stat st {};
    if (!in.standardInput && ::stat(in.path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      batch.inputFiles.insert({st.st_dev, st.st_ino});
  }
  const bool manifestFile = !options.manifest.empty() && options.manifest != "-";
  if (manifestFile) {
    struct stat st {};
    if (::stat(options.manifest.c_str(), &st) == 0 &&
        batch.inputFiles.count({st.st_dev, st.st_ino}) != 0)
      return options.manifest + ": is an input of this run; the manifest must go elsewhere";
  }
  std::error_code ec;
  toDirectory = !toStdout && (found.sawDirectory || found.inputs.size() > 1 ||
                              fs::is_directory(options.output, ec) || options.output.back() == '/');
  if (toDirectory) {
    const std::vector<PlannedOutput> planned = planOutputs(
        found.inputs, options.output, options.recursive, batch.format.extension, options.noClobber);
    for (std::size_t i = 0; i < found.inputs.size(); ++i)
      batch.jobs.push_back({found.inputs[i], planned[i].path, planned[i].clash, true});
  } else {
    for (const Input &in : found.inputs)
      batch.jobs.push_back({in, toStdout ? std::string() : options.output, {}});
  }
  if (manifestFile)
    for (const Job &job : batch.jobs)
      if (!job.output.empty() && samePlace(options.manifest, job.output))
        return options.manifest + ": is where the output of " + job.input.display +
               " goes; the manifest must go elsewhere";
  return {};
}

// The output folder, made (or, in a dry run, found makeable); an error
// line when it cannot be.
std::string makeOutputFolder(const ConvertOptions &options) {
  std::error_code ec;
  if (options.dryRun)
    ec = folderRefused(options.output);
  else
    fs::create_directories(options.output, ec);
  if (!ec && (options.dryRun || fs::is_directory(options.output)))
    return {};
  return options.output + ": cannot make the output folder" +
         (ec ? ": " + folderFailure(options.output, ec) : std::string());
}

// What the folders gave no input for, told and recorded before the jobs;
// how many of them failed.
std::size_t reportPassedOver(const CollectedInputs &found, const ConvertOptions &options,
                             Reporter &reporter, Manifest &manifest) {
  std::size_t failed = 0;
  for (const PassedOver &p : found.passedOver) {
    ManifestEntry entry;
    entry.input = p.path;
    if (p.failed) {
      ++failed;
      entry.status = outcomeName(Outcome::Failed);
      entry.error = p.path + ": " + p.reason;
      reporter.error(entry.error);
    } else {
      entry.status = outcomeName(Outcome::Skipped);
      entry.reason = p.reason;
      if (options.verbose || options.dryRun)
        reporter.line(p.path + ": skipped: " + p.reason, options.dryRun ? stdout : stderr);
    }
    manifest.add(entry);
  }
  return failed;
}

// The summary of a run of several files, and its exit status.
int summarize(Batch &batch, const CollectedInputs &found, std::size_t passedFailed,
              bool manifestOk) {
  const ConvertOptions &options = batch.options;
  const std::size_t converted = batch.counts[static_cast<int>(Outcome::Converted)];
  const std::size_t salvaged = batch.counts[static_cast<int>(Outcome::Salvaged)];
  const std::size_t failed = batch.counts[static_cast<int>(Outcome::Failed)] + passedFailed;
  const std::size_t skipped =
      batch.counts[static_cast<int>(Outcome::Skipped)] + found.passedOver.size() - passedFailed;
  const std::size_t total = batch.jobs.size() + found.passedOver.size();
  if (!options.quiet && !options.dryRun && (found.sawDirectory || total > 1)) {
    std::string line = "converted " + std::to_string(converted) + " of " + std::to_string(total) +
                       " file" + (total == 1 ? "" : "s");
    std::string parts;
    const auto part = [&](std::size_t n, const char *what) {
      if (n > 0)
        parts += (parts.empty() ? "; " : ", ") + std::to_string(n) + " " + what;
    };
    part(salvaged, "salvaged");
    part(failed, "failed");
    part(skipped, "skipped");
    batch.reporter->line(line + parts);
    std::sort(batch.failed.begin(), batch.failed.end());
    for (const PassedOver &p : found.passedOver)
      if (p.failed)
        batch.reporter->line("failed: " + p.path);
    for (const auto &[index, entry] : batch.failed)
      batch.reporter->line(entry);
  }
  if (failed > 0 || !manifestOk)
    return kExitFailed;
  return salvaged > 0 ? kExitSalvaged : kExitOk;
}

} // namespace

void addConvertOptions(CLI::App &command, ConvertOptions &options) {
  command.footer(std::string(kOutputsHelp) + "\n\n" + kExitStatusHelp);
  command
      .add_option("FILE", options.inputs,
                  "XyWrite documents, \"-\" for standard input, or folders: the files at the top "
                  "of a folder, or with -r of its whole tree, are converted when they are "
                  "documents")
      ->required();
  const auto shared = [](CLI::Option *option) { option->group(kSharedOptions); };
  shared(command.add_option(
      "-o,--output", options.output,
      "Output file for one document (\"-\" or /dev/stdout: standard output as it is, the "
      "default), or the output folder (made if missing) for several documents or a folder; a "
      "folder's tree is mirrored below it. In a folder only an earlier output of the same "
      "document is replaced (each output is marked with its source in the extended attribute "
      "user.xyw.source): a file of yours keeps its name and the output takes another, given as "
      "the clash in the manifest"));
  shared(command.add_flag("-r,--recursive", options.recursive,
                          "Convert the documents in the folders' subfolders too"));
  shared(command
             .add_option("--include", options.include,
                         "Only files whose name (or, with a /, whose path below the folder) "
                         "matches this glob, in any capitals: --include '*.XYW'; may be repeated")
             ->allow_extra_args(false));
  shared(command
             .add_option("--exclude", options.exclude,
                         "Leave out files and folders that match this glob; may be repeated")
             ->allow_extra_args(false));
  shared(command.add_flag("--hidden", options.hidden,
                          "Look into hidden files and folders (names beginning with a dot) too"));
  shared(command.add_flag(
      "--all", options.all,
      "Convert files that do not look like documents too (programs, spreadsheets, scripts, "
      "pictures, binary data and, in folders, empty files are skipped otherwise; xyw probe "
      "--help tells the rule)"));
  shared(command.add_flag(
      "-n,--no-clobber", options.noClobber,
      "Leave existing output files alone (a run that stopped can be taken up again)"));
  shared(command.add_option(
      "--manifest", options.manifest,
      "Write one JSON line per input to this file (\"-\": standard output), whole as each input "
      "is done: input, output, status, warnings, bytes, time (a name that is not UTF-8 shown "
      "with \\xNN and its bytes in base64); never an input or an output of the run"));
  shared(command.add_flag(
      "--dry-run", options.dryRun,
      "Say what would be converted to where, and write nothing; what the run would refuse (an "
      "input that is not there, an output it may not write) fails here too"));
  shared(command.add_flag("--salvage", options.salvage,
                          "Write damaged documents as far as they can be read, marked where the "
                          "reading stopped (exit status 3)"));
  shared(command.add_option("-j,--jobs", options.jobs, "Documents converted at the same time")
             ->check(CLI::Range(1u, 256u)));
  shared(command.add_option("--date", options.date,
                            "What date fields show: YYYY-MM-DD, or mtime for each file's own date "
                            "(default: today)"));
  CLI::Option *quiet =
      command.add_flag("-q,--quiet", options.quiet, "Only errors: no warnings, no summary");
  CLI::Option *verbose =
      command.add_flag("-v,--verbose", options.verbose,
                       "A line for every file converted or skipped, and for what a folder holds "
                       "that is no file to read");
  quiet->excludes(verbose);
  shared(quiet);
  shared(verbose);
}

int runConversion(const OutputFormat &format, const ConvertOptions &options) {
  Batch batch(format, options);
  if (const std::string fault = renderOptionsOf(options, batch); !fault.empty())
    return usage(fault);
  if (const std::string fault = commandLineFault(format, options); !fault.empty())
    return usage(fault);
  const CollectedInputs found = collect(options);
  bool toDirectory = false;
  if (const std::string fault = planJobs(batch, found, toDirectory); !fault.empty())
    return usage(fault);
  if (toDirectory)
    if (const std::string fault = makeOutputFolder(options); !fault.empty()) {
      Reporter().error(fault);
      return kExitFailed;
    }
  Manifest manifest;
  if (!options.manifest.empty()) {
    std::string error;
    if (options.dryRun ? !Manifest::check(options.manifest, error)
                       : !manifest.open(options.manifest, error)) {
      Reporter().error(error);
      return kExitFailed;
    }
  }
  const bool toStdout = toStandardOutput(options);
  Reporter reporter(batch.jobs.size(), !options.quiet && !options.dryRun &&
                                           Reporter::barWanted({toStdout      ? std::string("-")
                                                                : toDirectory ? std::string()
                                                                              : options.output,
                                                                options.manifest}));
  batch.reporter = &reporter;
  batch.manifest = &manifest;
  const std::size_t passedFailed = reportPassedOver(found, options, reporter, manifest);

  // The umask is read once, before any thread runs.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  batch.newMode = 0666 & ~mask;

  unsigned threads = static_cast<unsigned>(
      std::max<std::size_t>(1, std::min<std::size_t>(options.jobs, batch.jobs.size())));
  // docx, pdf: each worker takes its share of the files at once, for one
  // LibreOffice run (office_batch.h).
  const std::size_t share = std::min(
      kOfficeRunFiles, std::max<std::size_t>(1, (batch.jobs.size() + threads - 1) / threads));
  OfficeFolder office;
  if (format.needsLibreOffice && !options.dryRun && !batch.jobs.empty()) {
    threads = std::min(threads, static_cast<unsigned>((batch.jobs.size() + share - 1) / share));
    std::string error;
    // Before any thread starts: the folder's guard is forked.
    if (!office.make(threads, error)) {
      reporter.finish();
      reporter.error(error);
      return kExitFailed;
    }
    batch.office = &office;
  }
  convertAll(batch, threads, share);
  reporter.finish();

  std::string manifestError;
  const bool manifestOk = manifest.close(manifestError);
  if (!manifestOk)
    reporter.error(manifestError);
  return summarize(batch, found, passedFailed, manifestOk);
}

} // namespace xyw::cli
