# The Debian package kiv-tunnel_<version>-<revision>_<arch>.deb (CPack's DEB generator;
# scripts/package.sh builds it): the installed tree under /usr, the documents Debian asks of every
# package, and the dependencies dpkg-shlibdeps works out from the binaries.

# The package's version is the changelog's latest entry, which must be of this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog kivChangelogTop LIMIT_COUNT 1)
if(NOT kivChangelogTop MATCHES "^kiv-tunnel \\((${PROJECT_VERSION})-([0-9]+)\\) ")
	message(FATAL_ERROR "packaging/changelog: the latest entry is not kiv-tunnel (${PROJECT_VERSION}-<revision>)")
endif()
set(kivDebianRevision ${CMAKE_MATCH_2})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kiv-tunnel)
# A package with a Debian revision keeps its changelog as changelog.Debian.
set(kivChangelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${kivChangelog}
	COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${kivChangelog}
	DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(kiv_changelog ALL DEPENDS ${kivChangelog})
add_dependencies(installable kiv_changelog)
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
set(CPACK_DEBIAN_PACKAGE_RELEASE ${kivDebianRevision})
set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}-${kivDebianRevision}_${kivDebianArch}.deb)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# XScreenSaver runs kiv-tunnel on X; on Wayland grim copies the desktop and swayidle starts it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xscreensaver)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "grim, swayidle")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
