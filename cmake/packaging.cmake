# Packages made by CPack from the install rules (`cpack` in the build folder):
# on Linux a Debian package per install component,
#   libxywreader0     the shared library
#   libxywrevenge0    the librevenge interface (where it is built)
#   libxywreader-dev  headers, static library, CMake package, pkg-config files
#   xyw               the tool and its manual page
#   libreoffice-xywreader  the LibreOffice extension (where it is built;
#                     office/packaging.cmake)
# with their dependencies on Debian's packages read off the binaries
# (dpkg-shlibdeps); on Windows the release archive, a .zip of the stripped
# DLL, its import library and .def file, the header and docs/windows.md.
set(CPACK_PACKAGE_NAME xywreader)
set(CPACK_PACKAGE_VENDOR "xywreader")
set(CPACK_PACKAGE_CONTACT "xywreader maintainers <maintainers@users.noreply.c-seed-5f32aa91.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME xywreader-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL Runtime Development Tool)
  if(TARGET xywrevenge)
    list(APPEND CPACK_COMPONENTS_ALL Revenge)
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
  set(xyw_deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  set(xyw_runtime_package libxywreader${PROJECT_VERSION_MAJOR})

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${xyw_runtime_package})
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Reader library for XyWrite 4 documents
Reads XyWrite 4 (4.12) word-processor files through seven C entry points
and hands the host a byte-coded token stream: text, formatting, tables,
columns, headers, footers and notes.")

  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libxywreader-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${xyw_runtime_package} (= ${xyw_deb_version})")
  if(TARGET xywrevenge)
    # A host of the reader alone needs nothing of librevenge; the
    # interface's library is a package of its own, and revenge.h includes
    # librevenge's headers.
    set(xyw_revenge_package libxywrevenge${PROJECT_VERSION_MAJOR})
    set(CPACK_DEBIAN_REVENGE_PACKAGE_NAME ${xyw_revenge_package})
    set(CPACK_DEBIAN_REVENGE_PACKAGE_SECTION libs)
    set(CPACK_DEBIAN_REVENGE_DESCRIPTION "librevenge interface for XyWrite 4 documents
Lets any program that takes documents through librevenge's text interface
(OpenDocument, EPUB and office-suite import) read XyWrite 4 documents.")
    string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
           ", ${xyw_revenge_package} (= ${xyw_deb_version}), librevenge-dev")
  endif()
  set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Reader library for XyWrite 4 documents (development files)
The C header, the static library, the CMake package (find_package(xywreader))
and the pkg-config file of xywreader.")

  if(TARGET xywreader_office)
    list(APPEND CPACK_COMPONENTS_ALL Office)
    include(${PROJECT_SOURCE_DIR}/office/packaging.cmake)
  endif()

  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME xyw)
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_TOOL_DESCRIPTION "Converts and inspects XyWrite 4 documents
xyw dumps the tokens of XyWrite 4 documents and converts documents and
whole archive trees to plain text and HTML.")
endif()

include(CPack)
