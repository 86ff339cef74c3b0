// The decoder, the encoder, the one-line rendering and the JSON form of the
// tokens: four visitors over the layouts of token_layout.h.
#include "token_decoder.h"

// GCC 12 at -O2 and above reports "literal" + std::string&& as an
// overlapping memcpy (a known false positive of -Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <algorithm>
#include <cstdio>
#include <utility>

#include "host_kit.h"
#include "token_layout.h"

namespace xyw::host {

namespace {

using layout::Show;
using layout::Shown;

std::string numberText(std::int64_t v) { return std::to_string(v); }

// `digits` is a minimum width: 0x10 with four digits gives "0x0010", while 0x12345 keeps all five.
// Eight digits, the prefix and the ending zero fit the buffer.
std::string hexWord(std::uint32_t v, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, v);
  return buffer;
}

// #RRGGBB from the 0x00BBGGRR layout.
std::string rgbText(std::uint32_t v) {
  // Red is the low byte, so 0x000000FF gives "#FF0000". A nonzero top byte is not part of the
  // colour and is appended, as in "#FF0000(high byte 0x02)" for 0x020000FF.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF,
                (v >> 16) & 0xFF);
  std::string s = buffer;
  if ((v >> 24) != 0)
    s += "(high byte " + hexWord(v >> 24, 2) + ")";
  return s;
}

// The variant alternative of each code byte, or -1.
constexpr std::array<int, 256> kKindOfCode = [] {
  // The index in kKinds doubles as the variant index, so kKinds must list the kinds in the order
  // of TokenValue's alternatives. Codes not listed there stay -1, which decodeTokens reports as
  // unknown.
  std::array<int, 256> kinds{};
  kinds.fill(-1);
  for (std::size_t i = 0; i < std::size(layout::kKinds); ++i)
    kinds[layout::kKinds[i].code] = static_cast<int>(i);
  return kinds;
}();

template <typename T> constexpr std::size_t widthOf() {
  static_assert(sizeof(T) == 1 || sizeof(T) == 4, "fields are u8, u32 or i32");
  return sizeof(T);
}

// The four-iterator form of std::equal also compares lengths, so runs of different length are
// unequal and neither is read past its end.
template <typename List, typename Hidden> bool sameRun(const List &values, const Hidden &hidden) {
  return std::equal(std::begin(values), std::end(values), std::begin(hidden), std::end(hidden));
}

// ---- decoding

// Reads one token's fields from the bytes after its code. Every read past
// the end sets `cut`; a fault ends the walk (every later read does
// nothing), and decodeTokens reports the first one.
class Reader {
public:
  Reader(std::string_view bytes, std::size_t at, const char *name)
      : bytes_(bytes), at_(at), name_(name) {}

  std::size_t at() const { return at_; }
  bool cut() const { return cut_; }
  bool failed() const { return failed_; }
  const DecodeError &error() const { return error_; }

  // A read that was cut yields 0, so the name check runs only if nothing has stopped; otherwise
  // that 0 could be reported as an unknown value. The hidden values matter only to the showing
  // visitors.
  template <typename T, typename... Hidden> void field(T &value, const Shown &shown, Hidden...) {
    const std::size_t fieldAt = at_;
    value = static_cast<T>(take(widthOf<T>()));
    if (!stopped() && shown.strict && layout::nameOf(shown.names, value) == nullptr)
      fail(fieldAt, std::string(name_) + " of unknown " + shown.key + " " +
                        numberText(static_cast<std::uint32_t>(value)));
  }

  void bytes(std::string &value, const Shown &) {
    const std::size_t countAt = at_;
    const std::uint32_t n = take(4);
    if (stopped())
      return;
    // need() has already set `cut` here, and fail() adds a more exact message. With a count of 10
    // and 3 bytes left, it says the token of 10 bytes was cut short after 3.
    if (!need(n)) {
      fail(bytes_.size(), std::string(name_) + " token of " + numberText(n) +
                              " bytes cut short after " +
                              numberText(static_cast<std::int64_t>(bytes_.size() - countAt - 4)));
      return;
    }
    value.assign(bytes_.substr(at_, n));
    at_ += n;
  }

