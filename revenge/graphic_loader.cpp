/*
 * Wraps host::readGraphic() as a loader bound to the document's folder, adding the web type filter
 * and the copy into the caller's Graphic.
 */
#include "graphic_loader.h"

#include <filesystem>
#include <string_view>

#include "graphic_finder.h"

namespace xyw::revenge {

GraphicLoader graphicsBeside(const std::string &documentPath, bool webTypesOnly) {
  const std::string folder = std::filesystem::path(documentPath).parent_path().string();
  return [folder, webTypesOnly](const std::string &name, Graphic &graphic) {
    host::GraphicFile file;
    if (!host::readGraphic(folder, name, file))
      return false;
    const std::string_view type = file.mimeType;
    // The filter comes before the assignments, so a refused file leaves graphic as it was.
    if (webTypesOnly && type != "image/png" && type != "image/jpeg" && type != "image/gif")
      return false;
    graphic.mimeType = file.mimeType;
    graphic.data.assign(file.data.begin(), file.data.end());
    return true;
  };
}

} // namespace xyw::revenge
