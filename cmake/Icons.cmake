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
endfunction()
