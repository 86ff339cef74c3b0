// Documents for word processors: ODT and EPUB written through the
// librevenge interface, DOCX and PDF converted from the ODT by LibreOffice.
// Plugged into the batch machinery of text and html (convert_batch.h): the
// same inputs, output rules and options. A docx or pdf conversion reads
// its document into ODT and leaves LibreOffice's step to the batch, which
// hands the ODT of many documents to one run (office_batch.h) and gives
// each conversion its result back.
#pragma once

#include <memory>
#include <string>

#include "convert_batch.h"
#include "convert_render.h"

namespace xyw::cli {

// Docx and Pdf: the conversions end in LibreOffice.
bool needsLibreOffice(OutputFormat format);

// A docx or pdf conversion after its read: the ODT it holds, given up;
// then the file of LibreOffice's result, which its writeTo() writes.
std::string takeOdt(Conversion &conversion);
void setOfficeResult(Conversion &conversion, const std::string &path);

// A conversion to one of those formats. `fixedDate`: date fields fixed on
// options.date (the --date given); otherwise they show the day the
// document is opened.
std::unique_ptr<Conversion> makeDocumentConversion(OutputFormat format,
                                                   const RenderOptions &options, bool fixedDate);

} // namespace xyw::cli
