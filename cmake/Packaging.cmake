# What an installed Wenzo needs beyond the programs (the modules install those, the menu entry,
# icons, manual and practice site), and the Debian package CPack makes of it all.
include(GNUInstallDirs)

set(WENZO_PACKAGE_MAINTAINER "Wenzo developers <wenzo@wenzo.example>"
    CACHE STRING "The Debian package's maintainer, \"Name <address>\"")

# Manual pages and the package's change log go in compressed, without names or times in the
# gzip header, so the package is the same on every build.
find_program(WENZO_GZIP gzip REQUIRED)
set(_packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${_packaging}/changelog @ONLY)
set(_compressed ${_packaging}/changelog.gz)
add_custom_command(OUTPUT ${_packaging}/changelog.gz
  COMMAND ${WENZO_GZIP} -9nc ${_packaging}/changelog > ${_packaging}/changelog.gz
  DEPENDS ${_packaging}/changelog ${PROJECT_SOURCE_DIR}/packaging/changelog.in
  VERBATIM)
foreach(_page wenzo wenzo-cli wenzo-practice)
  add_custom_command(OUTPUT ${_packaging}/${_page}.1.gz
    COMMAND ${WENZO_GZIP} -9nc ${PROJECT_SOURCE_DIR}/docs/man/${_page}.1 > ${_packaging}/${_page}.1.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${_page}.1
    VERBATIM)
  list(APPEND _compressed ${_packaging}/${_page}.1.gz)
  install(FILES ${_packaging}/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(wenzo_packaging_files ALL DEPENDS ${_compressed})
install(FILES ${_packaging}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/wenzo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wenzo)
set(CPACK_PACKAGE_VENDOR "the Wenzo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${WENZO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion for the Vexlo bubble-shooter")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Wenzo watches the screen for the Vexlo game in a web browser, reads the board
from its pixels, works out the best shot and shows it on a thumbnail in its own
window; on request it plays the shot, or game after game, by synthetic mouse
and keyboard input. It works on X11 desktops, and on Wayland desktops through
the screen-cast and remote-desktop portals.
.
The package also holds wenzo-cli, which finds the best shot for a board text
and reads boards from screenshots, and wenzo-practice, a practice game served
to the browser on this computer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The practice game opens in the default browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
