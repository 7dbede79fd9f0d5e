// The default add-on looked up by its build name; a program's add-on by scanning option files.
#include "addon/DefaultAddOn.h"

#include "addon/AddOnSearchPath.h"
#include "support/Failure.h"
#include "addon/OptionFile.h"

#include <algorithm>
#include <vector>

namespace saverhost {

std::filesystem::path
defaultAddOnPath()
{
	return findAddOn(defaultAddOnName());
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

std::filesystem::path
addOnOfProgram(const std::string& program)
{
	std::string damaged;
	std::string looked;
	for (const std::filesystem::path& folder : addOnFolders()) {
		std::vector<std::filesystem::path> files;
		std::error_code error;
		for (const auto& entry : std::filesystem::directory_iterator(folder, error))
			if (entry.path().extension() == ".xml")
				files.push_back(entry.path());
		// The first in name order, whatever order the folder lists them in.
		std::sort(files.begin(), files.end());
		for (const std::filesystem::path& file : files) {
			std::filesystem::path image = file;
			image.replace_extension();
			if (!std::filesystem::is_regular_file(image, error))
				continue;
			try {
				if (readOptionFile(file).program == program)
					return image;
			} catch (const Failure& failure) {
				// Another add-on's damaged file does not stop this program; it is named if it
				// might have been this one's.
				damaged += std::string("; ") + failure.what();
			}
		}
		looked += (looked.empty() ? "" : ", ") + folder.string();
	}
	throw Failure("no add-on in " + looked + " has an option file for the program '" + program
		+ "'; give the add-on with --add-on PATH" + damaged);
}

} // namespace saverhost
