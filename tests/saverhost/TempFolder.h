// A fresh temporary folder for a test, removed with all in it, and whole-file reads and writes.
#ifndef SAVERHOST_TESTS_TEMP_FOLDER_H
#define SAVERHOST_TESTS_TEMP_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
	TempFolder()
	{
		std::string folderName = (std::filesystem::temp_directory_path() / "saverhost-test-XXXXXX");
		// mkdtemp replaces the six X's in place, so it needs the string's own writable buffer, and
		// the final name is known only afterwards.
		if (::mkdtemp(folderName.data()) == nullptr)
			std::abort();
		fPath = folderName;
	}
	~TempFolder()
	{
		// The error codes keep the destructor from throwing. Owner rights are added back first,
		// since a folder without write permission can't be emptied.
		std::error_code ignored;
		std::filesystem::permissions(
			fPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
		std::filesystem::remove_all(fPath, ignored);
	}
	// A copy would remove the folder while the other object still used it.
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	const std::filesystem::path& Path() const { return fPath; }
	std::filesystem::path operator/(const std::string& name) const { return fPath / name; }

private:
	std::filesystem::path fPath;
};

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<char>
readBytes(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void
writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), std::streamsize(bytes.size()));
}

#endif
