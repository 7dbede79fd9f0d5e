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
file(RELATIVE_PATH KIV_KITDIR_FROM_INSTALLED_ADDON /${SAVERHOST_INSTALL_ADDONDIR} /${SAVERHOST_INSTALL_LIBDIR})
# The same in the build tree: bin/, lib/ and add-ons/ side by side.
file(RELATIVE_PATH KIV_KITDIR_FROM_BUILT_PROGRAM ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
file(RELATIVE_PATH KIV_KITDIR_FROM_BUILT_ADDON ${KIV_ADDON_DIR} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})

# kiv_runpath(TARGET FOLDER...): links TARGET with the library search path $ORIGIN/FOLDER for
# each FOLDER (relative to the file; "." is its own folder) and installs it unchanged. Left to
# itself CMake links a build-tree path and rewrites it in place on install, keeping room for the
# longer path with empty entries (":"), which the dynamic loader reads as the working folder. A
# file whose libraries lie elsewhere from it in the build tree than installed names both folders,
# the installed one first.
function(kiv_runpath target)
	set(paths "")
	foreach(folder IN LISTS ARGN)
		string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
		if(folder STREQUAL ".")
			list(APPEND paths "$ORIGIN")
		else()
			list(APPEND paths "$ORIGIN/${folder}")
		endif()
	endforeach()
	list(REMOVE_DUPLICATES paths)
	set_target_properties(${target} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${paths}")
endfunction()

# kiv_manual_page(SOURCE SECTION): installs the page, compressed as Debian keeps manual pages.
function(kiv_manual_page source section)
	get_filename_component(name ${source} NAME)
	set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
	add_custom_command(OUTPUT ${compressed}
		COMMAND gzip -9n -c ${source} > ${compressed}
		DEPENDS ${source}
		COMMENT "Compressing the manual page ${name}")
	add_custom_target(man_${name} ALL DEPENDS ${compressed})
	add_dependencies(installable man_${name})
	install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# kiv_generated_manual_page(TEMPLATE SECTION PAGE [OPTION_FILE]): the page TEMPLATE without its
# ".in", written in the build folder by saverhost-manual PAGE (host for saverhost(1), hack for an
# add-on's XScreenSaver program, from its OPTION_FILE) and installed as kiv_manual_page does.
function(kiv_generated_manual_page template section page)
	get_filename_component(name ${template} NAME_WLE)
	set(generated ${CMAKE_CURRENT_BINARY_DIR}/${name})
	add_custom_command(OUTPUT ${generated}
		COMMAND saverhost-manual ${page} ${ARGN} ${template} ${generated}
		DEPENDS saverhost-manual ${template} ${ARGN}
		COMMENT "Writing the manual page ${name}")
	kiv_manual_page(${generated} ${section})
endfunction()

# kiv_xscreensaver_program(ADD_ON PROGRAM OPTION_FILE MANUAL_TEMPLATE): the add-on's XScreenSaver
# program, a link to saverhost that runs ADD_ON under that name (see ProgramName.h), its option
# file as PROGRAM.xml and its manual page in section 6, its options generated from the option
# file. PROGRAM must be the name the option file gives.
function(kiv_xscreensaver_program addOn program optionFile manualTemplate)
	set(link ${CMAKE_BINARY_DIR}/libexec/xscreensaver/${program})
	file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/libexec/xscreensaver)
	# The same relative link works in the build tree (build/libexec -> build/bin) and installed.
	file(CREATE_LINK ${KIV_PROGRAM_FROM_HACKDIR} ${link} SYMBOLIC)
	install(FILES ${link} DESTINATION ${KIV_INSTALL_HACKDIR})
	install(FILES ${optionFile} DESTINATION ${KIV_INSTALL_HACKCONFIGDIR} RENAME ${program}.xml)
	# saverhost-manual is built with saverhost, which a core-only build leaves out.
	if(NOT KIV_CORE_ONLY)
		kiv_generated_manual_page(${manualTemplate} 6 hack ${optionFile})
	endif()
endfunction()
