# Warnings on for our own code; a warning in our code is a defect.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
if(KIV_WERROR)
	add_compile_options(-Werror)
endif()
