// Headers and footers as the main text announces them, and the pages they
// are on (running_pages.h): one announced on page 3 shows from page 3 on,
// and never on the pages before.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver.h"
#include "running_pages.h"
#include "token_model.h"

namespace xyw::render {

class Announcements {
public:
  // Follows the main text's tokens as they come.
  void token(const host::Token &t);
  // The page from which the header or footer of this number applies, when
  // it was announced after the text had begun; nothing when it stands for
  // the whole document.
  std::optional<std::uint32_t> fromPage(std::uint32_t stream) const;

  // The pages of the main text so far.
  std::uint32_t pages() const { return page_; }
  // The stream number of the header (or footer) page `page` shows; 0 for
  // none.
  std::uint32_t headerOf(std::uint32_t page) const { return of(page, true); }
  std::uint32_t footerOf(std::uint32_t page) const { return of(page, false); }

private:
  std::uint32_t of(std::uint32_t page, bool header) const;

  std::uint32_t page_ = 1;
  bool textSeen_ = false;
  host::PageBreaks breaks_;
  std::map<std::uint32_t, std::uint32_t> from_;
  host::RunningStreams current_;
  // From which page on a set stood at the pages' ends, where it changed
  // (the last page has current_).
  std::vector<std::pair<std::uint32_t, host::RunningStreams>> changes_;
};

// "header 1 (all pages)", or "header 2 (all pages, from page 3)".
std::string runningTitle(const host::Section &section, std::optional<std::uint32_t> fromPage);

} // namespace xyw::render
