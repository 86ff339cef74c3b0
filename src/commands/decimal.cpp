#include "commands/decimal.h"

#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>

// The number is w × 10^q with w the first 19 significant digits. Three ways
// to its double, the first that applies:
//  1. w × 10^q is an integer up to 2^53: converted as it is. Where double
//     division rounds once, w up to 2^53 and q from -22 to -1: w / 10^-q;
//     elsewhere, a short decimal with an exact binary value is one integer
//     times a power of two.
//  2. The product of w with a 128-bit approximation of 5^q gives the 53
//     leading bits, the rounding bit and enough of the rest to round, unless
//     the rest lies too close to a rounding boundary to tell (or the result
//     is subnormal). With more than 19 digits, w and w + 1 must round alike.
//  3. Otherwise the digits are shifted by powers of two as an exact decimal
//     (up to 800 digits and whether any nonzero digit was dropped), which
//     decides every case.
//
// Why not fast_float (Debian's libfast-float-dev 3.9), tried behind this
// same function: on x87 (the i686 DLL, the -m32 build) its fast path
// multiplies an integer below 2^53 by an exact power of ten in double
// arithmetic, which extended precision rounds twice: 3936687907322547e9
// and about one in 5300 of such products come out a unit off (the tests
// hold three of them). It also made the stripped DLL 133,646 bytes
// instead of 124,430, the same 35 imports.

namespace xyw {

namespace {

using U64 = std::uint64_t;

constexpr U64 kMantissaMask = (U64(1) << 52) - 1;
constexpr U64 kHiddenBit = U64(1) << 52;
constexpr U64 kInfinityBits = U64(0x7FF) << 52;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---- The powers of five ---------------------------------------------------

// w < 10^19, so q above 308 is beyond the largest double and q below -342
// is under half the least subnormal (10^19 × 10^-343 < 2^-1075).
constexpr int kMinPower = -342;
constexpr int kMaxPower = 308;
constexpr int kPowerCount = kMaxPower - kMinPower + 1;
// 5^q for q in [0, 55] is below 2^128, so its table entry is exact.
constexpr int kLastExactPower = 55;
// For q in [-31, -1], w × 10^q either lies on a rounding boundary or is
// farther from it than the product's error (see nearest()).
constexpr int kFirstDyadicPower = -31;

// floor(log2(5^q)) for q in the table's range (the table's check holds it
// to that).
constexpr int floorLog2Pow5(int q) { return (q * 152170) >> 16; }

// 5^q = (hi × 2^64 + lo + e) × 2^(floorLog2Pow5(q) - 127) with 0 <= e < 1:
// the 128 leading bits of 5^q, truncated, with the top bit set.
struct Power5 {
  U64 hi;
  U64 lo;
};

struct Power5Table {
  Power5 entry[kPowerCount];
  bool valid;
};

// Integers of up to 1152 bits, for making the table at compile time.
struct Big {
  static constexpr int kLimbs = 36;
  std::uint32_t limb[kLimbs] = {};

