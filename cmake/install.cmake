# What `cmake --install` puts where (GNUInstallDirs), in three components:
#   Runtime      the shared library (libxywreader.so.0, xywreader.dll)
#   Development  the headers, libxywreader.so, the static library, the CMake
#                package (find_package(xywreader): xywreader::<target>) and
#                the pkg-config files
#   Tool         xyw and its manual page (cli/CMakeLists.txt)
# A library of the project is installed by one call,
#   xyw_install_library(target [COMPONENT runtime-component]
#                       [PKGCONFIG name DESCRIPTION text [REQUIRES modules]])
# which installs it and its HEADERS file set, adds it to the CMake package as
# xywreader::target and, with PKGCONFIG, writes name.pc for it.
#
# The Windows build installs what its release archive holds: the DLL, its
# import library and .def file, and the headers.
include(CMakePackageConfigHelpers)

set(XYW_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/xywreader)
set(XYW_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# What a static link needs beside the library: the C++ runtime, as the
# compiler links it (libstdc++ and libm with GCC).
set(XYW_PKGCONFIG_LIBS_PRIVATE "")
foreach(library ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
  if(NOT library IN_LIST CMAKE_C_IMPLICIT_LINK_LIBRARIES)
    string(APPEND XYW_PKGCONFIG_LIBS_PRIVATE " -l${library}")
  endif()
endforeach()
string(STRIP "${XYW_PKGCONFIG_LIBS_PRIVATE}" XYW_PKGCONFIG_LIBS_PRIVATE)

function(xyw_install_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPONENT;PKGCONFIG;DESCRIPTION;REQUIRES" "")
  if(NOT arg_COMPONENT)
    set(arg_COMPONENT Runtime)
  endif()
  get_target_property(type ${target} TYPE)
  if(WIN32)
    if(type STREQUAL "SHARED_LIBRARY")
      install(TARGETS ${target}
              RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
              ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
              FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
    endif()
    return()
  endif()

  set_property(TARGET ${target} PROPERTY EXPORT_NAME ${target})
  install(TARGETS ${target} EXPORT xywreaderTargets
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${arg_COMPONENT}
                  NAMELINK_COMPONENT Development
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${arg_COMPONENT}
          FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)

  if(arg_PKGCONFIG)
    foreach(dir LIBDIR INCLUDEDIR)
      if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
        set(pc_${dir} "${CMAKE_INSTALL_${dir}}")
      else()
        set(pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
      endif()
    endforeach()
    get_target_property(pc_LIBNAME ${target} OUTPUT_NAME)
    if(NOT pc_LIBNAME)
      set(pc_LIBNAME ${target})
    endif()
    set(pc_NAME ${arg_PKGCONFIG})
    set(pc_DESCRIPTION "${arg_DESCRIPTION}")
    set(pc_REQUIRES_LINE "")
    if(arg_REQUIRES)
      set(pc_REQUIRES_LINE "Requires: ${arg_REQUIRES}\n")
    endif()
    set(pc_LIBS_PRIVATE_LINE "")
    if(XYW_PKGCONFIG_LIBS_PRIVATE)
      set(pc_LIBS_PRIVATE_LINE "Libs.private: ${XYW_PKGCONFIG_LIBS_PRIVATE}\n")
    endif()
    # The prefix is the one installed to (`cmake --install --prefix`, or
    # the package's /usr), so it is written when installing.
    set(pc_PREFIX "@XYW_PC_PREFIX@")
    set(pc_template ${PROJECT_BINARY_DIR}/pkgconfig/${arg_PKGCONFIG}.pc.in)
    set(pc_file ${PROJECT_BINARY_DIR}/pkgconfig/installed/${arg_PKGCONFIG}.pc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/xywreader.pc.in ${pc_template} @ONLY)
    install(CODE "get_filename_component(XYW_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
                  configure_file(\"${pc_template}\" \"${pc_file}\" @ONLY)"
            COMPONENT Development)
    install(FILES ${pc_file} DESTINATION ${XYW_PKGCONFIG_DIR} COMPONENT Development)
  endif()
endfunction()

# The CMake package: xywreaderConfig.cmake, its version file and the
# imported targets of every library installed above.
function(xyw_install_package)
  if(WIN32)
    # Beside the import library, the .def file that other linkers make
    # theirs from; the host's guide at the top of the tree.
    install(FILES ${PROJECT_SOURCE_DIR}/src/platform/xywreader.def
            DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/windows.md DESTINATION . COMPONENT Development)
    return()
  endif()
  install(EXPORT xywreaderTargets NAMESPACE xywreader:: DESTINATION ${XYW_CMAKE_PACKAGE_DIR}
          COMPONENT Development)
  # What the imported targets need found first (librevenge for xywrevenge).
  get_property(XYW_PACKAGE_DEPENDENCIES GLOBAL PROPERTY XYW_PACKAGE_DEPENDENCIES)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/xywreaderConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/cmake/xywreaderConfig.cmake
                                INSTALL_DESTINATION ${XYW_CMAKE_PACKAGE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/xywreaderConfigVersion.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/cmake/xywreaderConfig.cmake
                ${PROJECT_BINARY_DIR}/cmake/xywreaderConfigVersion.cmake
          DESTINATION ${XYW_CMAKE_PACKAGE_DIR} COMPONENT Development)
endfunction()
