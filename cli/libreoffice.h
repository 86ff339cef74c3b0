// LibreOffice's headless converter, run for one document: the program is
// started without a shell (its arguments a vector, the document under a
// name of our own in a private directory), in a profile of its own so that
// conversions can run side by side, and ended if it hangs.
#pragma once

#include <string>

namespace xyw::cli {

// The path of LibreOffice's soffice on PATH, or "".
std::string findSoffice();

// Converts ODT bytes to `format` ("docx" or "pdf"); false with a one-line
// `error` (without the input's name) when LibreOffice is missing or fails.
bool convertWithLibreOffice(const std::string &odt, const std::string &format,
                            std::string &converted, std::string &error);

} // namespace xyw::cli
