# Cross-build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686).
# The posix thread model's compilers, because GoogleTest needs std::mutex,
# which the win32 model's libstdc++ (GCC 12) lacks. The runtime, winpthread
# included, is linked statically, so xywreader.dll imports nothing but
# system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(XYW_MINGW_PREFIX i686-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${XYW_MINGW_PREFIX}-gcc-posix ${XYW_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${XYW_MINGW_PREFIX}-g++-posix ${XYW_MINGW_PREFIX}-g++
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${XYW_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${XYW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs (tests) too carry their runtime, so Wine needs no MinGW DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# nlohmann_json is header-only, so the build machine's headers serve any
# target; a package of our own offers them without the rest of /usr/include.
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/nlohmann_json CACHE PATH "nlohmann_json package")
