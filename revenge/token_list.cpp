/*
 * Keeps where tokens start and decodes one from the stored bytes on request, so setBytes must
 * precede any lookup.
 */
#include "token_list.h"

#include "token_decoder.h"

namespace xyw::revenge::detail {

void TokenList::add(std::size_t offset, std::size_t size) {
  starts_.push_back(offset);
  end_ = offset + size;
}

host::Token TokenList::operator[](std::size_t i) const {
  const std::size_t start = starts_[i];
  // Only the last token's end is stored; an earlier one ends where its successor starts.
  const std::size_t stop = i + 1 < starts_.size() ? starts_[i + 1] : end_;
  host::Token token;
  host::DecodeError error;
  if (stop > bytes_.size() || start >= stop ||
      !host::decodeToken(std::string_view(bytes_).substr(0, stop), start, token, error))
    return host::Token{};
  return token;
}

} // namespace xyw::revenge::detail