  // The length comes from the layout, not from the data. A shortage only sets `cut`, so decodeKind
  // supplies the general message.
  void fixed(std::string &value, std::size_t n, const Shown &, char) {
    if (stopped() || !need(n))
      return;
    value.assign(bytes_.substr(at_, n));
    at_ += n;
  }

  void terminated(std::string &value, const Shown &shown) {
    if (stopped())
      return;
    // The search runs to the end of the whole data, since the token's own end is not yet known.
    // The zero is consumed but not stored; a zero at once gives an empty string.
    const std::size_t zero = bytes_.find('\0', at_);
    if (zero == std::string_view::npos) {
      fail(bytes_.size(),
           std::string(name_) + " " + shown.key + " without its terminating zero byte");
      return;
    }
    value.assign(bytes_.substr(at_, zero - at_));
    at_ = zero + 1;
  }

  // A sentinel is returned as it is, before the limit is tested, so it may lie above `most`. The
  // first parameter is the count the other visitors use; here the data supplies it.
  template <typename... Sentinels>
  std::uint32_t count(std::uint32_t, std::uint32_t most, const Shown &, Sentinels... sentinels) {
    const std::size_t countAt = at_;
    const std::uint32_t n = take(4);
    if (stopped() || ((n == sentinels) || ...))
      return n;
    if (n > most) {
      fail(countAt, std::string(name_) + " count " + numberText(n) + " above " + numberText(most));
      return 0;
    }
    return n;
  }

  template <typename List, typename Element>
  void items(List &list, std::uint32_t n, const Shown &, Element element) {
    list.clear();
    // The loop ends at the first cut or fault, so a huge count costs no more than the data allows.
    // A half-read last item does no harm, because decodeKind then drops the whole token.
    for (std::uint32_t i = 0; i < n && !stopped(); ++i) {
      typename List::value_type item{};
      element(*this, item);
      list.push_back(item);
    }
  }

  // The unary plus turns the element's reference type into a plain value type and promotes small
  // integers to int. Each element therefore takes four bytes in the data, whatever its stored
  // type; Writer::array uses the same expression and must stay in step.
  template <typename Array, typename Hidden>
  void array(Array &values, const Shown &, const Hidden &) {
    for (auto &value : values)
      value =
          static_cast<std::remove_reference_t<decltype(value)>>(take(widthOf<decltype(+value)>()));
  }

  // A derived member has no bytes of its own: the walk computes it from what was read, and only
  // the decoder stores it. The other visitors ignore the call.
  template <typename T, typename Value> void derive(T &member, Value value) { member = value; }

  // Shown-only values take no bytes, so decoding must not move on here.
  template <typename T, typename... Hidden> void show(const T &, const Shown &, Hidden...) {}

private:
  bool stopped() const { return cut_ || failed_; }
  bool need(std::size_t n) {
    // The position is compared first so that the subtraction cannot wrap, and a large `n` is
    // compared with the remaining size rather than added to the position.
    if (at_ > bytes_.size() || bytes_.size() - at_ < n) {
      cut_ = true;
      return false;
    }
    return true;
  }
  // Reads little-endian: the bytes 10 80 00 00 give 0x8010. The cast to uint8_t comes before the
  // widening so that bytes from 0x80 up are not sign-extended. After a stop or a shortage it
  // returns 0 and does not move.
  std::uint32_t take(std::size_t width) {
    if (stopped() || !need(width))
      return 0;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
      v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[at_ + i])) << (8 * i);
    at_ += width;
    return v;
  }
  // Callers check stopped() before they get here, which keeps the first fault from being
  // overwritten. The token's own offset is filled in later by decodeKind.
  void fail(std::size_t at, std::string message) {
    failed_ = true;
    error_.offset = at;
    error_.message = std::move(message);
  }

  std::string_view bytes_;
  std::size_t at_;
  const char *name_;
  bool cut_ = false;
  bool failed_ = false;
  DecodeError error_;
};

// Decodes the token of variant alternative `Kind` at `start` (its code
// byte) into `value`; false with `error` set on a fault.
template <std::size_t Kind>
bool decodeKind(std::string_view bytes, std::size_t start, TokenValue &value, std::size_t &end,
                DecodeError &error) {
  // Decoding goes into a local token, so `value` and `end` change only when the whole token was
  // read.
  std::variant_alternative_t<Kind, TokenValue> token{};
  const char *name = layout::kKinds[Kind].name;
  Reader reader(bytes, start + 1, name);
  layout::walk(reader, token);
  // A fault is tested before a cut because bytes() can set both, and its message says more than
  // the general one.
  if (reader.failed()) {
    error = reader.error();
  } else if (reader.cut()) {
    error.offset = bytes.size();
    error.message = std::string(name) + " token cut short at the end of the data";
  } else {
    value = std::move(token);
    end = reader.at();
    return true;
  }
  error.tokenOffset = start;
  return false;
}

