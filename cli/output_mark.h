// How the tool knows its own outputs again, without a file of its own in
// the user's folders: every file it writes carries the extended attribute
// user.xyw.source, set on the temporary before it takes the output's name,
// naming the document it was made from. That is the document's full path
// with its links resolved; an output of standard input, a pipe or a
// device carries "-" or "stream:" and the path it was read by, which no
// later run can take for the same input (what comes down a stream another
// time is another document).
//
// A file is an output of a document only when it carries that document's
// mark. Where the file system keeps no extended attributes (FAT, some
// network shares) nothing carries one: every file there counts as the
// user's.
#pragma once

#include <string>

namespace xyw::cli {

inline constexpr char kMarkAttribute[] = "user.xyw.source";

// The mark of the outputs of the input at `path` (standard input when
// `standardInput`).
std::string sourceMark(const std::string &path, bool standardInput);

// Sets the mark on an open file: 0, or the errno of the refusal (ENOTSUP:
// the file system keeps no extended attributes).
int setMark(int fd, const std::string &mark);

// Whether the file at `path` (its links followed) carries a mark: it is
// an output of the tool.
bool carriesMark(const std::string &path);

// Whether the file at `path` (its links followed) is a regular file that
// carries `mark` and `mark` names a file: it is an earlier output of that
// same document.
bool isOutputOf(const std::string &path, const std::string &mark);

// Whether the file system of the file at `path` keeps marks (it does
// when it cannot be asked).
bool keepsMarks(const std::string &path);

// Whether an errno from setMark says the file system keeps no marks at
// all, rather than refusing this one.
bool marksUnsupported(int err);

} // namespace xyw::cli
