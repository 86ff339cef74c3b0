/*
 * Turns a graphic's name from a document into the bytes and type of a file in the document's
 * directory. The loader from graphicsBeside() reduces the name with graphicFileName(), tries up to
 * three spellings of it, and lets imageType() judge the contents before it fills in the graphic.
 */
#include "graphic_finder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace xyw::revenge {

namespace fs = std::filesystem;

std::string graphicFileName(const std::string &name) {
  // The colon counts as a separator too, so both C:\ART\LOGO.PCX and C:LOGO.PCX give LOGO.PCX.
  const std::size_t cut = name.find_last_of("/\\:");
  std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  // The test for a leading dot also refuses "." and "..", which name directories.
  if (base.empty() || base.size() > 255 || base[0] == '.')
    return {};
  // The unsigned type matters: as signed values, bytes from 0x80 up would be negative and be
  // refused as control bytes.
  for (unsigned char c : base)
    if (c < 0x20 || c == 0x7F)
      return {};
  return base;
}

std::string imageType(const std::string &head) {
  // The length is passed along because the TIFF signatures contain a zero byte, at which a plain C
  // string would end.
  const auto starts = [&](const char *magic, std::size_t n) {
    return head.size() >= n && head.compare(0, n, magic, n) == 0;
  };
  if (starts("\x89PNG\r\n\x1a\n", 8))
    return "image/png";
  if (starts("\xff\xd8\xff", 3))
    return "image/jpeg";
  if (starts("GIF87a", 6) || starts("GIF89a", 6))
    return "image/gif";
  if (starts("BM", 2))
    return "image/bmp";
  if (starts("II*\0", 4) || starts("MM\0*", 4))
    return "image/tiff";
  if (head.size() >= 4 && head[0] == 0x0A && head[2] == 1)
    return "image/x-pcx";
  return {};
}

GraphicLoader graphicsBeside(const std::string &documentPath, bool webTypesOnly) {
  // The loader holds its own copy of the directory, so it can outlive documentPath.
  const fs::path dir = fs::path(documentPath).parent_path();
  return [dir, webTypesOnly](const std::string &name, Graphic &graphic) {
    const std::string base = graphicFileName(name);
    if (base.empty())
      return false;
    std::string lower = base, upper = base;
    for (char &c : lower)
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (char &c : upper)
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const std::string &candidate : {base, lower, upper}) {
      const fs::path path = dir / candidate;
      std::error_code ec;
      // A file of exactly 32 MiB is still taken. A candidate that is missing, too large or cannot
      // be measured gives way to the next spelling.
      if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > (32u << 20) || ec)
        continue;
      std::ifstream in(path, std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string type = imageType(data);
      // The first readable candidate decides: an unwanted type ends the search, and graphic stays
      // untouched.
      if (type.empty() ||
          (webTypesOnly && type != "image/png" && type != "image/jpeg" && type != "image/gif"))
        return false;
      graphic.mimeType = type;
      graphic.data.assign(data.begin(), data.end());
      return true;
    }
    return false;
  };
}

} // namespace xyw::revenge
