// xyw: reads XyWrite 4 documents through the reader library.
#include <CLI/CLI.hpp>

#include "commands.h"

int main(int argc, char **argv) {
  CLI::App app{"xyw: read XyWrite 4 documents through the xywreader library"};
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
