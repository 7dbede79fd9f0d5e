// Loading an add-on image: the file checked, the loader's refusal explained, the entry found.
#include "addon/AddOnImage.h"

#include "support/Failure.h"

#include <Message.h>

#include <ImageFile.h>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace saverhost {

namespace {

constexpr const char* kEntryName = "instantiate_screen_saver";

void
checkFile(const std::filesystem::path& path)
{
	struct stat facts = {};
	if (::stat(path.c_str(), &facts) != 0) {
		if (errno == ENOENT)
			throw Failure(path.string() + ": no such add-on file");
		throw Failure(path.string() + ": cannot open the add-on: " + systemError(errno));
	}
	if (S_ISDIR(facts.st_mode))
		throw Failure(path.string() + ": is a folder, not an add-on image");
	// A FIFO or a device would block the loader or feed it without end.
	if (!S_ISREG(facts.st_mode))
		throw Failure(path.string() + ": is not a regular file, so it is no add-on image");
	if (::access(path.c_str(), R_OK) != 0)
		throw Failure(path.string() + ": cannot open the add-on: " + systemError(errno));
}

// A damaged image's symbol names are any bytes: escaped, they cannot upset a terminal.
std::string
printable(const std::string& text)
{
	std::string shown;
	for (const char c : text) {
		const auto byte = static_cast<unsigned char>(c);
		if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
			shown += c;
			continue;
		}
		char escaped[8];
		std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
		shown += escaped;
	}
	return shown;
}

// Why the dynamic loader refuses the file, in its own words without the path it repeats.
std::string
loaderReason(const std::filesystem::path& path)
{
	// Bound now, as the loader did: lazily, a missing symbol would go unsaid.
	void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (handle != nullptr) {
		::dlclose(handle);
		return "";
	}
	std::string reason = ::dlerror();
	const std::string prefix = path.string() + ": ";
	if (reason.compare(0, prefix.size(), prefix) == 0)
		reason.erase(0, prefix.size());
	return printable(reason);
}

} // namespace

AddOnImage::AddOnImage(std::filesystem::path path) :
	fPath(std::move(path))
{
	checkFile(fPath);
	fImage = load_add_on(fPath.c_str());
	if (fImage < 0) {
		// The loader is asked only about a file it can map without faulting.
		const char* problem = host::imageFileProblem(fPath.c_str());
		const std::string reason = problem != nullptr ? printable(problem) : loaderReason(fPath);
		throw Failure(fPath.string() + ": not a loadable add-on image"
			+ (reason.empty() ? std::string() : " (" + reason + ")"));
	}
	void* entry = nullptr;
	if (get_image_symbol(fImage, kEntryName, B_SYMBOL_TYPE_TEXT, &entry) != B_OK
		|| entry == nullptr) {
		unload_add_on(fImage);
		throw Failure(
			fPath.string() + ": not a screen-saver add-on: it has no " + kEntryName + " entry");
	}
	fEntry = reinterpret_cast<decltype(&instantiate_screen_saver)>(entry);
}

AddOnImage::~AddOnImage()
{
	unload_add_on(fImage);
}

std::unique_ptr<BScreenSaver>
AddOnImage::Instantiate(BMessage* state) const
{
	std::unique_ptr<BScreenSaver> saver(fEntry(state, fImage));
	if (!saver)
		throw Failure(fPath.string() + ": " + kEntryName + " returned no saver");
	const status_t status = saver->InitCheck();
	if (status != B_OK)
		throw Failure(fPath.string() + ": the saver was not made fully (InitCheck returned "
			+ std::to_string(status) + ")");
	return saver;
}

} // namespace saverhost
