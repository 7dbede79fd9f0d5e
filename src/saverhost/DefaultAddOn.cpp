/*
 * Locates the add-on from the running executable's own path, so the working directory plays no
 * part.
 */
#include "DefaultAddOn.h"

#include "Failure.h"

namespace saverhost {

std::filesystem::path
defaultAddOnPath()
{
	std::error_code error;
	const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error)
		throw Failure("cannot find where saverhost runs from (/proc/self/exe: " + error.message()
			+ "); give the add-on with --add-on PATH");
	// The first parent_path drops the file name, the second its folder: /opt/s/bin/saverhost leads
	// to /opt/s/add-ons.
	return program.parent_path().parent_path() / "add-ons" / defaultAddOnName();
}

const char*
defaultAddOnName()
{
	return SAVERHOST_ADD_ON;
}

std::filesystem::path
addOnOrDefault(const std::filesystem::path& given)
{
	return given.empty() ? defaultAddOnPath() : given;
}

} // namespace saverhost
