/*
 * Builds the token runs for note marks and the note section, and tests single tokens against that
 * same layout. Output opens with sectionStart once and then noteStart for each note. A scan can
 * find the rule with isRule, then step through an opening with fitsOpening, which leaves the
 * number to isNumber.
 */
#include "note_layout.h"

namespace xyw::host::notes {

std::string rule() { return std::string(kRuleLength, '-'); }

std::vector<TokenValue> mark(std::uint32_t number) {
  return {token::Attribute{kMarkOn}, token::Text{std::to_string(number)},
          token::Attribute{kMarkOff}};
}

std::vector<TokenValue> sectionStart() {
  return {token::ParaEnd{}, token::ParaEnd{}, token::Text{rule()}};
}

std::vector<TokenValue> noteStart(std::uint32_t number, const std::vector<TokenValue> &format) {
  std::vector<TokenValue> tokens{token::ParaEnd{}};
  tokens.insert(tokens.end(), format.begin(), format.end());
  tokens.push_back(token::Text{std::to_string(number)});
  tokens.push_back(token::Text{"."});
  tokens.push_back(token::ParaEnd{});
  return tokens;
}

bool isRule(const Token &token) {
  return token.is<token::Text>() && token.as<token::Text>().bytes == rule();
}

bool isNumber(const Token &token, std::uint32_t *number) {
  if (!token.is<token::Text>())
    return false;
  const std::string &s = token.as<token::Text>().bytes;
  // Nine digits reach at most 999999999, so the sum below cannot overflow 32 bits. Leading zeros
  // pass: "007" gives 7.
  if (s.empty() || s.size() > 9)
    return false;
  std::uint32_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (number != nullptr)
    *number = value;
  return true;
}

// Positions 0 to 4 test only the token's type, not its values; `number` is written only at
// position 5.
bool fitsOpening(std::size_t k, const Token &token, std::uint32_t *number) {
  switch (k) {
  case 0:
    return token.is<token::ParaIndent>();
  case 1:
    return token.is<token::ParaSpacing>();
  case 2:
    return token.is<token::LineSpacing>();
  case 3:
    return token.is<token::TabStops>();
  case 4:
    return token.is<token::Font>();
  case 5:
    return isNumber(token, number);
  case 6:
    return token.is<token::Text>() && token.as<token::Text>().bytes == ".";
  case 7:
    return token.is<token::ParaEnd>();
  default:
    return false;
  }
}

} // namespace xyw::host::notes