  constexpr void timesFive() {
    U64 carry = 0;
    for (std::uint32_t &l : limb) {
      const U64 v = U64(l) * 5 + carry;
      l = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
  }
  constexpr void overFive() {
    U64 rest = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const U64 v = (rest << 32) | limb[i];
      limb[i] = static_cast<std::uint32_t>(v / 5);
      rest = v % 5;
    }
  }
  constexpr int bitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (limb[i] != 0)
        return 32 * i + 32 - std::countl_zero(limb[i]);
    return 0;
  }
  // Bits [from, from + 64); from may be negative (zeros below bit 0).
  constexpr U64 bits(int from) const {
    U64 v = 0;
    for (int i = 63; i >= 0; --i) {
      const int at = from + i;
      const U64 bit = at < 0 || at >= 32 * kLimbs ? 0 : (limb[at / 32] >> (at % 32)) & 1;
      v = (v << 1) | bit;
    }
    return v;
  }
};

constexpr Power5 leadingBits(const Big &b, int from) { return {b.bits(from + 64), b.bits(from)}; }

// q >= 0: 5^q itself. q < 0: floor(2^1100 / 5^-q), whose bits from
// 1100 + floorLog2Pow5(q) - 127 upward are those of floor(5^q × 2^(127 -
// floorLog2Pow5(q))) (a floor of a floor is the floor of the quotient).
constexpr Power5Table makePowerTable() {
  Power5Table table{};
  table.valid = true;
  Big power;
  power.limb[0] = 1;
  for (int q = 0; q <= kMaxPower; ++q) {
    const int from = floorLog2Pow5(q) - 127;
    table.entry[q - kMinPower] = leadingBits(power, from);
    table.valid = table.valid && power.bitLength() == from + 128;
    power.timesFive();
  }
  constexpr int kScale = 1100;
  Big inverse;
  inverse.limb[kScale / 32] = U64(1) << (kScale % 32);
  for (int q = -1; q >= kMinPower; --q) {
    inverse.overFive();
    const int from = kScale + floorLog2Pow5(q) - 127;
    table.entry[q - kMinPower] = leadingBits(inverse, from);
    table.valid = table.valid && from >= 0 && inverse.bitLength() == from + 128;
  }
  return table;
}

constexpr Power5Table kPowers = makePowerTable();
static_assert(kPowers.valid, "each entry holds the 128 leading bits of its power of five");
static_assert(kPowers.entry[0 - kMinPower].hi == U64(1) << 63 &&
              kPowers.entry[0 - kMinPower].lo == 0);
static_assert(kPowers.entry[1 - kMinPower].hi == U64(5) << 61);

// ---- 64 × 64 -> 128 bits --------------------------------------------------

struct Wide {
  U64 hi;
  U64 lo;
};

Wide multiply(U64 a, U64 b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using U128 = unsigned __int128;
  const U128 p = static_cast<U128>(a) * b;
  return {static_cast<U64>(p >> 64), static_cast<U64>(p)};
#else
  // Four 32 × 32 -> 64 products.
  const auto aLo = static_cast<std::uint32_t>(a);
  const auto aHi = static_cast<std::uint32_t>(a >> 32);
  const auto bLo = static_cast<std::uint32_t>(b);
  const auto bHi = static_cast<std::uint32_t>(b >> 32);
  const U64 ll = U64(aLo) * bLo;
  const U64 lh = U64(aLo) * bHi;
  const U64 hl = U64(aHi) * bLo;
  const U64 hh = U64(aHi) * bHi;
  const U64 middle = (ll >> 32) + static_cast<std::uint32_t>(lh) + static_cast<std::uint32_t>(hl);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32),
          (middle << 32) | static_cast<std::uint32_t>(ll)};
#endif
}

// ---- Reading the digits ---------------------------------------------------

// Past this an exponent means the same: no text holds enough digits to
// bring such a number back into range.
constexpr std::int64_t kExponentCap = 1000000000000;

// The explicit exponent at p ('e' or 'E', an optional sign, digits), or 0.
std::int64_t readExponent(const char *p, const char *last) {
  if (p == last || (*p != 'e' && *p != 'E'))
    return 0;
  ++p;
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  std::int64_t exponent = 0;
  for (; p < last && isDigit(*p); ++p)
    if (exponent < kExponentCap)
      exponent = exponent * 10 + (*p - '0');
  return negative ? -exponent : exponent;
}

// The number as w × 10^q, w its first 19 significant digits (0 when it has
// none but zeros); `truncated` when a nonzero digit follows those.
struct Leading {
  U64 w = 0;
  std::int64_t q = 0;
  bool truncated = false;
};

constexpr int kLeadingDigits = 19;

