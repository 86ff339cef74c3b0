// Names from outside (file and folder names, paths, the words of a
// command line) as the tool shows them: in its lines for people, in the
// manifest and in probe's output. Valid UTF-8 stays as it is; every byte
// that is no part of a valid character, and every control character (C0,
// DEL, C1), is written as \xNN, so that a name can neither move the cursor
// nor end a line, and two names that differ never show alike. JSON carries
// the exact bytes beside a name that had to be escaped (`nameBytes`), as a
// name can hold "\x41" itself.
#pragma once

#include <string>
#include <string_view>

namespace xyw::cli {

// "caf\xe9.xyw" for the Latin-1 name "café.xyw".
std::string shownName(std::string_view name);

// The name's bytes in base64 when shownName changes it; empty otherwise.
std::string nameBytes(std::string_view name);

} // namespace xyw::cli
