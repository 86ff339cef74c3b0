// xyw text, html, odt, epub, docx, pdf: one command per output format,
// made from the format's row (render/output_format.h) with the options
// every conversion shares and those the row asks for.
#include <memory>

#include "commands.h"
#include "convert_batch.h"
#include "exit_status.h"
#include "formats.h"
#include "libreoffice.h"
#include "reporter.h"

namespace xyw::cli {

void addConversionCommands(CLI::App &app) {
  for (const render::OutputFormat &format : render::outputFormats()) {
    auto options = std::make_shared<ConvertOptions>();
    CLI::App *command = app.add_subcommand(format.name, format.description);
    addConvertOptions(*command, *options);
    if (format.fieldPlaceholders)
      command->add_flag("--placeholders", options->placeholders,
                        "Show fields as [page] and [date] instead of their values (a page number "
                        "is always # in plain text)");
    if (format.needsLibreOffice)
      command
          ->add_option("--timeout", options->timeout,
                       "Seconds LibreOffice may work on one document before it is taken to hang "
                       "and is ended (that document fails; the others are converted)")
          ->capture_default_str()
          ->check(CLI::Range(1u, 86400u));
    command->callback([options, &format] {
      // (A package on a terminal is refused by runConversion, as for every
      // binary format.)
      if (format.needsLibreOffice && findSoffice().empty()) {
        Reporter().error(std::string(format.name) +
                         " needs LibreOffice, and its program soffice is not on PATH (Debian: "
                         "apt-get install libreoffice-writer-nogui)");
        throw CLI::RuntimeError(kExitFailed);
      }
      const int status = runConversion(format, *options);
      if (status != kExitOk)
        throw CLI::RuntimeError(status);
    });
  }
}

} // namespace xyw::cli