// For numbers of more than 19 digits, leading zeros included.
Leading readLeading(const char *p, const char *last) {
  Leading n;
  int kept = 0;
  while (p < last && *p == '0')
    ++p;
  for (; p < last && isDigit(*p); ++p) {
    if (kept < kLeadingDigits) {
      n.w = n.w * 10 + static_cast<unsigned>(*p - '0');
      ++kept;
    } else {
      ++n.q;
      n.truncated = n.truncated || *p != '0';
    }
  }
  if (p < last && *p == '.') {
    ++p;
    if (kept == 0)
      for (; p < last && *p == '0'; ++p)
        --n.q;
    for (; p < last && isDigit(*p); ++p) {
      if (kept < kLeadingDigits) {
        n.w = n.w * 10 + static_cast<unsigned>(*p - '0');
        ++kept;
        --n.q;
      } else {
        n.truncated = n.truncated || *p != '0';
      }
    }
  }
  n.q += readExponent(p, last);
  return n;
}

// ---- 1. Integers up to 2^53 -----------------------------------------------

constexpr int kLastIntegerPower = 15;

struct IntegerLimits {
  U64 scale[kLastIntegerPower + 1];
  U64 most[kLastIntegerPower + 1]; // the largest w with w × scale <= 2^53
};

constexpr IntegerLimits makeIntegerLimits() {
  IntegerLimits t{};
  U64 scale = 1;
  for (int q = 0; q <= kLastIntegerPower; ++q) {
    t.scale[q] = scale;
    t.most[q] = (U64(1) << 53) / scale;
    scale *= 10;
  }
  return t;
}

constexpr IntegerLimits kIntegers = makeIntegerLimits();

// ---- 1b. Short decimals ---------------------------------------------------

// w <= 2^53 and 10^n (n <= 22) are exact doubles, so w / 10^n rounds once,
// to the nearest double, where double division rounds once: not on x87,
// whose extended precision rounds twice (and whose precision a host may have
// lowered), nor where the compiler may replace the division by a reciprocal.
// It assumes the default rounding mode, as the reader's other double
// arithmetic does.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0 && !defined(__FAST_MATH__)
constexpr bool kShortDecimals = true;
#else
constexpr bool kShortDecimals = false;
#endif
constexpr int kLastShortPower = 22;
constexpr U64 kShortMost = U64(1) << 53;
constexpr double kShortPowers[kLastShortPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};

// Elsewhere, short decimals with an exact binary value (0.5, 1.25, 2.375)
// are told by integers alone: w below 2^32 and a multiple of 5^n, n <= 13,
// is v × 2^-n with v = w / 5^n, whose double is v's with n less in the
// exponent.
constexpr int kLastBinaryPower = 13;

struct FivePowers {
  std::uint32_t power[kLastBinaryPower + 1];
};

constexpr FivePowers makeFivePowers() {
  FivePowers t{};
  std::uint32_t five = 1;
  for (int n = 0; n <= kLastBinaryPower; ++n) {
    t.power[n] = five;
    five *= 5;
  }
  return t;
}

constexpr FivePowers kFives = makeFivePowers();

// The double of w × 10^q (q in [-13, -1], w below 2^32) when 5^-q divides
// w, else false. (Unused where the division serves.)
[[maybe_unused]] bool binaryDecimal(std::uint32_t w, int q, double *value) {
  const std::uint32_t five = kFives.power[-q];
  if (w % five != 0)
    return false;
  const double v = static_cast<double>(w / five);
  *value = std::bit_cast<double>(std::bit_cast<U64>(v) - (static_cast<U64>(-q) << 52));
  return true;
}

// ---- 2. The product with the power of five --------------------------------

