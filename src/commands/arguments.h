// Argument text: gathered from the input window into cmdArgs, possibly over
// several windows.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "commands/command_table.h"
#include "core/context.h"
#include "core/window.h"

namespace xyw {

enum class Collect : std::uint8_t { Failed, Pending, Done };

// Starts an item's argument text (the general form; an "=" where the text
// begins is passed over by the caller).
inline void beginArguments(ReaderContext &ctx) {
  CommandGroup &c = ctx.text->cmd;
  c.fieldCount = 0;
  c.afterCopiedByte = 0;
  c.tabCommaPending = 0;
}
// Continues the general form until the text ends or the window runs out.
Collect collectArguments(ReaderContext &ctx);

// Bytes that end or may end the general form's text, or need a look.
inline constexpr auto kArgumentStops = [] {
  struct Table {
    bool stop[256];
  } table{};
  table.stop[kEndOfFile] = true;
  table.stop[kCommandOpen] = true;
  table.stop[kCommandClose] = true;
  table.stop[static_cast<unsigned char>(';')] = true;
  table.stop[static_cast<unsigned char>(',')] = true;
  return table;
}();

// The first byte from p on that is one of kArgumentStops, or end.
inline const std::uint8_t *argumentStop(const std::uint8_t *p, const std::uint8_t *end) {
#if defined(__SSE2__)
  // 0xAE and 0xAF are the bytes that are 0xAF with their lowest bit set.
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(kEndOfFile)),
                                  _mm_cmpeq_epi8(v, _mm_set1_epi8(';'))),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')),
                                  _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(1)),
                                                 _mm_set1_epi8(static_cast<char>(0xAF)))));
    const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
    if (mask != 0)
      return p + std::countr_zero(mask);
    p += 16;
  }
#endif
  while (p < end && !kArgumentStops.stop[*p])
    ++p;
  return p;
}

// Where the general form's argument text stands: the commas that ended
// fields so far, and whether the byte at hand follows a byte of the text.
struct ArgumentScan {
  std::uint32_t fieldCount = 0;
  bool afterCopiedByte = false;
};

enum class ArgumentsEnd : std::uint8_t {
  Here,             // the text ends at the byte reached (a ";" there goes with it)
  WindowEnd,        // every byte up to the window's end is the text's
  CommaAtWindowEnd, // so is every byte before the last, a TS comma the next byte decides
};

// The rule of where the general form's text (of the row's kind) ends, the
// one account for the stepwise reader and the whole-item path: moves `at`
// over the bytes up to `end` that belong to the text, from where `scan`
// stands. A comma ends a field; past the row's fields, at 0x1A, 0xAE,
// 0xAF or ";", the text ends; a TS comma before a capital letter ends it
// too (the comma belongs to the next item); FM's text is one byte.
inline ArgumentsEnd scanArguments(const CommandRow &row, ArgumentScan &scan,
                                  const std::uint8_t *&at, const std::uint8_t *end) {
  const bool isTS = row.form == ArgumentForm::TabStops;
  const bool isFM = row.form == ArgumentForm::OneByte;
  const std::uint32_t maxFields = row.maxFields;
  std::uint32_t fieldCount = scan.fieldCount;
  bool afterCopiedByte = scan.afterCopiedByte;
  const std::uint8_t *p = at;
  ArgumentsEnd how = ArgumentsEnd::Here;
  for (;;) {
    if (p == end) {
      how = ArgumentsEnd::WindowEnd;
      break;
    }
    const std::uint8_t b = *p;
    if (afterCopiedByte) {
      // Each byte after a byte of the text is looked at before it is taken.
      afterCopiedByte = false;
      if (b == ',') {
        ++fieldCount;
        if (fieldCount < maxFields && isTS) {
          if (end - p == 1) {
            how = ArgumentsEnd::CommaAtWindowEnd;
            break;
          }
          if (isCapital(p[1]))
            break;
        }
      }
      if (isFM)
        fieldCount = maxFields;
    }
    if (fieldCount >= maxFields)
      break;
    if (b == kEndOfFile || b == kCommandOpen || b == kCommandClose || b == ';')
      break;
    // The byte, and the run after it of bytes that need no look.
    ++p;
    if (!isFM && b != ',')
      p = argumentStop(p, end);
    afterCopiedByte = true;
  }
  scan.fieldCount = fieldCount;
  scan.afterCopiedByte = afterCopiedByte;
  at = p;
  return how;
}

// The end of the general form's text that begins at p, when the bytes up
// to end hold all of it and the byte after it: the text is [p, result),
// and a ";" at result goes with it. Null when end comes first, or the text
// meets the end-of-file byte.
inline const std::uint8_t *wholeArgumentsEnd(const CommandRow &row, const std::uint8_t *p,
                                             const std::uint8_t *end) {
  ArgumentScan scan;
  if (scanArguments(row, scan, p, end) != ArgumentsEnd::Here || *p == kEndOfFile)
    return nullptr;
  return p;
}

// Starts and continues FN text, which runs to the 0xAF that balances the
// command's opening 0xAE.
void beginFootnoteText(ReaderContext &ctx);
Collect collectFootnoteText(ReaderContext &ctx);

// Appends bytes to cmdArgs, keeping it zero-terminated; false when the
// host has no memory.
bool appendArguments(ReaderContext &ctx, const std::uint8_t *bytes, std::uint32_t count);

} // namespace xyw