using KindDecoder = bool (*)(std::string_view, std::size_t, TokenValue &, std::size_t &,
                             DecodeError &);

// Makes one function pointer per variant alternative, in index order, so a kind known only at run
// time can pick the decodeKind made for its type.
template <std::size_t... Kinds>
constexpr std::array<KindDecoder, sizeof...(Kinds)> kindDecoders(std::index_sequence<Kinds...>) {
  return {&decodeKind<Kinds>...};
}

constexpr auto kDecoders =
    kindDecoders(std::make_index_sequence<std::variant_size_v<TokenValue>>{});

// ---- encoding

class Writer {
public:
  // Appends to the caller's string, which must outlive the writer. encodeToken has already put the
  // code byte there.
  explicit Writer(std::string &out) : out_(out) {}

  // Hidden values and unknown names are written like others: hiding affects only what is shown,
  // never the encoded bytes.
  template <typename T, typename... Hidden> void field(const T &value, const Shown &, Hidden...) {
    put(static_cast<std::uint32_t>(value), widthOf<T>());
  }
  void bytes(const std::string &value, const Shown &) {
    put(static_cast<std::uint32_t>(value.size()), 4);
    out_ += value;
  }
  // The bytes go out without a count, so the string must already have the layout's length for the
  // following fields to land where Reader expects them.
  void fixed(const std::string &value, std::size_t, const Shown &, char) { out_ += value; }
  void terminated(const std::string &value, const Shown &) {
    out_ += value;
    out_ += '\0';
  }
  // Sentinels are written like ordinary counts. The count is returned because the walk takes its
  // next steps from it, as it does with Reader.
  template <typename... Sentinels>
  std::uint32_t count(std::uint32_t n, std::uint32_t, const Shown &, Sentinels...) {
    put(n, 4);
    return n;
  }
  // Goes by the list itself, while the count was written by a separate call; the two must agree
  // for the token to decode again.
  template <typename List, typename Element>
  void items(const List &list, std::uint32_t, const Shown &, Element element) {
    for (const auto &item : list)
      element(*this, item);
  }
  template <typename Array, typename Hidden>
  void array(const Array &values, const Shown &, const Hidden &) {
    for (const auto &value : values)
      put(static_cast<std::uint32_t>(value), widthOf<decltype(+value)>());
  }
  template <typename T, typename Value> void derive(const T &, Value) {}
  template <typename T, typename... Hidden> void show(const T &, const Shown &, Hidden...) {}

private:
  // Low byte first, the mirror of Reader::take.
  void put(std::uint32_t v, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
      out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::string &out_;
};

// ---- showing: the rendering and the JSON form

// A value as a person sees it, in the rendering (text) and in JSON.
struct Shows {
  const FontTable *fonts = nullptr;

  // An empty result covers three cases alike: no font table, the index 0xFFFFFFFF, and a table
  // that gives an empty name.
  std::string fontName(std::uint32_t index) const {
    if (fonts == nullptr || index == 0xFFFFFFFFu)
      return {};
    return fonts->nameOfIndex(index);
  }

  // The 64-bit parameter keeps signed and unsigned fields apart: an i32 of -1 prints as "-1", a
  // u32 of 0xFFFFFFFF as "4294967295". Names, hex and colours use the low 32 bits.
  std::string text(std::int64_t v, const Shown &shown) const {
    const auto u = static_cast<std::uint32_t>(v);
    switch (shown.show) {
    case Show::Named:
    case Show::NamedOrHex: {
      const char *name = layout::nameOf(shown.names, u);
      if (name != nullptr)
        return name;
      // For an unknown value of 7, Named gives "?7" and NamedOrHex gives "0x0007".
      return shown.show == Show::Named ? "?" + numberText(u) : hexWord(u, 4);
    }
    case Show::Hex:
      return hexWord(u, 2);
    case Show::Rgb:
      return rgbText(u);
    case Show::FontIndex: {
      if (u == 0xFFFFFFFFu)
        return "none";
      std::string s = numberText(u);
      const std::string name = fontName(u);
      if (!name.empty())
        s += " \"" + escapeBytes(name) + "\"";
      return s;
    }
    case Show::OnOff:
      return v != 0 ? "on" : "off";
    // The label alone tells that a flag is set; Renderer::number leaves out flags that are zero.
    case Show::Flag:
    case Show::FontName:
      return {};
    case Show::Number:
    case Show::Quoted:
      break;
    }
    return numberText(v);
  }

