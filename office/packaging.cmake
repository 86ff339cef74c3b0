# The Debian package of the extension (component Office of the install
# rules in office/CMakeLists.txt), included by cmake/packaging.cmake:
#   libreoffice-xywreader  the extension, unpacked into LibreOffice's
#                          extensions (/usr/lib/libreoffice/share/extensions),
#                          which Debian's LibreOffice registers for every
#                          user at their next start
# It depends on the LibreOffice it was built against, or a later one (the
# UNO interfaces a component uses do not change), with Writer; the UNO,
# librevenge and libodfgen libraries come from the binary (dpkg-shlibdeps).
get_property(xyw_office_version GLOBAL PROPERTY XYW_OFFICE_DEBIAN_VERSION)
set(CPACK_DEBIAN_OFFICE_PACKAGE_NAME libreoffice-xywreader)
set(CPACK_DEBIAN_OFFICE_PACKAGE_SECTION editors)
if(xyw_office_version)
  set(v " (>= ${xyw_office_version})")
  set(CPACK_DEBIAN_OFFICE_PACKAGE_DEPENDS
      "libreoffice-core${v} | libreoffice-core-nogui${v}, libreoffice-writer${v} | libreoffice-writer-nogui${v}")
else()
  set(CPACK_DEBIAN_OFFICE_PACKAGE_DEPENDS
      "libreoffice-core | libreoffice-core-nogui, libreoffice-writer | libreoffice-writer-nogui")
endif()
set(CPACK_DEBIAN_OFFICE_PACKAGE_ENHANCES "libreoffice-writer, libreoffice-writer-nogui")
set(CPACK_DEBIAN_OFFICE_DESCRIPTION "XyWrite 4 documents for LibreOffice Writer
An import filter that opens XyWrite 4 (4.12) documents in Writer, with
their page setup, paragraphs, tab stops, fonts, tables, columns, footnotes,
headers and footers and the graphics found beside them. Documents are
recognised by their content, whatever their name; a damaged one opens as
far as it can be read, with a note where the reading stopped.")
