/*
 * Logs note marks and page boundaries while the main text is being written, then weaves them in as
 * that text is copied out. MarkLog appends records to a spool and copyWithLinks reads them back in
 * the same order, copying the stretch of text before each one. Offsets must therefore never go
 * backwards, and the set of note numbers must be complete before the copy starts.
 */
#include "html_note_links.h"

#include <cstring>
#include <iterator>

namespace xyw::render {

namespace {

// A record: offset (8 bytes), number (4), first of its number (1; 2 for a
// page boundary, whose number is the page's), label length (1), the label.
constexpr std::size_t kRecordHead = 14;
constexpr char kPageRecord = 2;

} // namespace

bool NumberSet::contains(std::uint32_t n) const {
  auto it = runs_.upper_bound(n);
  if (it == runs_.begin())
    return false;
  // Runs never overlap, so only the last one starting at or before n can hold it.
  --it;
  return n <= it->second;
}

bool NumberSet::insert(std::uint32_t n) {
  if (contains(n))
    return false;
  auto next = runs_.upper_bound(n);
  // Runs that touch are merged, which keeps the map small: with 1-3 and 5-7 stored, inserting 4
  // leaves the single run 1-7.
  const bool joinsNext = next != runs_.end() && next->first == n + 1;
  if (next != runs_.begin()) {
    auto prev = std::prev(next);
    if (prev->second + 1 == n) {
      prev->second = joinsNext ? next->second : n;
      if (joinsNext)
        runs_.erase(next);
      return true;
    }
  }
  std::uint32_t last = n;
  if (joinsNext) {
    last = next->second;
    // A map key cannot be changed, so the run is taken out and put back under its new first
    // number.
    runs_.erase(next);
  }
  runs_.emplace(n, last);
  return true;
}

bool MarkLog::add(std::uint64_t offset, std::uint32_t number, const std::string &label) {
  char head[kRecordHead];
  std::memcpy(head, &offset, 8);
  std::memcpy(head + 8, &number, 4);
  // insert is true only for a number's first mark, which makes this flag and also keeps seen() up
  // to date.
  head[12] = seen_.insert(number) ? 1 : 0;
  // The length has one byte, so a label must stay within 255 bytes.
  head[13] = static_cast<char>(label.size());
  return records_.write(head, sizeof head) && records_.write(label);
}

bool MarkLog::addPage(std::uint64_t offset, std::uint32_t page) {
  char head[kRecordHead];
  std::memcpy(head, &offset, 8);
  std::memcpy(head + 8, &page, 4);
  head[12] = kPageRecord;
  head[13] = 0;
  return records_.write(head, sizeof head);
}

bool MarkLog::copyWithLinks(Spool &output, const NumberSet &notes, const Sink &sink,
                            const PageWriter &page) {
  std::uint64_t at = 0;
  std::string pending;
  const bool ok = records_.copyAll([&](const char *data, std::size_t size) {
    pending.append(data, size);
    std::size_t used = 0;
    while (pending.size() - used >= kRecordHead) {
      const char *r = pending.data() + used;
      const std::size_t labelSize = static_cast<unsigned char>(r[13]);
      // A chunk may end inside a record; the rest stays in pending until the next chunk completes
      // it.
      if (pending.size() - used < kRecordHead + labelSize)
        break;
      std::uint64_t offset = 0;
      std::uint32_t number = 0;
      std::memcpy(&offset, r, 8);
      std::memcpy(&number, r + 8, 4);
      if (r[12] == kPageRecord) {
        if (!output.copy(at, offset, sink) || (page && !page(number, sink)))
          return false;
        at = offset;
        used += kRecordHead;
        continue;
      }
      const std::string label(r + kRecordHead, labelSize);
      std::string link = label;
      if (notes.contains(number)) {
        const std::string n = std::to_string(number);
        // Only the first mark gets the id, so ids stay unique when a note is referred to several
        // times.
        link = std::string("<a") + (r[12] != 0 ? " id=\"ref-" + n + "\"" : std::string()) +
               " href=\"#note-" + n + "\">" + label + "</a>";
      }
      if (!output.copy(at, offset, sink) || !sink(link.data(), link.size()))
        return false;
      at = offset;
      used += kRecordHead + labelSize;
    }
    pending.erase(0, used);
    return true;
  });
  // The text after the last record is still to be copied; with no records, that is the whole
  // output.
  return ok && output.copy(at, output.size(), sink);
}

} // namespace xyw::render