  // Hex and font indexes stay plain numbers in JSON, while names and colours use the same strings
  // as the rendering.
  nlohmann::ordered_json json(std::int64_t v, const Shown &shown) const {
    switch (shown.show) {
    case Show::Named:
    case Show::NamedOrHex:
    case Show::Rgb:
      return text(v, shown);
    case Show::OnOff:
    case Show::Flag:
      return v != 0;
    case Show::FontName:
      // Escaping leaves only printable ASCII, so font names that are not valid UTF-8 cannot make
      // the JSON library fail when it writes the string.
      return escapeBytes(fontName(static_cast<std::uint32_t>(v)));
    case Show::Number:
    case Show::Hex:
    case Show::FontIndex:
    case Show::Quoted:
      break;
    }
    return v;
  }
};

// Collects a token's entries, then gives them in order of rank.
template <typename Entry> class Entries {
public:
  void add(std::uint8_t rank, Entry entry) { entries_.push_back({rank, std::move(entry)}); }
  // The stable sort keeps entries of equal rank in the order the walk gave them. `fn` receives the
  // entries themselves and may move out of them, as JsonWriter does, so results should be taken
  // once.
  template <typename Fn> void inOrder(Fn fn) {
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &entry : entries_)
      fn(entry.second);
  }

private:
  std::vector<std::pair<std::uint8_t, Entry>> entries_;
};

// The one-line rendering: each shown field's label, value and suffix.
class Renderer {
public:
  explicit Renderer(const Shows &shows) : shows_(shows) {}

  std::string result() {
    std::string s;
    entries_.inOrder([&](const std::string &e) { s += e; });
    return s;
  }

  // With no hidden values the fold is false and the field is shown; with a hidden value of 0, a
  // field of 0 leaves no trace in the line.
  template <typename T, typename... Hidden>
  void field(const T &value, const Shown &shown, Hidden... hidden) {
    if (((value == hidden) || ...))
      return;
    number(static_cast<std::int64_t>(value), shown);
  }
  void bytes(const std::string &value, const Shown &shown) { quoted(value, shown); }
  // A string made up only of the filler, or an empty one, is left out.
  void fixed(const std::string &value, std::size_t, const Shown &shown, char filler) {
    if (value.find_first_not_of(filler) != std::string::npos)
      quoted(value, shown);
  }
  void terminated(const std::string &value, const Shown &shown) { quoted(value, shown); }
  // The count is returned even when it is not shown, since the walk still needs it.
  template <typename... Sentinels>
  std::uint32_t count(std::uint32_t n, std::uint32_t, const Shown &shown, Sentinels... sentinels) {
    if (!((n == sentinels) || ...))
      number(n, shown);
    return n;
  }
  template <typename List, typename Element>
  void items(const List &list, std::uint32_t, const Shown &shown, Element element) {
    // A null label keeps a list out of the rendering, though JsonWriter may still give it under a
    // key.
    if (shown.label == nullptr)
      return;
    std::string s = shown.label;
    bool first = true;
    for (const auto &item : list) {
      // Each item gets its own renderer, so ranks order the fields within that item only. The
      // joined items then form a single entry with the list's rank.
      Renderer one(shows_);
      element(one, item);
      if (!first)
        s += shown.separator;
      first = false;
      s += one.result();
    }
    entries_.add(shown.rank, s + shown.suffix);
  }
  // The array is left out only if the whole run equals the hidden one; one differing element shows
  // all of them.
  template <typename Array, typename Hidden>
  void array(const Array &values, const Shown &shown, const Hidden &hidden) {
    if (shown.label == nullptr || sameRun(values, hidden))
      return;
    std::string s = shown.label;
    bool first = true;
    for (const auto &value : values) {
      if (!first)
        s += shown.separator;
      first = false;
      s += numberText(value);
    }
    entries_.add(shown.rank, s + shown.suffix);
  }
  template <typename T, typename Value> void derive(const T &, Value) {}
  template <typename T, typename... Hidden>
  void show(const T &value, const Shown &shown, Hidden... hidden) {
    field(value, shown, hidden...);
  }

private:
  // All numeric entries pass through here, so this is where unlabelled fields and cleared flags
  // drop out.
  void number(std::int64_t v, const Shown &shown) {
    if (shown.label == nullptr || (shown.show == Show::Flag && v == 0))
      return;
    entries_.add(shown.rank, shown.label + shows_.text(v, shown) + shown.suffix);
  }
  void quoted(const std::string &value, const Shown &shown) {
    if (shown.label != nullptr)
      entries_.add(shown.rank, shown.label + escapeBytes(value) + shown.suffix);
  }

