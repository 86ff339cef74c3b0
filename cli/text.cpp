// xyw text: documents as UTF-8 plain text.
#include <memory>

#include "commands.h"
#include "convert_batch.h"

namespace xyw::cli {

// Binds the shared conversion options and adds the one flag set here. The callback holds its own
// reference to them, since parsing fills them in after this function has returned, and a nonzero
// status leaves as an exception carrying the exit code.
void addTextCommand(CLI::App &app) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App *text = app.add_subcommand(
      "text", "Convert documents to UTF-8 plain text: paragraphs end with a newline, page breaks "
              "are form feeds, headers and footers stand before and after the body under a "
              "\"--- header 1 (all pages) ---\" line, notes follow the text");
  addConvertOptions(*text, *options);
  text->add_flag("--placeholders", options->placeholders,
                 "Show fields as [page] and [date] instead of their values (a page number is "
                 "always # in plain text)");
  text->callback([options] {
    const int status = runConversion(OutputFormat::Text, *options);
    if (status != 0)
      throw CLI::RuntimeError(status);
  });
}

} // namespace xyw::cli
