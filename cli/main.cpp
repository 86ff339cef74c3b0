// xyw: reads XyWrite 4 documents through the reader library.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include <CLI/CLI.hpp>

#include "commands.h"
#include "convert_batch.h"
#include "exit_status.h"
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
// has them, so that the top help (and the manual page made from it) lists
// them too.
std::string conversionOptions(const CLI::App &text) {
  std::string out = "Options of text, html, odt, epub, docx and pdf:\n";
  for (const CLI::Option *option : text.get_options()) {
    if (option->get_name() == "--help" || option->get_name() == "FILE" ||
        option->get_name() == "--placeholders")
      continue;
    std::string name = option->get_name(false, true);
    if (!option->get_type_name().empty()) // flags have none
      name += " " + option->get_type_name();
    char line[64];
    std::snprintf(line, sizeof line, "  %-24s", name.c_str());
    out += line;
    if (name.size() > 24)
      out += "\n" + std::string(27, ' ');
    else
      out += " ";
    out += option->get_description() + "\n";
  }
  return out;
}

// CLI11's messages begin with a capital; ours do not.
std::string sentence(std::string s) {
  if (s.size() > 1 && std::isupper(static_cast<unsigned char>(s[0])) &&
      std::islower(static_cast<unsigned char>(s[1])))
    s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

} // namespace

int main(int argc, char **argv) {
  xyw::cli::cleanUpOnSignal();
  // Named here, not after argv[0], so that the usage line (and the manual
  // page made from the help) says "xyw" wherever the program lies.
  CLI::App app{kDescription, "xyw"};
  app.set_version_flag("--version", "xyw " XYW_VERSION);
  app.require_subcommand(1);
  // One line per subcommand; each is defined in its own file.
  xyw::cli::addDumpCommand(app);
  xyw::cli::addTextCommand(app);
  xyw::cli::addHtmlCommand(app);
  xyw::cli::addDocumentCommands(app);
  xyw::cli::addProbeCommand(app);
  // Set after the subcommands, which would take it over otherwise.
  const CLI::App *text = app.get_subcommand("text");
  app.footer([text] {
    return conversionOptions(*text) + "\n" + xyw::cli::kOutputsHelp + "\n\n" +
           xyw::cli::kExitStatusHelp + "\n\n" + kExamples;
  });

  // A first word that is no option and no command is named as such;
  // CLI11 would only say that a command is required.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    for (const CLI::App *sub : app.get_subcommands([](CLI::App *) { return true; }))
      known = known || sub->check_name(argv[1]);
    if (!known) {
      std::string names;
      for (const CLI::App *sub : app.get_subcommands([](CLI::App *) { return true; }))
        names += (names.empty() ? "" : ", ") + sub->get_name();
      std::fprintf(stderr, "xyw: %s: no such command (the commands are %s; see xyw --help)\n",
                   argv[1], names.c_str());
      return xyw::cli::kExitUsage;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::RuntimeError &e) {
    // A subcommand that failed has printed its lines and throws its exit
    // status.
    return e.get_exit_code();
  } catch (const CLI::ParseError &e) {
    if (e.get_exit_code() == 0) // --help, --version
      return app.exit(e);
    std::string command = "xyw";
    for (const CLI::App *sub : app.get_subcommands())
      command += " " + sub->get_name();
    std::fprintf(stderr, "xyw: %s (see %s --help)\n", sentence(e.what()).c_str(), command.c_str());
    return xyw::cli::kExitUsage;
  }
  return xyw::cli::kExitOk;
}
