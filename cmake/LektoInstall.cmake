# `make install`: the program and its command-line tools, its desktop entry, its icon in the
# hicolor theme (the SVG and PNGs rendered from it) and its AppStream metadata, under
# CMAKE_INSTALL_PREFIX (DESTDIR honoured). `make package`: the same as a Debian package.
include(GNUInstallDirs)

set(_desktop ${CMAKE_SOURCE_DIR}/resources/desktop)
set(_app_id org.lekto.Lekto)
set(_icon_sizes 16 24 32 48 64 128 256)
set(_icon_dir ${CMAKE_BINARY_DIR}/icons)

set(_icon_pngs)
foreach(size ${_icon_sizes})
  list(APPEND _icon_pngs ${_icon_dir}/${size}x${size}/apps/${_app_id}.png)
endforeach()
add_custom_command(
  OUTPUT ${_icon_pngs}
  COMMAND lekto-icon ${_desktop}/${_app_id}.svg ${_icon_dir} ${_icon_sizes}
  DEPENDS lekto-icon ${_desktop}/${_app_id}.svg
  COMMENT "Rendering the application icon")
add_custom_target(lekto-icons ALL DEPENDS ${_icon_pngs})

install(TARGETS lekto lekto-pdf lekto-archive RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules loaded at run time, where the programs look for them: lib/lekto beside bin/ (not
# the multiarch library folder, which the programs do not know).
install(TARGETS lekto_ocr_tesseract lekto_xlsx LIBRARY DESTINATION lib/lekto)
install(FILES ${_desktop}/${_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop}/${_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_desktop}/${_app_id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The Debian package (cpack -G DEB): installed under /usr, its library dependencies found by
# dpkg-shlibdeps, and what is loaded at run time without being linked named by hand: the SQLite
# driver of the shelf, the fonts the Chinese text and watermarks are drawn with, and Qt's own
# translations of its dialogs.
set(_package_doc ${CMAKE_BINARY_DIR}/package-doc)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE _licence)
string(REGEX REPLACE "\n\n" "\n.\n" _licence "${_licence}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" _licence "${_licence}")
file(WRITE ${_package_doc}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Lekto\n\n"
     "Files: *\n"
     "Copyright: 2026 The Lekto developers\n"
     "License: AGPL-3.0-or-later\n"
     " ${_licence}\n")
configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/changelog.in ${_package_doc}/changelog @ONLY)
add_custom_command(
  OUTPUT ${_package_doc}/changelog.gz
  COMMAND gzip -9nkf ${_package_doc}/changelog
  DEPENDS ${_package_doc}/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(lekto-package-doc ALL DEPENDS ${_package_doc}/changelog.gz)
install(FILES ${_package_doc}/copyright ${_package_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lekto)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lekto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lekto developers")
set(CPACK_PACKAGE_CONTACT "The Lekto developers <developers@lekto.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PDF reader and annotator")
set(CPACK_PACKAGE_DESCRIPTION
    "Lekto keeps PDF books on a shelf and opens each in a tab of its own. Pages\n"
    "can be drawn on and highlighted, searched, translated and compared side by\n"
    "side. Its PDF tools merge, split, compress, protect, watermark and convert\n"
    "documents, also from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://lekto.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