// The bits of the double nearest to w × 10^q (w != 0, q in the table's
// range), or false when the product cannot tell or the result is
// subnormal.
//
// With w shifted to w' in [2^63, 2^64) and T the table's entry, the exact
// product V = w' × 5^q × 2^(127 - floorLog2Pow5(q)) lies in [2^190, 2^192)
// and the computed P = w' × T (192 bits) is V - d with 0 <= d < 2^64, d = 0
// when the entry is exact. The 54 bits from P's leading one down are the
// mantissa and the rounding bit; at least 73 bits lie below them. Unless
// all of those above bit 63 are ones, adding d cannot carry into the
// window, and the rest is known to be zero (exact entry, P's rest zero) or
// to be positive (inexact entry), which is all rounding needs.
//
// When they are all ones, V lies within 2^64 of the next window boundary B,
// a relative distance under 2^-126. For q in [-31, -1], w × 10^q =
// w / 10^n; if it differs from the boundary K × 2^E (K <= 2^54), it
// differs by at least 10^-n × 2^min(0, n + E), which relative to the number
// is at least 5^-n × 2^-54 > 2^-126. So the number is exactly B there: a
// short decimal with an exact binary value (0.5, 1.25) rounds from B with a
// rest of zero. Elsewhere (no w below 10^19 makes an exact binary value
// there) the case is left to the exact reading.
bool nearest(U64 w, int q, U64 *bits) {
  const int shift = std::countl_zero(w);
  const U64 normalized = w << shift;
  const Power5 &t = kPowers.entry[q - kMinPower];
  const bool exact = q >= 0 && q <= kLastExactPower;
  const Wide high = multiply(normalized, t.hi);
  // P's bits from 64 up are high + low.hi: `top` is high.hi or one more.
  U64 top = high.hi;
  U64 middle = high.lo;
  U64 lowest = 0;
  int lead = static_cast<int>(top >> 63); // the leading one is bit 190 + lead
  int cut = 9 + lead;                     // bits of `top` below the window
  U64 belowMask = (U64(1) << cut) - 1;
  // The low product, w' × lo < 2^128, adds less than 2^64 to top:middle.
  // It is needed for the exact rest of an exact entry, and where its carry
  // could reach the window; otherwise high alone decides, the rest being
  // positive.
  if (t.lo != 0 && (exact || (top & belowMask) == belowMask)) {
    const Wide low = multiply(normalized, t.lo);
    middle = high.lo + low.hi;
    top = high.hi + (middle < low.hi ? 1 : 0);
    lowest = low.lo;
    lead = static_cast<int>(top >> 63);
    cut = 9 + lead;
    belowMask = (U64(1) << cut) - 1;
  }
  const U64 below = top & belowMask;
  U64 window = top >> cut;
  bool zeroRest;
  if (exact) {
    zeroRest = below == 0 && middle == 0 && lowest == 0;
  } else if (below == belowMask && middle == ~U64(0)) {
    if (q < kFirstDyadicPower || q > kLastExactPower)
      return false;
    ++window;
    zeroRest = true;
  } else {
    zeroRest = false;
  }
  U64 mantissa = window >> 1;
  if ((window & 1) != 0)
    mantissa += zeroRest ? (mantissa & 1) : 1;
  int biased = floorLog2Pow5(q) + q + 1086 + lead - shift;
  if (mantissa == kHiddenBit << 1) {
    mantissa >>= 1;
    ++biased;
  }
  if (biased <= 0)
    return false;
  if (biased >= 0x7FF) {
    *bits = kInfinityBits;
    return true;
  }
  *bits = (static_cast<U64>(biased) << 52) | (mantissa & kMantissaMask);
  return true;
}

// ---- 3. The exact reading -------------------------------------------------

// A decimal 0.d[0]d[1]... × 10^point, d[0] != 0, no trailing zeros. Halfway
// points between doubles have at most 767 significant digits, so 800 digits
// and whether a nonzero one was dropped round every number as its full
// digits would.
constexpr int kMaxDigits = 800;

struct Decimal {
  int count = 0;
  int point = 0;
  bool truncated = false;
  std::uint8_t digit[kMaxDigits];
};

// The largest shift: the running value stays below 10 × 2^60 < 2^64.
constexpr int kMaxShift = 60;

void trim(Decimal &d) {
  while (d.count > 0 && d.digit[d.count - 1] == 0)
    --d.count;
}

void push(Decimal &d, char c) {
  if (d.count < kMaxDigits)
    d.digit[d.count++] = static_cast<std::uint8_t>(c - '0');
  else if (c != '0')
    d.truncated = true;
}

