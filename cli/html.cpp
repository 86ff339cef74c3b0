// xyw html: each document as one standalone HTML5 page.
#include <memory>

#include "commands.h"
#include "convert_batch.h"

namespace xyw::cli {

void addHtmlCommand(CLI::App &app) {
  // The parser fills these options after this function has returned; the callback's copy of the
  // pointer keeps them alive until then.
  auto options = std::make_shared<ConvertOptions>();
  CLI::App *html = app.add_subcommand(
      "html", "Convert documents to standalone HTML5 pages: page size and margins, paragraph "
              "layout, tab stops, fonts and colours, tables and columns, headers and footers, "
              "linked footnotes; graphics shown from their files beside the page (which are "
              "never read), or as labelled boxes");
  addConvertOptions(*html, *options);
  html->callback([options] {
    const int status = runConversion(OutputFormat::Html, *options);
    // Throwing carries the status out through CLI11 to whoever handles its errors; a status of 0
    // simply returns.
    if (status != 0)
      throw CLI::RuntimeError(status);
  });
}

} // namespace xyw::cli
