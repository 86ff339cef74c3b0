// The property lists of the formats met last, each built once: most
// paragraphs and spans of a document repeat one of a few formats, and
// building a paragraph's list (its tab stops among it) anew for each was
// most of what a paragraph cost on this side of the interface.
#pragma once

#include <cstddef>
#include <vector>

#include <librevenge/librevenge.h>

namespace xyw::revenge::detail {

template <typename Key> class PropertyCache {
public:
  PropertyCache() { entries_.reserve(kSize); }

  // The list of `key`: the one built before when the key is among the last
  // kSize different ones, else build() (which replaces the oldest). The
  // reference holds until the next call.
  template <typename Build>
  const librevenge::RVNGPropertyList &get(const Key &key, const Build &build) {
    for (const Entry &e : entries_)
      if (e.key == key)
        return e.list;
    if (entries_.size() < kSize) {
      entries_.push_back(Entry{key, build()});
      return entries_.back().list;
    }
    Entry &oldest = entries_[next_];
    next_ = (next_ + 1) % kSize;
    oldest.key = key;
    oldest.list = build();
    return oldest.list;
  }

private:
  static constexpr std::size_t kSize = 16;
  struct Entry {
    Key key;
    librevenge::RVNGPropertyList list;
  };
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

} // namespace xyw::revenge::detail
