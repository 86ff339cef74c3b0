// xyw html: each document as one standalone HTML5 page.
#include <memory>

#include "commands.h"
#include "convert_batch.h"

namespace xyw::cli {

void addHtmlCommand(CLI::App &app) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App *html = app.add_subcommand(
      "html", "Convert documents to standalone HTML5 pages (page size and margins, paragraph "
              "layout, fonts and colours, columns and tables, headers and footers, linked "
              "footnotes; graphics as references to their files, which are never read)");
  addConvertOptions(*html, *options);
  html->callback([options] {
    const int status = runConversion(OutputFormat::Html, *options);
    if (status != 0)
      throw CLI::RuntimeError(status);
  });
}

} // namespace xyw::cli
