/*
 * Follows the main text token by token to work out which header or footer stream a page shows.
 * token() counts pages and, as a page ends, records the announced set if it changed; of() looks
 * finished pages up in that record and takes the running set for the page still open.
 * runningTitle() adds a starting page to a section's title.
 */
#include "running_sections.h"

#include <algorithm>

namespace xyw::render {

namespace tk = host::token;

void Announcements::token(const host::Token &t) {
  if (breaks_.startsPage(t)) {
    const host::RunningStreams none;
    // Pages without a change add no entry, and entries are added in page order, which the binary
    // search in of() relies on.
    if (!(current_ == (changes_.empty() ? none : changes_.back().second)))
      changes_.emplace_back(page_, current_);
    ++page_;
  } else if (t.is<tk::Reference>()) {
    const auto &ref = t.as<tk::Reference>();
    if (!ref.isStream()) {
      textSeen_ = true; // a page number or a date shows on the page
      return;
    }
    // An announcement before any text on page 1 gets no entry, so it counts for the whole
    // document. emplace keeps the first page when a stream is announced again.
    if (textSeen_ || page_ > 1)
      from_.emplace(ref.stream, page_);
    current_.set(ref);
  } else if (t.is<tk::Text>() || t.is<tk::Tab>() || t.is<tk::Graphic>()) {
    textSeen_ = true;
  }
}

std::uint32_t Announcements::of(std::uint32_t page, bool header) const {
  const host::RunningStreams *set = &current_;
  if (page < page_) {
    // The last change at or before the page.
    const auto it = std::upper_bound(
        changes_.begin(), changes_.end(), page,
        [](std::uint32_t p, const std::pair<std::uint32_t, host::RunningStreams> &c) {
          return p < c.first;
        });
    // With a first change at page 3, a lookup for page 2 lands here.
    if (it == changes_.begin())
      return 0;
    set = &std::prev(it)->second;
  }
  return set->shown(header, page % 2 == 1);
}

std::optional<std::uint32_t> Announcements::fromPage(std::uint32_t stream) const {
  const auto it = from_.find(stream);
  if (it == from_.end())
    return std::nullopt;
  return it->second;
}

std::string runningTitle(const host::Section &section, std::optional<std::uint32_t> fromPage) {
  std::string title = host::sectionTitle(section);
  if (fromPage && !title.empty() && title.back() == ')')
    title.insert(title.size() - 1, ", from page " + std::to_string(*fromPage));
  return title;
}

} // namespace xyw::render
