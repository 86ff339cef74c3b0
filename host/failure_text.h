// The reader's failure as people read it, worded here once for every
// program of the project: xyw's error lines and the mark where a salvaged
// output stops, the librevenge interface's messages, the Python module's
// ReadError. What went wrong, the command it went wrong in and the file
// offset of the command's opening 0xAE, then the text it happened in:
//
//   unknown unit in PW at byte 18 (main text)
//   the text ends inside a command in BG at byte 180 (header 1)
//   the document could not be read at byte 8192 (main text): Input/output error
//   the reader failed at 95% (main text)      (the reader gave no reason)
//
// How far the reading had come (its percentage) is said only where the
// reader named no place; the byte offset says more.
#pragma once

#include <string>
#include <string_view>

#include "driver.h"

namespace xyw::host {

// "main text", "header 1", "footer 2".
std::string sectionName(const Section &section);

// Why `reading`, a section that did not reach its end, stopped.
// `streamError` is the stream's own account of a read that failed
// ("Input/output error"), when the program has one.
std::string failureText(const StreamReading &reading, std::string_view streamError = {});

} // namespace xyw::host
