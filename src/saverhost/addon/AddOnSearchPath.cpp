// The add-on folders found from /proc/self/exe and HOME, and the first image of a name in them.
#include "addon/AddOnSearchPath.h"

#include "support/Failure.h"

#include <cstdlib>
#include <string>

namespace saverhost {

namespace {

bool
isRegularFile(const std::filesystem::path& path)
{
	std::error_code error;
	return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::vector<std::filesystem::path>
addOnFolders()
{
	std::error_code error;
	const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error)
		throw Failure("cannot find where saverhost runs from (/proc/self/exe: " + error.message()
			+ "); give the add-on with --add-on PATH");
	const std::filesystem::path bin = program.parent_path();
	std::vector<std::filesystem::path> folders
		= {(bin / SAVERHOST_ADDON_DIR_FROM_PROGRAM).lexically_normal(),
			(bin / ".." / "add-ons").lexically_normal()};
	// Only an absolute home: a relative one would make the lookup depend on the working folder.
	const char* home = std::getenv("HOME");
	if (home != nullptr && home[0] == '/')
		folders.push_back(std::filesystem::path(home) / ".local/lib/saverhost/add-ons");
	return folders;
}

std::filesystem::path
findAddOn(std::string_view name)
{
	const std::vector<std::filesystem::path> folders = addOnFolders();
	std::string looked;
	for (const std::filesystem::path& folder : folders) {
		if (isRegularFile(folder / name))
			return folder / name;
		looked += (looked.empty() ? "" : ", ") + folder.string();
	}
	throw Failure(
		"no add-on " + std::string(name) + " in " + looked + "; give its image with --add-on PATH");
}

} // namespace saverhost
