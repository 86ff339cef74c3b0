// A text's tokens as the reader wrote them, each decoded when it is looked
// at. The interface holds a document whole before it drives the interface
// (headers and footers go into the page spans before the body, each note
// into its mark); held decoded, a token took a hundred bytes and more, ten
// times what the reader writes for it.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "token_model.h"

namespace xyw::revenge::detail {

class TokenList {
public:
  // A token of the text, where the reading found it (its offset from the
  // text's start and its size); they come in order.
  void add(std::size_t offset, std::size_t size);
  // The text's bytes, once it has been read: those of every token added.
  void setBytes(std::string bytes) { bytes_ = std::move(bytes); }

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  // The i-th token, decoded (a Text token of no bytes when the bytes do not
  // hold it, which a reading that handed it on never leaves).
  host::Token operator[](std::size_t i) const;

  class Iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = host::Token;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = host::Token;
    Iterator(const TokenList &list, std::size_t at) : list_(&list), at_(at) {}
    host::Token operator*() const { return (*list_)[at_]; }
    Iterator &operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator &other) const { return at_ == other.at_; }

  private:
    const TokenList *list_;
    std::size_t at_;
  };
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, size()); }

private:
  std::string bytes_;
  std::vector<std::size_t> starts_;
  std::size_t end_ = 0; // one past the last token added
};

} // namespace xyw::revenge::detail
