// Headers and footers as the main text announces them: a header announced
// after the text has begun applies from the page it was announced on, and
// its title says so ("header 2 (all pages, from page 3)").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "document.h"
#include "token_decoder.h"

namespace xyw::cli {

class Announcements {
public:
  // Follows the main text's tokens as they come.
  void token(const host::Token &t);
  // The page from which the header or footer of this number applies, when
  // it was announced after the text had begun; nothing when it stands for
  // the whole document.
  std::optional<std::uint32_t> fromPage(std::uint32_t stream) const;

private:
  std::uint32_t page_ = 1;
  bool textSeen_ = false;
  std::map<std::uint32_t, std::uint32_t> from_;
};

// "header 1 (all pages)", or "header 2 (all pages, from page 3)".
std::string runningTitle(const Section &section, std::optional<std::uint32_t> fromPage);

} // namespace xyw::cli
