#include "running_pages.h"

namespace xyw::host {

void RunningStreams::set(const token::Reference &ref) {
  std::uint32_t *set = ref.kind == XYW_REFERENCE_HEADER ? headers : footers;
  if (ref.pagesOrFormat == 2) {
    set[0] = set[1] = 0;
    set[2] = ref.stream;
  } else if (ref.pagesOrFormat < 2) {
    set[ref.pagesOrFormat] = ref.stream;
  }
}

std::uint32_t RunningStreams::shown(bool header, bool oddPage) const {
  const std::uint32_t *set = header ? headers : footers;
  const std::uint32_t side = set[oddPage ? 1 : 0];
  return side != 0 ? side : set[2];
}

bool PageBreaks::startsPage(const Token &t) {
  if (t.is<token::Table>()) {
    const auto &table = t.as<token::Table>();
    if (table.form != token::Table::Form::Break)
      inTable_ = table.form == token::Table::Form::Definition && !table.widths.empty();
    return false;
  }
  return t.is<token::PageBreak>() && !inTable_;
}

} // namespace xyw::host
