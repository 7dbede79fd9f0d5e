# Where an installed tree keeps each part, relative to the prefix (GNUInstallDirs), so that it
# works wherever the prefix is: saverhost in bin/, its kits and add-ons in a folder of its own
# (lib/saverhost, not on the system's library path; lib/<multiarch>/saverhost under /usr on
# Debian, where architecture-dependent private files go), the XScreenSaver programs in
# libexec/xscreensaver (where Debian's XScreenSaver runs them from) and their option files in
# share/xscreensaver/config.
include(GNUInstallDirs)
set(SAVERHOST_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/saverhost)
set(SAVERHOST_INSTALL_ADDONDIR ${SAVERHOST_INSTALL_LIBDIR}/add-ons)
set(KIV_INSTALL_HACKDIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(KIV_INSTALL_HACKCONFIGDIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# The installed tree's paths from one folder to another, for RPATHs and the program's lookups.
file(RELATIVE_PATH SAVERHOST_LIBDIR_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${SAVERHOST_INSTALL_LIBDIR})
file(RELATIVE_PATH SAVERHOST_ADDONDIR_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${SAVERHOST_INSTALL_ADDONDIR})
file(RELATIVE_PATH KIV_PROGRAM_FROM_HACKDIR /${KIV_INSTALL_HACKDIR} /${CMAKE_INSTALL_BINDIR}/saverhost)

# kiv_manual_page(SOURCE SECTION): installs the page, compressed as Debian keeps manual pages.
function(kiv_manual_page source section)
	get_filename_component(name ${source} NAME)
	set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
	add_custom_command(OUTPUT ${compressed}
		COMMAND gzip -9n -c ${source} > ${compressed}
		DEPENDS ${source}
		COMMENT "Compressing the manual page ${name}")
	add_custom_target(man_${name} ALL DEPENDS ${compressed})
	install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# kiv_xscreensaver_program(ADD_ON PROGRAM OPTION_FILE MANUAL_PAGE): the add-on's XScreenSaver
# program, a link to saverhost that runs ADD_ON under that name (see ProgramName.h), its option
# file as PROGRAM.xml and its manual page in section 6. PROGRAM must be the name the option file
# gives.
function(kiv_xscreensaver_program addOn program optionFile manualPage)
	set(link ${CMAKE_BINARY_DIR}/libexec/xscreensaver/${program})
	file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/libexec/xscreensaver)
	# The same relative link works in the build tree (build/libexec -> build/bin) and installed.
	file(CREATE_LINK ${KIV_PROGRAM_FROM_HACKDIR} ${link} SYMBOLIC)
	install(FILES ${link} DESTINATION ${KIV_INSTALL_HACKDIR})
	install(FILES ${optionFile} DESTINATION ${KIV_INSTALL_HACKCONFIGDIR} RENAME ${program}.xml)
	kiv_manual_page(${manualPage} 6)
endfunction()