// Reads the digits into d and returns the point (not yet narrowed).
std::int64_t readDigits(const char *p, const char *last, Decimal &d) {
  std::int64_t point = 0;
  while (p < last && *p == '0')
    ++p;
  for (; p < last && isDigit(*p); ++p) {
    push(d, *p);
    ++point;
  }
  if (p < last && *p == '.') {
    ++p;
    if (d.count == 0)
      for (; p < last && *p == '0'; ++p)
        --point;
    for (; p < last && isDigit(*p); ++p)
      push(d, *p);
  }
  trim(d);
  return point + readExponent(p, last);
}

// d / 2^k, 1 <= k <= kMaxShift.
void shiftRight(Decimal &d, int k) {
  int read = 0;
  int write = 0;
  U64 acc = 0;
  for (; (acc >> k) == 0; ++read) {
    if (read < d.count)
      acc = acc * 10 + d.digit[read];
    else if (acc == 0)
      return;
    else
      acc *= 10;
  }
  d.point -= read - 1;
  const U64 mask = (U64(1) << k) - 1;
  for (; read < d.count; ++read) {
    d.digit[write++] = static_cast<std::uint8_t>(acc >> k);
    acc = (acc & mask) * 10 + d.digit[read];
  }
  while (acc != 0) {
    const auto out = static_cast<std::uint8_t>(acc >> k);
    if (write < kMaxDigits)
      d.digit[write++] = out;
    else if (out != 0)
      d.truncated = true;
    acc = (acc & mask) * 10;
  }
  d.count = write;
  trim(d);
}

// d × 2^k, 1 <= k <= kMaxShift.
void shiftLeft(Decimal &d, int k) {
  constexpr int kRoom = kMaxDigits + 20; // 2^60 has 19 digits
  std::uint8_t out[kRoom];
  int at = kRoom;
  U64 acc = 0;
  for (int i = d.count - 1; i >= 0; --i) {
    acc += U64(d.digit[i]) << k;
    const U64 tenth = acc / 10;
    out[--at] = static_cast<std::uint8_t>(acc - tenth * 10);
    acc = tenth;
  }
  while (acc != 0) {
    const U64 tenth = acc / 10;
    out[--at] = static_cast<std::uint8_t>(acc - tenth * 10);
    acc = tenth;
  }
  const int produced = kRoom - at;
  d.point += produced - d.count;
  const int kept = produced < kMaxDigits ? produced : kMaxDigits;
  for (int i = 0; i < kept; ++i)
    d.digit[i] = out[at + i];
  for (int i = kept; i < produced; ++i)
    if (out[at + i] != 0)
      d.truncated = true;
  d.count = kept;
  trim(d);
}

// The integer nearest to d (d below 2^64), ties to even.
U64 roundedInteger(const Decimal &d) {
  U64 n = 0;
  int i = 0;
  for (; i < d.point && i < d.count; ++i)
    n = n * 10 + d.digit[i];
  for (; i < d.point; ++i)
    n *= 10;
  if (d.point < 0 || d.point >= d.count)
    return n;
  const int next = d.digit[d.point];
  bool up;
  if (next != 5)
    up = next > 5;
  else if (d.point + 1 < d.count || d.truncated)
    up = true;
  else
    up = (n & 1) != 0;
  return n + (up ? 1 : 0);
}