  const Shows &shows_;
  Entries<std::string> entries_;
};

// The JSON form: each shown field under its key.
class JsonWriter {
public:
  explicit JsonWriter(const Shows &shows) : shows_(shows) {}

  // Entries without a key are dropped at the top level. The order of insertion matters, because
  // ordered_json keeps it in the output.
  void into(nlohmann::ordered_json &j) {
    entries_.inOrder([&](Keyed &e) {
      if (e.key != nullptr)
        j[e.key] = std::move(e.value);
    });
  }
  // An element of a list: an object of its keyed fields, or the one value
  // of a field without a key.
  nlohmann::ordered_json element() {
    // An item that shows nothing gives null. A value without a key replaces the whole of `j`, so
    // an item's layout should give either keyed fields or a single keyless one.
    nlohmann::ordered_json j;
    entries_.inOrder([&](Keyed &e) {
      if (e.key == nullptr)
        j = std::move(e.value);
      else
        j[e.key] = std::move(e.value);
    });
    return j;
  }

  template <typename T, typename... Hidden>
  void field(const T &value, const Shown &shown, Hidden... hidden) {
    if (((value == hidden) || ...))
      return;
    // A font name that cannot be found leaves its key out instead of giving an empty string.
    if (shown.show == Show::FontName && shows_.fontName(static_cast<std::uint32_t>(value)).empty())
      return;
    add(shown, shows_.json(static_cast<std::int64_t>(value), shown));
  }
  void bytes(const std::string &value, const Shown &shown) { add(shown, escapeBytes(value)); }
  void fixed(const std::string &value, std::size_t, const Shown &shown, char filler) {
    if (value.find_first_not_of(filler) != std::string::npos)
      add(shown, escapeBytes(value));
  }
  void terminated(const std::string &value, const Shown &shown) { add(shown, escapeBytes(value)); }
  template <typename... Sentinels>
  std::uint32_t count(std::uint32_t n, std::uint32_t, const Shown &shown, Sentinels... sentinels) {
    if (!((n == sentinels) || ...))
      add(shown, n);
    return n;
  }
  // An empty list still gives an empty array under its key, so a consumer can tell it from a
  // missing one.
  template <typename List, typename Element>
  void items(const List &list, std::uint32_t, const Shown &shown, Element element) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto &item : list) {
      JsonWriter one(shows_);
      element(one, item);
      array.push_back(one.element());
    }
    add(shown, std::move(array));
  }
  template <typename Array, typename Hidden>
  void array(const Array &values, const Shown &shown, const Hidden &hidden) {
    if (sameRun(values, hidden))
      return;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto &value : values)
      array.push_back(value);
    add(shown, std::move(array));
  }
  template <typename T, typename Value> void derive(const T &, Value) {}
  template <typename T, typename... Hidden>
  void show(const T &value, const Shown &shown, Hidden... hidden) {
    field(value, shown, hidden...);
  }

private:
  struct Keyed {
    const char *key;
    nlohmann::ordered_json value;
  };
  // Keyless entries are kept here, because only into() and element() know whether a missing key
  // means dropping the entry or using its bare value.
  void add(const Shown &shown, nlohmann::ordered_json value) {
    entries_.add(shown.rank, Keyed{shown.key, std::move(value)});
  }

  const Shows &shows_;
  Entries<Keyed> entries_;
};

} // namespace

