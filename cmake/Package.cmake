# A Debian package of the install layout: `cpack -G DEB` (tools/package.sh).
# dpkg-shlibdeps names the packages of the libraries the program links;
# the rest are what the program opens at run time.
set(CPACK_PACKAGE_NAME formicarium)
set(CPACK_PACKAGE_VENDOR "Formicarium developers")
set(CPACK_PACKAGE_CONTACT "Formicarium developers <maintainers@formicarium.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D ant-colony game: live as one ant beside a colony")
set(CPACK_PACKAGE_DESCRIPTION "Formicarium is a single-player 3D ant-colony game. You play one ant beside a
colony of ants that forage, lay pheromone trails, raise brood, fight insects
and dig their nest deeper, cave by cave.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# OpenGL and the CJK font are loaded at run time, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgles2, fontconfig, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
