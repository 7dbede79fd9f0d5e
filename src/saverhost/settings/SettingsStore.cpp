#include "settings/SettingsStore.h"

#include "support/Failure.h"
#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <vector>

namespace saverhost {

namespace {

// Reads the whole file; false when it does not exist. A file larger than any settings file is
// read only far enough to be recognised as foreign.
bool
readSettingsFile(const std::filesystem::path& path, std::vector<char>& bytes)
{
	// Closed on every way out, a failed allocation of the bytes included.
	struct Closer {
		void operator()(FILE* file) const { std::fclose(file); }
	};
	std::unique_ptr<FILE, Closer> file(std::fopen(path.c_str(), "rb"));
	if (file == nullptr) {
		if (errno == ENOENT)
			return false;
		throw Failure(path.string() + ": cannot read the settings: " + systemError(errno));
	}
	const size_t limit = kSettingsHeaderSize + kSettingsMaxPayload + 1;
	bytes.clear();
	char chunk[8192];
	size_t got = 0;
	while (bytes.size() < limit && (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
		bytes.insert(bytes.end(), chunk, chunk + got);
	const bool failed = std::ferror(file.get()) != 0;
	const int error = errno;
	file.reset();
	if (failed)
		throw Failure(path.string() + ": cannot read the settings: " + systemError(error));
	return true;
}

std::string
timestamp()
{
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	char text[32];
	std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
	return text;
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path folder, const std::string& addOnName) :
	fFolder(std::move(folder)),
	fFile(fFolder / (addOnName + ".settings"))
{
}

std::filesystem::path
SettingsStore::DefaultFolder()
{
	// The XDG rules ignore a relative $XDG_CONFIG_HOME.
	const char* config = std::getenv("XDG_CONFIG_HOME");
	if (config != nullptr && config[0] == '/')
		return std::filesystem::path(config) / "saverhost";
	const char* home = std::getenv("HOME");
	if (home == nullptr || home[0] == '\0') {
		const passwd* user = getpwuid(getuid());
		home = user != nullptr ? user->pw_dir : nullptr;
	}
	if (home == nullptr || home[0] == '\0')
		throw Failure("cannot find the settings folder: neither XDG_CONFIG_HOME nor HOME is set");
	return std::filesystem::path(home) / ".config" / "saverhost";
}

BMessage
SettingsStore::Load()
{
	fWarning.clear();
	fDamaged = false;
	BMessage state;
	std::vector<char> bytes;
	if (!readSettingsFile(fFile, bytes))
		return state;

	const UnframedSettings unframed = unframeSettings(bytes);
	std::string problem = unframed.problem;
	if (unframed.ok) {
		const status_t status
			= state.Unflatten(unframed.payload.data(), ssize_t(unframed.payload.size()));
		// Memory running out says nothing of the file, which must not be kept aside for it.
		if (status == B_NO_MEMORY)
			throw std::bad_alloc();
		if (status != B_OK) {
			problem = "damaged: the stored message cannot be read";
			state.MakeEmpty();
		}
	}
	if (!problem.empty()) {
		fDamaged = true;
		fWarning = fFile.string() + ": " + problem
			+ "; using the add-on's defaults (the file is kept aside at the next save)";
	}
	return state;
}

void
SettingsStore::Save(const BMessage& state, const ReplaceObserver& observer)
{
	std::error_code error;
	std::filesystem::create_directories(fFolder, error);
	if (error)
		throw Failure(fFolder.string() + ": cannot create the settings folder: " + error.message());

	const ssize_t size = state.FlattenedSize();
	std::vector<char> payload(size_t(size > 0 ? size : 0));
	if (size < 0 || state.Flatten(payload.data(), size) != B_OK)
		throw Failure(fFile.string() + ": cannot save: the add-on's state cannot be flattened");

	if (fDamaged)
		keepDamagedFileAside();
	replaceFileAtomically(fFile, frameSettings(payload), observer);
}

bool
SettingsStore::Remove()
{
	// Whether the file is damaged decides between removing it and keeping it aside.
	Load();
	struct stat file {};
	if (::lstat(fFile.c_str(), &file) != 0) {
		if (errno == ENOENT)
			return false;
		throw Failure(fFile.string() + ": cannot look at the settings: " + systemError(errno));
	}
	if (!S_ISREG(file.st_mode))
		throw Failure(fFile.string() + ": is not a regular file, so it is not removed");
	if (fDamaged) {
		keepDamagedFileAside();
		return true;
	}
	if (::unlink(fFile.c_str()) != 0)
		throw Failure(fFile.string() + ": cannot remove the settings: " + systemError(errno));
	return true;
}

void
SettingsStore::keepDamagedFileAside()
{
	// Through a link, the damaged file it names is kept aside and the link stays.
	const std::filesystem::path file = replacedFile(fFile);
	const std::string base = file.string() + ".damaged-" + timestamp();
	for (int attempt = 0; attempt < 1000; attempt++) {
		const std::filesystem::path aside
			= attempt == 0 ? base : base + "-" + std::to_string(attempt);
		// RENAME_NOREPLACE: an earlier damaged copy is never overwritten.
		if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
			fKeptAside = aside;
			fDamaged = false;
			return;
		}
		if (errno == ENOENT) {
			fDamaged = false;
			return;
		}
		if (errno != EEXIST)
			throw Failure(
				fFile.string() + ": cannot keep the damaged settings aside: " + systemError(errno));
	}
	throw Failure(fFile.string() + ": cannot keep the damaged settings aside: too many copies");
}

} // namespace saverhost
