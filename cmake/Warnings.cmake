# Warnings on for our own code; a warning in our code is a defect. The presets the scripts and CI
# use (CMakePresets.json) turn KIV_WERROR on, so that a warning fails the build there; a build by
# hand keeps it off, so that a newer compiler's new warning does not stop a user.
option(KIV_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(KIV_WERROR)
	add_compile_options(-Werror)
endif()
