# What the Debian package holds beyond `make install`, and how CPack builds it
# (make deb). Run-time dependencies are computed by dpkg-shlibdeps.

# Debian's documentation folder: the README, the copyright file in Debian's
# format (the licence is in LICENSE at the top) and the changelog, compressed
# as Debian keeps them.
set(VY_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(VY_GZ ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${VY_GZ}/changelog.Debian.gz ${VY_GZ}/vinylary.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VY_GZ}
  COMMAND gzip -9nc ${VY_PACKAGING}/changelog > ${VY_GZ}/changelog.Debian.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/doc/vinylary.1 > ${VY_GZ}/vinylary.1.gz
  DEPENDS ${VY_PACKAGING}/changelog ${CMAKE_SOURCE_DIR}/doc/vinylary.1)
add_custom_target(vinylary_packaging ALL DEPENDS ${VY_GZ}/changelog.Debian.gz ${VY_GZ}/vinylary.1.gz)
add_dependencies(vinylary vinylary_packaging)

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${VY_PACKAGING}/copyright ${VY_GZ}/changelog.Debian.gz
        DESTINATION share/doc/vinylary)
install(FILES ${VY_PACKAGING}/vinylary.bash-completion DESTINATION share/bash-completion/completions
        RENAME vinylary)

# Packaging installs only what is installed: no test or benchmark is built
# for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME vinylary)
set(CPACK_PACKAGE_VERSION 1.00b)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "The Vinylary! developers <vinylary@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Vinylary! developers <vinylary@example.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.invalid/vinylary")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard-driven catalog of a personal music collection")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vinylary! keeps a catalog of artists, their releases and songs on an
80x25 colour text screen: search, a two-sided mix tape planner,
statistics, reports and printable labels, all from the keyboard.
It reads and writes its catalogs as DOS text files and exchanges them
with spreadsheets as CSV.")
set(CPACK_GENERATOR DEB)
include(CPack)
