# nlohmann_json for cross builds: Debian's headers (/usr/include/nlohmann),
# reached through a folder that holds nothing else, so that no header of
# the build machine's C library comes with them.
set(_xyw_json_headers /usr/include/nlohmann)
if(NOT EXISTS ${_xyw_json_headers}/json.hpp)
  set(nlohmann_json_FOUND FALSE)
  set(nlohmann_json_NOT_FOUND_MESSAGE "no ${_xyw_json_headers}/json.hpp (install nlohmann-json3-dev)")
  return()
endif()
set(_xyw_json_root ${CMAKE_BINARY_DIR}/nlohmann_json-include)
if(NOT EXISTS ${_xyw_json_root}/nlohmann)
  file(MAKE_DIRECTORY ${_xyw_json_root})
  file(CREATE_LINK ${_xyw_json_headers} ${_xyw_json_root}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                                ${_xyw_json_root})
endif()