U64 exactBits(const char *first, const char *last) {
  Decimal d;
  const std::int64_t point = readDigits(first, last, d);
  if (d.count == 0)
    return 0;
  // 0.d × 10^point is at least 10^310 or below 10^-330.
  if (point > 310)
    return kInfinityBits;
  if (point < -330)
    return 0;
  d.point = static_cast<int>(point);
  // Into [0.5, 1): d × 2^exponent2 is the number.
  int exponent2 = 0;
  while (d.point > 0) {
    const int k = d.point > 15 ? kMaxShift : 4 * d.point;
    shiftRight(d, k);
    exponent2 += k;
  }
  while (d.point < 0 || (d.point == 0 && d.digit[0] < 5)) {
    // 2^k <= 10^-point keeps the value below 1.
    const int k = d.point == 0 ? 1 : -3 * d.point - d.point / 4;
    shiftLeft(d, k < kMaxShift ? k : kMaxShift);
    exponent2 -= k < kMaxShift ? k : kMaxShift;
  }
  // The number is (2d) × 2^exponent with 2d in [1, 2).
  int exponent = exponent2 - 1;
  if (exponent > 1023)
    return kInfinityBits;
  if (exponent < -1022) {
    for (int k = -1022 - exponent; k > 0; k -= kMaxShift)
      shiftRight(d, k < kMaxShift ? k : kMaxShift);
    exponent = -1022;
  }
  shiftLeft(d, 53);
  U64 mantissa = roundedInteger(d); // the number is mantissa × 2^(exponent - 52)
  if (mantissa == kHiddenBit << 1) {
    mantissa >>= 1;
    if (++exponent > 1023)
      return kInfinityBits;
  }
  const U64 biased = (mantissa & kHiddenBit) != 0 ? static_cast<U64>(exponent + 1023) : 0;
  return (biased << 52) | (mantissa & kMantissaMask);
}

// The reading of the number in [text, end), whose digits give n.
DecimalReading readAny(const char *text, const char *end, const Leading &n) {
  if (n.w == 0)
    return {end, 0.0, true};
  U64 bits = 0;
  if (n.q > kMaxPower) {
    bits = kInfinityBits;
  } else if (n.q >= kMinPower) {
    const int q = static_cast<int>(n.q);
    if (!n.truncated && q >= 0 && q <= kLastIntegerPower && n.w <= kIntegers.most[q])
      return {end, static_cast<double>(static_cast<std::int64_t>(n.w * kIntegers.scale[q])), true};
    U64 above = 0;
    if (!nearest(n.w, q, &bits) || (n.truncated && (!nearest(n.w + 1, q, &above) || above != bits)))
      bits = exactBits(text, end);
  }
  return {end, std::bit_cast<double>(bits), bits != 0 && bits != kInfinityBits};
}

} // namespace

DecimalReading readDecimal(const char *text) {
  // One pass finds the number's end and, for up to 19 digits, w and q.
  const char *p = text;
  U64 w = 0;
  for (; isDigit(*p); ++p)
    w = w * 10 + static_cast<unsigned>(*p - '0');
  std::ptrdiff_t digits = p - text;
  std::ptrdiff_t fractionDigits = 0;
  if (*p == '.') {
    const char *fraction = ++p;
    for (; isDigit(*p); ++p)
      w = w * 10 + static_cast<unsigned>(*p - '0');
    fractionDigits = p - fraction;
    digits += fractionDigits;
  }
  if (digits == 0)
    return {text, 0.0, true};
  std::int64_t exponent = 0;
  if (*p == 'e' || *p == 'E') {
    const char *e = p + 1;
    const bool negative = *e == '-';
    if (*e == '+' || *e == '-')
      ++e;
    if (isDigit(*e)) {
      for (; isDigit(*e); ++e)
        if (exponent < kExponentCap)
          exponent = exponent * 10 + (*e - '0');
      if (negative)
        exponent = -exponent;
      p = e;
    }
  }
  if (digits > kLeadingDigits)
    return readAny(text, p, readLeading(text, p));
  const std::int64_t q = exponent - fractionDigits;
  if (q >= 0) {
    if (q <= kLastIntegerPower && w <= kIntegers.most[q])
      return {p, static_cast<double>(static_cast<std::int64_t>(w * kIntegers.scale[q])), true};
  } else if constexpr (kShortDecimals) {
    if (q >= -kLastShortPower && w <= kShortMost)
      return {p, static_cast<double>(static_cast<std::int64_t>(w)) / kShortPowers[-q], true};
  } else {
    double value = 0.0;
    if (q >= -kLastBinaryPower && w != 0 && w <= 0xFFFFFFFF &&
        binaryDecimal(static_cast<std::uint32_t>(w), static_cast<int>(q), &value))
      return {p, value, true};
  }
  return readAny(text, p, Leading{w, q, false});
}

} // namespace xyw
