// xyw: reads XyWrite 4 documents through the reader library.
#include <CLI/CLI.hpp>

#include "commands.h"

int main(int argc, char **argv) {
  // Named here, not after argv[0], so that the usage line (and the manual
  // page made from it) says "xyw" wherever the program lies.
  CLI::App app{"xyw: read XyWrite 4 documents through the xywreader library", "xyw"};
  app.set_version_flag("--version", "xyw " XYW_VERSION);
  app.require_subcommand(1);
  // One line per subcommand; each is defined in its own file.
  xyw::cli::addDumpCommand(app);
  xyw::cli::addTextCommand(app);
  xyw::cli::addHtmlCommand(app);
  xyw::cli::addDocumentCommands(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    // A subcommand that failed has printed its one line and throws
    // CLI::RuntimeError with the exit status, which prints nothing more.
    return app.exit(e);
  }
  return 0;
}
