# `cmake --install` lays the game out the way a desktop expects it:
#   games/formicarium                 (Debian keeps games apart from other programs)
#   share/formicarium/                 the content (scenes, templates, files.txt)
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man6/
#   share/doc/formicarium/             copyright and changelog.gz, as Debian expects
set(FM_APP_ID org.formicarium.Formicarium)
set(FM_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

configure_file(${FM_DATA_DIR}/${FM_APP_ID}.metainfo.xml ${PROJECT_BINARY_DIR}/${FM_APP_ID}.metainfo.xml @ONLY)

# Debian keeps manual pages compressed; -n leaves the time out, so builds repeat.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/formicarium.6.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/docs/formicarium.6 > ${PROJECT_BINARY_DIR}/formicarium.6.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/formicarium.6)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${FM_DATA_DIR}/debian/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${FM_DATA_DIR}/debian/changelog)

# The icons are drawn from the game's own worker-ant model.
add_executable(fm_icon tools/icon/icon_main.cpp)
target_link_libraries(fm_icon PRIVATE fm_platform)
fm_set_warnings(fm_icon)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/icons/formicarium.svg ${PROJECT_BINARY_DIR}/icons/formicarium.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
  COMMAND fm_icon ${PROJECT_BINARY_DIR}/icons/formicarium.svg ${PROJECT_BINARY_DIR}/icons/formicarium.png 256
  DEPENDS fm_icon)
add_custom_target(fm_desktop_files ALL DEPENDS
  ${PROJECT_BINARY_DIR}/formicarium.6.gz ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/icons/formicarium.svg)

install(TARGETS formicarium RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${FM_BUILD_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/formicarium)
install(FILES ${FM_DATA_DIR}/${FM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/${FM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/icons/formicarium.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${FM_APP_ID}.svg)
install(FILES ${PROJECT_BINARY_DIR}/icons/formicarium.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME ${FM_APP_ID}.png)
install(FILES ${PROJECT_BINARY_DIR}/formicarium.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${FM_DATA_DIR}/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
