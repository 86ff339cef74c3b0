# Packages made by CPack from the install rules (`cpack` in the build folder):
# on Linux a Debian package per install component,
#   libxywreader0     the shared library
#   libxywrevenge0    the librevenge interface (where it is built)
#   libxywreader-dev  headers, static library, CMake package, pkg-config files
#   xyw               the tool and its manual page (recommending LibreOffice's
#                     writer, which docx and pdf run)
#   libreoffice-xywreader  the LibreOffice extension (where it is built;
#                     office/packaging.cmake)
# with their dependencies on Debian's packages read off the binaries
# (dpkg-shlibdeps), each with its copyright file and changelog; on Windows the release archive, a .zip of the stripped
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
  if(TARGET xywrevenge_static)
    # docx and pdf run LibreOffice's converter.
    set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "libreoffice-writer-nogui | libreoffice-writer")
    set(CPACK_DEBIAN_TOOL_DESCRIPTION "Converts and inspects XyWrite 4 documents
xyw dumps the tokens of XyWrite 4 documents and converts documents and
whole archive trees to plain text, HTML, ODT (OpenDocument) and EPUB, and
through LibreOffice to DOCX (Word) and PDF.")
  else()
    set(CPACK_DEBIAN_TOOL_DESCRIPTION "Converts and inspects XyWrite 4 documents
xyw dumps the tokens of XyWrite 4 documents and converts documents and
whole archive trees to plain text and HTML.")
  endif()

  # Each package's copyright file and changelog in /usr/share/doc/PACKAGE,
  # from cmake/debian/: one copyright file for all, and the changelog of
  # the project's releases, whose first entry must be this version.
  set(xyw_changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xyw_changelog})
  file(STRINGS ${xyw_changelog} xyw_changelog_top LIMIT_COUNT 1)
  if(NOT xyw_changelog_top MATCHES "^xywreader \\(${xyw_deb_version}\\) ")
    message(WARNING "cmake/debian/changelog begins with \"${xyw_changelog_top}\"; the packages "
                    "are ${xyw_deb_version}: add an entry for it")
  endif()
  find_program(XYW_GZIP gzip REQUIRED)
  set(xyw_changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
  execute_process(COMMAND ${XYW_GZIP} -9 -n -c ${xyw_changelog} OUTPUT_FILE ${xyw_changelog_gz}
                  COMMAND_ERROR_IS_FATAL ANY)
  foreach(component ${CPACK_COMPONENTS_ALL})
    string(TOUPPER ${component} upper)
    set(package ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${xyw_changelog_gz}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
endif()

include(CPack)
