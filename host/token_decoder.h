// Decoding the reader's output: a byte stream of tokens becomes a list of
// typed tokens, each with a readable one-line rendering and a JSON form.
// A malformed stream is rejected with the offset of the byte at fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "token_model.h"

namespace xyw::host {

class FontTable;

struct DecodeError {
  std::size_t offset = 0;      // the byte at fault (the end of the data when cut short)
  std::size_t tokenOffset = 0; // the code byte of the token it belongs to
  std::string message;
};

struct Decoded {
  std::vector<Token> tokens; // every token before the fault, when there is one
  bool ok = true;
  DecodeError error;
};

Decoded decodeTokens(std::string_view bytes);

// The one token that starts at `at` (< bytes.size()), as decodeTokens gives
// it; false, with the error, when it does not decode.
bool decodeToken(std::string_view bytes, std::size_t at, Token &token, DecodeError &error);

// The bytes of one token, in the reader's layout (for building expected
// streams and for round trips).
std::string encodeToken(const TokenValue &value);

// The bytes of a list of tokens.
std::string encodeTokens(const std::vector<TokenValue> &values);

// The tokens from `from` on, each run of adjacent Text tokens joined into
// one: where a run is cut (a window's end, a call's end) is not part of
// what it says. A Text token of no bytes stays when nothing joins it.
std::vector<TokenValue> joinTexts(const std::vector<Token> &tokens, std::size_t from = 0);

// Name of a token kind: "Text", "ParaIndent", ...
std::string tokenName(const TokenValue &value);

// Bytes as printable ASCII, with \\, \" and \xNN for everything else.
std::string escapeBytes(std::string_view bytes);

// One line, numbers decoded, e.g. `Font 0 "Courier New" 10pt`. The font
// table, when given, names Font tokens.
std::string renderToken(const Token &token, const FontTable *fonts = nullptr);
std::string renderToken(const TokenValue &value, const FontTable *fonts = nullptr);

// {"offset": n, "type": "Font", ...}; text is given escaped as above.
nlohmann::ordered_json tokenJson(const Token &token, const FontTable *fonts = nullptr);

// "Text(6) ParaEnd ..." style summary of a whole byte stream, one token a
// line, or the decoding error at the end; handy in test failure messages.
std::string describeTokens(std::string_view bytes, const FontTable *fonts = nullptr);

} // namespace xyw::host
