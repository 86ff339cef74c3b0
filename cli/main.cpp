// xyw: reads XyWrite 4 documents through the reader library.
#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "convert_batch.h"
#include "exit_status.h"
#include "reporter.h"
#include "signal_cleanup.h"

namespace {

const char kDescription[] =
    "xyw: read XyWrite 4 documents, convert them to text or web pages one at a time or a whole "
    "archive at once, and tell documents from other files";

const char kExamples[] = R"(Examples:
  xyw text letter.xyw                    the letter as plain text on standard output
  xyw html -r OLD -o NEW --manifest m.jsonl
                                         every document under OLD as a web page under NEW,
                                         the folders mirrored, one JSON line per file in m.jsonl
  xyw text --salvage -o rescued/ damaged/*.xyw
                                         what can be read of damaged documents
  xyw probe *                            which of these files are documents

Each command has its own help: xyw text --help.)";

// The options that every conversion command shares, as the text command
// lists them, so that the top help (and the manual page made from it)
// lists them too.
std::string conversionOptions(const CLI::App &text) {
  const std::vector<const CLI::Option *> shared = text.get_options(
      [](const CLI::Option *option) { return option->get_group() == xyw::cli::kSharedOptions; });
  // The group as the commands' own help lays it out, but for the blank
  // line it begins with.
  return CLI::Formatter().make_group(xyw::cli::kSharedOptions, false, shared).substr(1);
}

// CLI11's messages begin with a capital; ours do not.
std::string sentence(std::string s) {
  if (s.size() > 1 && std::isupper(static_cast<unsigned char>(s[0])) &&
      (std::islower(static_cast<unsigned char>(s[1])) || s[1] == ' '))
    s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

// A usage error as we word it: words a command does not take are named
// ("unknown option --bogus", "unexpected argument b"), the rest as CLI11
// has it.
std::string wording(const CLI::ExtrasError &e) {
  const std::string message = e.what();
  const std::size_t colon = message.find(": ");
  if (colon == std::string::npos)
    return sentence(message);
  std::vector<std::string> options, others;
  // CLI11 lists them last first.
  std::istringstream words(message.substr(colon + 2));
  for (std::string w; words >> w;)
    (w.size() > 1 && w[0] == '-' ? options : others).push_back(w);
  std::reverse(options.begin(), options.end());
  std::reverse(others.begin(), others.end());
  const auto named = [](const std::vector<std::string> &list, const char *one, const char *many) {
    std::string s = list.size() == 1 ? one : many;
    for (std::size_t i = 0; i < list.size(); ++i)
      s += (i == 0 ? " " : ", ") + list[i];
    return s;
  };
  std::string out;
  if (!options.empty())
    out = named(options, "unknown option", "unknown options");
  if (!others.empty())
    out += (out.empty() ? "" : "; ") + named(others, "unexpected argument", "unexpected arguments");
  return out.empty() ? sentence(message) : out;
}

// "xyw: <line> (see xyw text --help)", and the status of a usage error.
int usageError(const CLI::App &app, const std::string &line) {
  std::string command = "xyw";
  for (const CLI::App *sub : app.get_subcommands())
    command += " " + sub->get_name();
  xyw::cli::Reporter().error(line + " (see " + command + " --help)");
  return xyw::cli::kExitUsage;
}

} // namespace

int main(int argc, char **argv) {
  xyw::host::cleanUpOnSignal();
  // Named here, not after argv[0], so that the usage line (and the manual
  // page made from the help) says "xyw" wherever the program lies.
  CLI::App app{kDescription, "xyw"};
  app.set_version_flag("--version", "xyw " XYW_VERSION);
  app.require_subcommand(1);
  // One line per subcommand; each is defined in its own file.
  xyw::cli::addDumpCommand(app);
  xyw::cli::addConversionCommands(app);
  xyw::cli::addProbeCommand(app);
  // Set after the subcommands, which would take it over otherwise.
  const CLI::App *text = app.get_subcommand("text");
  app.footer([text] {
    return conversionOptions(*text) + "\n" + xyw::cli::kOutputsHelp + "\n\n" +
           xyw::cli::kExitStatusHelp + "\n\n" + kExamples;
  });

  // An option before the command that xyw does not have, and a first word
  // that is no command, are named as such; CLI11 would only say that a
  // command is required, or hand the option to the command.
  std::string names;
  for (const CLI::App *sub : app.get_subcommands([](CLI::App *) { return true; }))
    names += (names.empty() ? "" : ", ") + sub->get_name();
  xyw::cli::Reporter report;
  if (argc < 2) {
    report.error("a command is required (the commands are " + names + "; see xyw --help)");
    return xyw::cli::kExitUsage;
  }
  int first = 1;
  for (; first < argc && argv[first][0] == '-' && argv[first][1] != '\0'; ++first) {
    const std::string_view option = argv[first];
    if (option != "-h" && option != "--help" && option != "--version") {
      report.error("unknown option " + std::string(option) + " (see xyw --help)");
      return xyw::cli::kExitUsage;
    }
  }
  if (first < argc) {
    bool known = false;
    for (const CLI::App *sub : app.get_subcommands([](CLI::App *) { return true; }))
      known = known || sub->check_name(argv[first]);
    if (!known) {
      report.error(std::string(argv[first]) + ": no such command (the commands are " + names +
                   "; see xyw --help)");
      return xyw::cli::kExitUsage;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError &e) {
    // A subcommand that failed has printed its lines and throws its exit
    // status.
    return e.get_exit_code();
  } catch (const CLI::ExtrasError &e) {
    return usageError(app, wording(e));
  } catch (const CLI::ParseError &e) {
    if (e.get_exit_code() == 0) // --help, --version
      return app.exit(e);
    return usageError(app, sentence(e.what()));
  }
  return xyw::cli::kExitOk;
}
