// Paths that name one of the tool's own file descriptors: /dev/stdin,
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N and the like,
// reached directly or through links. Opened anew, such a path opens the
// file behind the descriptor afresh (from its start, without the shell's
// O_APPEND), and replaced it would replace that file; so the tool reads
// and writes the descriptor itself instead.
#pragma once

#include <string>

namespace xyw::cli {

// The descriptor a path names, or -1 when it names none.
int namedDescriptor(const std::string &path);

} // namespace xyw::cli
