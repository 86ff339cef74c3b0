// The files that a document's graphics name, found in one folder: the
// document's, for an output that takes a graphic in, or the page's, for a
// page that shows it from beside itself. XyWrite wrote a DOS path (a
// drive, backslashes) in capitals or in small letters: only its last part
// is looked for, under that name or one that differs from it only in
// capitals. Nothing else a name could point at (another folder, a scheme,
// a dot file) is ever looked at.
#pragma once

#include <cstdint>
#include <string>

namespace xyw::host {

// The last part of a graphic's name as the document writes it; empty when
// that part could name anything but a file in the folder (nothing, a dot
// file, control bytes, more than 255 bytes).
std::string graphicFileName(const std::string &name);

// The name in `folder` (empty: the current folder) of the regular file a
// graphic's name names: its last part as written, else the first name
// there, in byte order, that differs from it only in the capitals of
// ASCII letters; empty when there is none.
std::string findGraphic(const std::string &folder, const std::string &name);

// The most bytes of a graphic that is taken in.
inline constexpr std::uint64_t kLargestGraphic = std::uint64_t{32} << 20;

// A graphic's file as an output takes it in.
struct GraphicFile {
  std::string mimeType; // from the file's first bytes (file_signature.h)
  std::string data;
};

// Reads the file of the graphic `name` names in `folder`: false when there
// is none, or it is larger than kLargestGraphic, cannot be read, or holds
// no image of a known kind.
bool readGraphic(const std::string &folder, const std::string &name, GraphicFile &file);

} // namespace xyw::host
