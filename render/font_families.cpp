/*
 * Picks a generic family by looking for known fragments in the lower-cased font name; no font is
 * opened.
 */
#include "font_families.h"

#include <initializer_list>
#include <string>

namespace xyw::render {

namespace {

bool names(const std::string &lowerName, std::initializer_list<const char *> parts) {
  for (const char *part : parts)
    if (lowerName.find(part) != std::string::npos)
      return true;
  return false;
}

std::string lower(std::string_view name) {
  std::string s(name);
  for (char &c : s)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return s;
}

} // namespace

bool isMonospace(std::string_view name) {
  return names(lower(name), {"courier", "mono", "linedraw"});
}

const char *genericFamily(std::string_view name) {
  // Tested first, since a name such as "DejaVu Sans Mono" holds both "sans" and "mono" and has to
  // keep its equal widths.
  if (isMonospace(name))
    return "monospace";
  if (names(lower(name), {"arial", "helvetica", "sans", "verdana"}))
    return "sans-serif";
  return "serif";
}

} // namespace xyw::render
