# The panel's part of libbe: fonts and text, the controls, tabs and the text view. Included by
# this folder's CMakeLists.txt once the be library exists.
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

set(KIV_PANEL_SOURCES
	${CMAKE_CURRENT_LIST_DIR}/app/Invoker.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/Control.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/Font.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/FontEngine.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/Slider.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/TabView.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/TextView.cpp
	${CMAKE_CURRENT_LIST_DIR}/interface/ViewText.cpp)

target_sources(be PRIVATE ${KIV_PANEL_SOURCES})
target_link_libraries(be PRIVATE Freetype::Freetype PkgConfig::FONTCONFIG)
