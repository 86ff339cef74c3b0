// Documents for word processors and readers: ODT and EPUB written through
// the librevenge interface (packages.h), and the ODT that LibreOffice turns
// into DOCX and PDF. A docx or pdf conversion reads its document into ODT
// and leaves LibreOffice's step to the tool, which hands the ODT of many
// documents to one run and gives each conversion its result back. What
// differs between the formats (how dates and graphics are shown) is the
// format's row (output_format.h).
#pragma once

#include <memory>
#include <string>

#include "output_format.h"
#include "renderer.h"

namespace xyw::render {

// Conversions to ODT (for odt, docx and pdf) and to EPUB.
std::unique_ptr<Conversion> makeOdtConversion(const OutputFormat &format,
                                              const RenderOptions &options);
std::unique_ptr<Conversion> makeEpubConversion(const OutputFormat &format,
                                               const RenderOptions &options);

} // namespace xyw::render
