// The note marks in a main text and the note section the reader writes
// after it, written out once for the programs that build or recognise
// them.
//
// A note mark: Attribute 0x8010 (note mark on), a Text of the note's number
// in digits, Attribute 0x10. The note section: ParaEnd, ParaEnd, a Text of
// twenty "-" (the rule); then for each note a ParaEnd, the five tokens of
// its note format (ParaIndent, ParaSpacing, LineSpacing, TabStops, Font), a
// Text of its number in digits, a Text ".", a ParaEnd, and the note's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "token_model.h"

namespace xyw::host::notes {

inline constexpr std::uint32_t kMarkOn = 0x8010;
inline constexpr std::uint32_t kMarkOff = 0x10;
inline constexpr std::size_t kRuleLength = 20;
// The tokens of a note's opening after the ParaEnd that begins it: the
// format, the number, the ".", the ParaEnd.
inline constexpr std::size_t kOpeningLength = 8;
inline constexpr std::size_t kFormatTokens = 5;
inline constexpr std::size_t kNumberAt = 5; // in the opening

// The twenty "-" of the rule.
std::string rule();

std::vector<TokenValue> mark(std::uint32_t number);
// ParaEnd, ParaEnd and the rule.
std::vector<TokenValue> sectionStart();
// The ParaEnd that begins a note and its opening; `format` holds the five
// format tokens.
std::vector<TokenValue> noteStart(std::uint32_t number, const std::vector<TokenValue> &format);

// Whether a token is the section's rule.
bool isRule(const Token &token);
// Whether a Text token holds a note number (one to nine digits), and which.
bool isNumber(const Token &token, std::uint32_t *number = nullptr);
// Whether token k (0 to kOpeningLength - 1) after the ParaEnd that begins a
// note fits the opening; for k = 5 it gives the note's number.
bool fitsOpening(std::size_t k, const Token &token, std::uint32_t *number = nullptr);

} // namespace xyw::host::notes
