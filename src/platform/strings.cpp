#include "platform/strings.h"

namespace xyw::platform {

int stringLength(const char *text) {
  if (text == nullptr)
    return 0;
  int n = 0;
  while (text[n] != '\0')
    ++n;
  return n;
}

char *copyString(char *dest, const char *text) {
  if (dest == nullptr)
    return nullptr;
  int i = 0;
  if (text != nullptr)
    for (; text[i] != '\0'; ++i)
      dest[i] = text[i];
  dest[i] = '\0';
  return dest;
}

char *copyStringBounded(char *dest, const char *text, int size) {
  if (dest == nullptr || size <= 0)
    return dest;
  int i = 0;
  if (text != nullptr)
    for (; i < size - 1 && text[i] != '\0'; ++i)
      dest[i] = text[i];
  dest[i] = '\0';
  return dest;
}

int compareStrings(const char *a, const char *b) {
  const char *pa = a != nullptr ? a : "";
  const char *pb = b != nullptr ? b : "";
  for (;; ++pa, ++pb) {
    const auto ca = static_cast<unsigned char>(*pa);
    const auto cb = static_cast<unsigned char>(*pb);
    if (ca != cb)
      return ca < cb ? -1 : 1;
    if (ca == 0)
      return 0;
  }
}

int formatDecimal(char *dest, std::int32_t value) {
  char digits[12];
  int n = 0;
  // Work in unsigned arithmetic so that INT32_MIN has a magnitude.
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (value < 0)
    dest[length++] = '-';
  while (n > 0)
    dest[length++] = digits[--n];
  dest[length] = '\0';
  return length;
}

} // namespace xyw::platform
