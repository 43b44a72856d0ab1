# The build folder gets its own copy of the content beside the program, so
# a build (or a copy of one) never reads the source tree. The translations
# in data/locale travel with it, as they do into a phone's assets.
file(GLOB_RECURSE FM_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/* ${PROJECT_SOURCE_DIR}/data/locale/*.po)
set(FM_BUILD_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/content.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/content -DDEST=${FM_BUILD_CONTENT_DIR}
          -DLOCALE=${PROJECT_SOURCE_DIR}/data/locale -P ${PROJECT_SOURCE_DIR}/cmake/CopyContent.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/content.stamp
  DEPENDS ${FM_CONTENT_FILES} ${PROJECT_SOURCE_DIR}/cmake/CopyContent.cmake
  COMMENT "Copying the game's content into the build folder")
add_custom_target(fm_content ALL DEPENDS ${PROJECT_BINARY_DIR}/content.stamp)
