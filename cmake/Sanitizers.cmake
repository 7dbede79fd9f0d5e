# The sanitizer builds KIV_SANITIZE picks (address, thread, fuzzer) and the no-undefined link.
if(KIV_SANITIZE STREQUAL "address")
	set(kivSanitizeFlags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(KIV_SANITIZE STREQUAL "thread")
	set(kivSanitizeFlags -fsanitize=thread -fno-omit-frame-pointer)
elseif(KIV_SANITIZE STREQUAL "fuzzer")
	if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
		message(FATAL_ERROR "KIV_SANITIZE=fuzzer needs clang (libFuzzer): use the fuzz preset")
	endif()
	# Everything is instrumented for coverage and checked; only the fuzz targets link libFuzzer's
	# main (fuzz/CMakeLists.txt).
	add_compile_options(-fsanitize=fuzzer-no-link)
	set(kivSanitizeFlags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(NOT KIV_SANITIZE STREQUAL "")
	message(FATAL_ERROR "KIV_SANITIZE must be empty, address, thread or fuzzer, not '${KIV_SANITIZE}'")
endif()
if(kivSanitizeFlags)
	add_compile_options(${kivSanitizeFlags})
	add_link_options(${kivSanitizeFlags})
endif()

# Shared libraries and add-on images are linked with every reference resolved, so that a missing
# symbol fails the link and not the load. clang links its sanitizer runtimes into programs only,
# so in the fuzz build a library's references to them are resolved by the program.
if(KIV_SANITIZE STREQUAL "fuzzer")
	set(KIV_LINK_NO_UNDEFINED "")
else()
	set(KIV_LINK_NO_UNDEFINED -Wl,--no-undefined)
endif()
