# Every dependency comes from a Debian 12 package; tools/install-deps.sh
# installs them. An Android build finds the same libraries, built with the
# NDK, under FM_ANDROID_PREFIX (docs/android.md).
if(ANDROID)
  if(NOT FM_ANDROID_PREFIX)
    message(FATAL_ERROR "An Android build needs -DFM_ANDROID_PREFIX=<folder of the NDK-built dependencies>; see docs/android.md")
  endif()
  list(PREPEND CMAKE_FIND_ROOT_PATH ${FM_ANDROID_PREFIX})
  list(PREPEND CMAKE_PREFIX_PATH ${FM_ANDROID_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} "${FM_ANDROID_PREFIX}/lib/pkgconfig:${FM_ANDROID_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Bullet REQUIRED)
# Unicode's character properties and composed forms (the save slots' names).
find_package(ICU REQUIRED COMPONENTS uc)
# The task pool that spreads the colony's passes over the cores.
find_package(TBB REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# Recast/Detour ships no CMake or pkg-config files in Debian 12.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  list(APPEND RECAST_LIBRARIES ${RECAST_${lib}_LIBRARY})
endforeach()

add_library(fm_deps INTERFACE)
target_link_libraries(fm_deps INTERFACE
  nlohmann_json::nlohmann_json glm::glm Threads::Threads
  SDL2::SDL2 ICU::uc TBB::tbb PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::FREETYPE
  ${BULLET_LIBRARIES} ${RECAST_LIBRARIES})
# Bullet's and Recast's headers are third-party: keep their warnings out of ours.
target_include_directories(fm_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR})
target_compile_definitions(fm_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
