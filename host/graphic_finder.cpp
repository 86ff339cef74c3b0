/*
 * Goes from the name in a document to image bytes in steps that build on one another:
 * readGraphic() calls findGraphic(), which calls graphicFileName(). An empty string from either of
 * the inner two means there is nothing to read. The caller's GraphicFile is written only after the
 * last check has passed.
 */
#include "graphic_finder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "file_signature.h"

namespace xyw::host {

namespace fs = std::filesystem;

namespace {

std::string lowerAscii(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool regularFile(const fs::path &path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

} // namespace

std::string graphicFileName(const std::string &name) {
  const std::size_t cut = name.find_last_of("/\\:");
  std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  if (base.empty() || base.size() > 255 || base[0] == '.')
    return {};
  // Unsigned, so that bytes from 0x80 up are not negative and taken for control bytes where char
  // is signed.
  for (unsigned char c : base)
    if (c < 0x20 || c == 0x7F)
      return {};
  return base;
}

std::string findGraphic(const std::string &folder, const std::string &name) {
  const std::string base = graphicFileName(name);
  if (base.empty())
    return {};
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  if (regularFile(dir / base))
    return base;
  const std::string wanted = lowerAscii(base);
  std::string found;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    // Directory order is unspecified, so the smallest match is kept: of Logo.pcx and LOGO.PCX, the
    // latter wins. The file system is asked last, only about names that match.
    if ((found.empty() || candidate < found) && lowerAscii(candidate) == wanted &&
        regularFile(it->path()))
      found = candidate;
  }
  return found;
}

bool readGraphic(const std::string &folder, const std::string &name, GraphicFile &file) {
  const std::string found = findGraphic(folder, name);
  if (found.empty())
    return false;
  const fs::path path = (folder.empty() ? fs::path(".") : fs::path(folder)) / found;
  std::error_code ec;
  // Checked before reading, so an oversized file is never loaded into memory.
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kLargestGraphic)
    return false;
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return false;
  const char *type = imageMimeType(data);
  if (type == nullptr)
    return false;
  file.mimeType = type;
  file.data = std::move(data);
  return true;
}

} // namespace xyw::host
