// Library start-up on Windows: the library keeps no per-thread state, so it
// asks the system not to report thread attach and detach to it.
#if defined(_WIN32)

extern "C" __declspec(dllimport) int __stdcall DisableThreadLibraryCalls(void *module);

namespace {
constexpr unsigned long kProcessAttach = 1;
}

extern "C" int __stdcall DllMain(void *module, unsigned long reason, void *) {
  if (reason == kProcessAttach)
    DisableThreadLibraryCalls(module);
  return 1;
}

#endif