std::uint8_t Token::code() const { return layout::kKinds[value.index()].code; }

std::string tokenName(const TokenValue &value) { return layout::kKinds[value.index()].name; }

// Quotes and backslashes get a backslash, and bytes outside printable ASCII become \xNN: a quote
// followed by a line feed gives \"\x0A. It works byte by byte, so a UTF-8 character of two bytes
// becomes two escapes.
std::string escapeBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += ch;
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

bool decodeToken(std::string_view bytes, std::size_t at, Token &token, DecodeError &error) {
  const auto code = static_cast<std::uint8_t>(bytes[at]);
  const int kind = kKindOfCode[code];
  if (kind < 0) {
    error = DecodeError{at, at, "unknown token code " + numberText(code)};
    return false;
  }
  token.offset = at;
  std::size_t end = at;
  if (!kDecoders[static_cast<std::size_t>(kind)](bytes, at, token.value, end, error))
    return false;
  token.size = end - at;
  return true;
}

Decoded decodeTokens(std::string_view bytes) {
  Decoded result;
  std::size_t at = 0;
  while (at < bytes.size()) {
    Token token;
    if (!decodeToken(bytes, at, token, result.error)) {
      result.ok = false;
      return result;
    }
    at += token.size;
    result.tokens.push_back(std::move(token));
  }
  return result;
}

std::string encodeToken(const TokenValue &value) {
  // The code byte must be in the string before the walk, which writes only the fields after it.
  std::string s(1, static_cast<char>(layout::kKinds[value.index()].code));
  Writer writer(s);
  std::visit([&](const auto &t) { layout::walk(writer, t); }, value);
  return s;
}

std::string encodeTokens(const std::vector<TokenValue> &values) {
  std::string s;
  for (const TokenValue &value : values)
    s += encodeToken(value);
  return s;
}

// Merges only neighbouring Text tokens: "ab", "c", ParaEnd, "d" gives "abc", ParaEnd, "d". A Text
// before `from` is not joined to, and a `from` at or past the end gives an empty list. Offsets and
// sizes are dropped, as a joined text no longer matches one token in the data.
std::vector<TokenValue> joinTexts(const std::vector<Token> &tokens, std::size_t from) {
  std::vector<TokenValue> out;
  for (std::size_t i = from; i < tokens.size(); ++i) {
    const Token &t = tokens[i];
    if (t.is<token::Text>() && !out.empty() && std::holds_alternative<token::Text>(out.back()))
      std::get<token::Text>(out.back()).bytes += t.as<token::Text>().bytes;
    else
      out.push_back(t.value);
  }
  return out;
}

std::string renderToken(const TokenValue &value, const FontTable *fonts) {
  // The renderer keeps a reference to `shows`, so it needs to be a named object that outlives the
  // walk. A null `fonts` is allowed and leaves font names out.
  const Shows shows{fonts};
  Renderer renderer(shows);
  std::visit([&](const auto &t) { layout::walk(renderer, t); }, value);
  return tokenName(value) + renderer.result();
}

std::string renderToken(const Token &token, const FontTable *fonts) {
  return renderToken(token.value, fonts);
}

nlohmann::ordered_json tokenJson(const Token &token, const FontTable *fonts) {
  nlohmann::ordered_json j;
  // Offset and type go in before the walk's entries so that they come first in the ordered object.
  j["offset"] = token.offset;
  j["type"] = tokenName(token.value);
  const Shows shows{fonts};
  JsonWriter writer(shows);
  std::visit([&](const auto &t) { layout::walk(writer, t); }, token.value);
  writer.into(j);
  return j;
}

// Gives one line per token, then an error line if decoding stopped, so damaged data still shows
// all that came before the fault.
std::string describeTokens(std::string_view bytes, const FontTable *fonts) {
  const Decoded decoded = decodeTokens(bytes);
  std::string s;
  for (const Token &t : decoded.tokens)
    s += "@" + numberText(static_cast<std::int64_t>(t.offset)) + " " + renderToken(t, fonts) + "\n";
  if (!decoded.ok)
    s += "error at byte " + numberText(static_cast<std::int64_t>(decoded.error.offset)) + ": " +
         decoded.error.message + "\n";
  return s;
}

} // namespace xyw::host
