# The Debian package kiv-tunnel_<version>_<arch>.deb (CPack's DEB generator; scripts/package.sh
# builds it): the installed tree under /usr, the documents Debian asks of every package, and the
# dependencies dpkg-shlibdeps works out from the binaries.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kiv-tunnel)
set(kivChangelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${kivChangelog}
	COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${kivChangelog}
	DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(kiv_changelog ALL DEPENDS ${kivChangelog})
install(FILES ${kivChangelog} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kiv-tunnel)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE kivDebianArch
	OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kiv-tunnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kiv Tunnel maintainers <maintainers@users.noreply.c-seed-f58c50bf.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: the desktop as the wall of a spinning tunnel")
# Debian's control file wants the description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
	"Kiv Tunnel copies what the screen shows and animates the copy as the inside\n"
	"wall of a spinning tunnel that streams towards you. It is a BeOS screen-saver\n"
	"add-on, run by saverhost, a host for such add-ons on Linux with the kits they\n"
	"call re-created. The package holds saverhost, the add-on, and the XScreenSaver\n"
	"program kiv-tunnel with its option file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${kivDebianArch}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
