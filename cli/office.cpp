// xyw odt, epub, docx, pdf: documents for word processors and readers.
#include <cstdio>
#include <memory>

#include "commands.h"
#include "convert_batch.h"
#include "libreoffice.h"

namespace xyw::cli {

namespace {

// Defines one subcommand; its callback runs later, while main parses the command line. `name` is
// captured as a bare pointer, so it must outlive the parse, as the string literals passed below
// do.
void addDocumentCommand(CLI::App &app, const char *name, OutputFormat format, bool needsOffice,
                        const char *description) {
  // Shared with the callback, because the parser fills these fields after this function has
  // returned.
  auto options = std::make_shared<ConvertOptions>();
  CLI::App *command = app.add_subcommand(name, description);
  addConvertOptions(*command, *options);
  if (needsOffice)
    command
        ->add_option("--timeout", options->timeout,
                     "Seconds LibreOffice may work on one document before it is taken to hang "
                     "and is ended (that document fails; the others are converted)")
        ->capture_default_str()
        ->check(CLI::Range(1u, 86400u));
  // soffice is looked for only when the command runs, so its help can be read without LibreOffice
  // installed.
  command->callback([options, format, needsOffice, name] {
    // (A package on a terminal is refused by runConversion, as for every
    // binary format.)
    if (needsOffice && findSoffice().empty()) {
      std::fprintf(stderr,
                   "xyw: %s needs LibreOffice, and its program soffice is not on PATH (Debian: "
                   "apt-get install libreoffice-writer-nogui)\n",
                   name);
      // main catches this and returns the 1 as the exit status, printing nothing more, so the
      // message has to be out before the throw.
      throw CLI::RuntimeError(1);
    }
    // A nonzero status leaves through the parser as an exception; a plain return lets main end
    // with kExitOk.
    const int status = runConversion(format, *options);
    if (status != 0)
      throw CLI::RuntimeError(status);
  });
}

} // namespace

// Without XYW_HAVE_PACKAGES none of the four commands exists, and main's check of the first word
// answers "no such command" to them. The flag before each description decides whether the command
// gets --timeout and needs soffice: false for odt and epub, true for docx and pdf.
void addDocumentCommands(CLI::App &app) {
#if defined(XYW_HAVE_PACKAGES)
  addDocumentCommand(
      app, "odt", OutputFormat::Odt, false,
      "Convert documents to OpenDocument text (.odt) for LibreOffice and other word processors: "
      "page size and margins, headers and footers, paragraph layout and tab stops, fonts, "
      "colours, tables, columns, footnotes, page numbers and dates as fields, graphics found "
      "beside the document");
  addDocumentCommand(app, "epub", OutputFormat::Epub, false,
                     "Convert documents to EPUB 3 books, with linked footnotes");
  addDocumentCommand(app, "docx", OutputFormat::Docx, true,
                     "Convert documents to Word (.docx) through LibreOffice (soffice), from the "
                     "ODT that xyw odt writes");
  addDocumentCommand(app, "pdf", OutputFormat::Pdf, true,
                     "Convert documents to PDF through LibreOffice (soffice), from the ODT that "
                     "xyw odt writes");
#else
  (void)app;
#endif
}

} // namespace xyw::cli
