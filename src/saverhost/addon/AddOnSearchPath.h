// Where add-on images are looked up: beside the program, the build tree's folder, the person's.
#ifndef SAVERHOST_ADD_ON_SEARCH_PATH_H
#define SAVERHOST_ADD_ON_SEARCH_PATH_H

#include <filesystem>
#include <string_view>
#include <vector>

namespace saverhost {

// The folders add-on images are looked up in, in order: the host's own add-on folder beside the
// program (SAVERHOST_ADDON_DIR_FROM_PROGRAM, such as ../lib/saverhost/add-ons), the build
// tree's (../add-ons), then the person's own (~/.local/lib/saverhost/add-ons). Throws
// Failure when the program cannot tell where it runs from.
std::vector<std::filesystem::path> addOnFolders();

// The first image called NAME along the folders; Failure naming the folders when there is none.
std::filesystem::path findAddOn(std::string_view name);

} // namespace saverhost

#endif
