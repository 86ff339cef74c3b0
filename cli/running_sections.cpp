/*
 * Follows the main text to learn on which page a header or footer was announced late, and puts
 * that page into its title.
 */
#include "running_sections.h"

namespace xyw::cli {

namespace tk = host::token;

void Announcements::token(const host::Token &t) {
  if (t.is<tk::PageBreak>()) {
    ++page_;
  } else if (t.is<tk::Reference>()) {
    // An announcement on page 1 before any text is not recorded; after text, or from page 2 on, it
    // is. emplace keeps the first page if the same number comes again.
    const auto &ref = t.as<tk::Reference>();
    if (!ref.isStream())
      textSeen_ = true; // a page number or a date shows on the page
    else if (textSeen_ || page_ > 1)
      from_.emplace(ref.stream, page_);
  } else if (t.is<tk::Text>() || t.is<tk::Tab>() || t.is<tk::Graphic>()) {
    textSeen_ = true;
  }
}

std::optional<std::uint32_t> Announcements::fromPage(std::uint32_t stream) const {
  const auto it = from_.find(stream);
  if (it == from_.end())
    return std::nullopt;
  return it->second;
}

std::string runningTitle(const Section &section, std::optional<std::uint32_t> fromPage) {
  std::string title = sectionTitle(section);
  if (fromPage && !title.empty() && title.back() == ')')
    title.insert(title.size() - 1, ", from page " + std::to_string(*fromPage));
  return title;
}

} // namespace xyw::cli
