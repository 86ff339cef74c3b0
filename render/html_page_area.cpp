/*
 * Measures the room that a page leaves for text and swaps in the default page when there is too
 * little.
 */
#include "html_page_area.h"

#include <algorithm>
#include <cstdio>

namespace xyw::render {

namespace {

std::string inches(double twips) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", twips / 1440.0);
  std::string s = buf;
  while (s.back() == '0')
    s.pop_back();
  if (s.back() == '.')
    s.pop_back();
  return s + " in";
}

} // namespace

double textWidth(const host::token::PageLayout &L) {
  // Computed in double so that extreme sizes cannot overflow an int; a negative margin counts as
  // zero and does not widen the text.
  return static_cast<double>(L.width) - std::max(0, L.left) - std::max(0, L.right);
}

host::token::PageLayout usablePage(const host::token::PageLayout &L, std::string *warning) {
  constexpr double kLeast = 720; // half an inch
  const double height = static_cast<double>(L.length) - std::max(0, L.top) - std::max(0, L.bottom);
  // Both directions must pass: a width of 2000 with side margins of 700 leaves 600, so the whole
  // layout is replaced, margins included.
  if (textWidth(L) >= kLeast && height >= kLeast)
    return L;
  if (warning != nullptr)
    *warning = "the page (" + inches(L.width) + " by " + inches(L.length) + ", margins " +
               inches(L.left) + " left, " + inches(L.right) + " right, " + inches(L.top) +
               " top, " + inches(L.bottom) +
               " bottom) leaves no room for text; the default page is used";
  return host::token::kDefaultPage;
}

} // namespace xyw::render
