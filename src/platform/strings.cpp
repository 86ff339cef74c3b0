#include "platform/strings.h"

// On Windows the helpers are the system's own string functions; elsewhere
// portable code with the same results. Null pointers and sizes below one
// are settled here, before any system call, so every build answers alike.
#if defined(_WIN32)
extern "C" {
__declspec(dllimport) char *__stdcall lstrcpynA(char *dest, const char *text, int size);
__declspec(dllimport) int __cdecl wsprintfA(char *dest, const char *format, ...);
}
#endif

namespace xyw::platform {

char *copyStringBounded(char *dest, const char *text, int size) {
  if (dest == nullptr || size <= 0)
    return dest;
  if (text == nullptr) {
    dest[0] = '\0';
    return dest;
  }
#if defined(_WIN32)
  lstrcpynA(dest, text, size);
#else
  int i = 0;
  for (; i < size - 1 && text[i] != '\0'; ++i)
    dest[i] = text[i];
  dest[i] = '\0';
#endif
  return dest;
}

int formatDecimal(char *dest, std::int32_t value) {
#if defined(_WIN32)
  return wsprintfA(dest, "%d", static_cast<int>(value));
#else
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
#endif
}

} // namespace xyw::platform
