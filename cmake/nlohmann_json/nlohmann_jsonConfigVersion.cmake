# The version of Debian's nlohmann_json package.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake OPTIONAL
        RESULT_VARIABLE _xyw_json_version)
if(NOT _xyw_json_version)
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
