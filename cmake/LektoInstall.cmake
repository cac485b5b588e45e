# `make install`: the program, its desktop entry, its icon in the hicolor theme (the SVG and PNGs
# rendered from it) and its AppStream metadata, under CMAKE_INSTALL_PREFIX (DESTDIR honoured).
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

install(TARGETS lekto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_desktop}/${_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop}/${_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_desktop}/${_app_id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
