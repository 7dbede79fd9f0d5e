# kiv_attach_icon(TARGET ICON_SOURCE): after each link of TARGET, gives its file the Tracker
# icon drawn in ICON_SOURCE (see src/host/tools/IconSource.h), as attributes and inside the file.
function(kiv_attach_icon target source)
	add_dependencies(${target} kiv-icon)
	add_custom_command(TARGET ${target} POST_BUILD
		COMMAND $<TARGET_FILE:kiv-icon> ${source} $<TARGET_FILE:${target}>
		COMMENT "Attaching the icon ${source} to ${target}"
		VERBATIM)
	# A changed picture relinks the target, and so attaches again.
	set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${source})
	set_property(TARGET ${target} PROPERTY KIV_ICON_SOURCE ${source})
endfunction()

# kiv_install_with_icon(TARGET DESTINATION): installs the module TARGET, which kiv_attach_icon
# gave an icon, into DESTINATION. The icon's resources follow the ELF data, where strip (cmake
# --install --strip, the package) drops them, so a stripped copy gets them attached again.
function(kiv_install_with_icon target destination)
	get_target_property(source ${target} KIV_ICON_SOURCE)
	install(TARGETS ${target} LIBRARY DESTINATION ${destination})
	add_dependencies(installable ${target})
	set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
	install(CODE "if(CMAKE_INSTALL_DO_STRIP)
		execute_process(COMMAND \"$<TARGET_FILE:kiv-icon>\" \"${source}\" \"${installed}\"
			COMMAND_ERROR_IS_FATAL ANY)
	endif()")
endfunction()
