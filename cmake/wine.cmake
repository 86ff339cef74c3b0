# Windows programs of a cross build run under Wine through build/wine-run,
# which keeps its prefix inside the build folder. ctest and GoogleTest's
# discovery use it as the emulator.
find_program(XYW_WINE NAMES wine)
if(NOT XYW_WINE)
  message(STATUS "wine not found: the Windows tests build but cannot run here")
endif()
set(XYW_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE @ONLY)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
