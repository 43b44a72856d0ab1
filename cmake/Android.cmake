# The Android side of the build. Gradle's externalNativeBuild runs this
# CMake once per ABI; the APK takes libmain.so from here and the content
# from FM_ANDROID_ASSETS_DIR (by default <build>/assets), which the app's
# build.gradle names in `sourceSets.main.assets.srcDirs`. See docs/android.md.
set(FM_ANDROID_ASSETS_DIR ${PROJECT_BINARY_DIR}/assets CACHE PATH "Where the APK's assets are gathered")
# A phone has no system font the game can find: the APK carries one with
# Chinese glyphs as fonts/<file> among its assets.
set(FM_ANDROID_FONT "" CACHE FILEPATH "The CJK font file the APK carries (Noto Sans CJK SC, say)")
if(NOT FM_ANDROID_FONT)
  message(WARNING "FM_ANDROID_FONT is not set: the APK will have no font and the game cannot start on a phone")
endif()
add_custom_target(fm_android_assets ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/content -DDEST=${FM_ANDROID_ASSETS_DIR}
          -DLOCALE=${PROJECT_SOURCE_DIR}/data/locale -DFONT=${FM_ANDROID_FONT}
          -P ${PROJECT_SOURCE_DIR}/cmake/CopyContent.cmake
  COMMENT "Gathering the content as the APK's assets")
# The NDK's own system libraries, by name: the toolchain's sysroot has them.
# EGL and GLES 3 are opened by SDL and libepoxy at run time.
target_link_libraries(formicarium PRIVATE log android)
