// Links and owners checked on the way, states flattened and read back, damaged files set aside.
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

#include <deque>
#include <memory>
#include <new>
#include <optional>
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
ownerName(uid_t user)
{
	const passwd* entry = getpwuid(user);
	return entry != nullptr ? "user " + std::string(entry->pw_name)
							: "user " + std::to_string(user);
}

// Root's and the running user's own: no one else can have planted them.
bool
trusted(uid_t owner)
{
	return owner == ::geteuid() || owner == 0;
}

[[noreturn]] void
refuse(const std::filesystem::path& path, const std::string& why)
{
	throw Failure(path.string() + ": " + why);
}

// A folder's owner, or nothing when it is not there.
std::optional<uid_t>
ownerOf(const std::filesystem::path& path)
{
	struct stat facts {};
	if (::stat(path.c_str(), &facts) == 0)
		return facts.st_uid;
	if (errno != ENOENT && errno != ENOTDIR)
		refuse(path, "cannot look at it: " + systemError(errno));
	return std::nullopt;
}

// A link is followed only when it is root's or the running user's and so is the folder it
// points into: then no one else can have made it, nor swap what it names.
std::filesystem::path
checkedLinkTarget(const std::filesystem::path& link, uid_t linkOwner)
{
	if (!trusted(linkOwner))
		refuse(link,
			"is a link that belongs to " + ownerName(linkOwner)
				+ ", so it is not followed; nothing is read or stored through it");
	std::error_code error;
	const std::filesystem::path named = std::filesystem::read_symlink(link, error);
	if (error)
		refuse(link, "cannot follow the link: " + error.message());
	const std::filesystem::path target
		= (named.is_absolute() ? named : link.parent_path() / named).lexically_normal();
	const std::optional<uid_t> folderOwner = ownerOf(target.parent_path());
	if (folderOwner && !trusted(*folderOwner))
		refuse(link,
			"is a link into " + target.parent_path().string() + ", a folder of "
				+ ownerName(*folderOwner) + ", so it is not followed");
	return target;
}

// Where path leads once every link on the way is checked and followed; when part of it is not
// there, the deepest folder of it that is (the folder a new one would be made in) and false.
struct Walked {
	std::filesystem::path path;
	bool exists = false;
};

Walked
walk(const std::filesystem::path& path)
{
	std::deque<std::filesystem::path> rest;
	for (const std::filesystem::path& part : std::filesystem::absolute(path).relative_path())
		rest.push_back(part);
	std::filesystem::path here = "/";
	for (int links = 0; !rest.empty();) {
		const std::filesystem::path part = rest.front();
		rest.pop_front();
		if (part.empty() || part == ".")
			continue;
		if (part == "..") {
			here = here.parent_path();
			continue;
		}
		const std::filesystem::path next = here / part;
		struct stat facts {};
		if (::lstat(next.c_str(), &facts) != 0) {
			if (errno == ENOENT)
				return {here, false};
			refuse(next, "cannot look at it: " + systemError(errno));
		}
		if (!S_ISLNK(facts.st_mode)) {
			here = next;
			continue;
		}
		if (++links > 40)
			refuse(path, "cannot follow the link: " + systemError(ELOOP));
		const std::filesystem::path target = checkedLinkTarget(next, facts.st_uid);
		const std::filesystem::path relative = target.relative_path();
		for (auto piece = std::make_reverse_iterator(relative.end());
			 piece != std::make_reverse_iterator(relative.begin()); ++piece)
			rest.push_front(*piece);
		here = "/";
	}
	return {here, true};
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

std::filesystem::path
SettingsStore::checkedFolder(bool creating) const
{
	const Walked folder = walk(fFolder);
	const std::filesystem::path holder = folder.exists ? folder.path.parent_path() : folder.path;
	const std::optional<uid_t> holderOwner = ownerOf(holder);
	// Root never makes a file or a folder in another person's home, where that person could
	// swap it for a link at any moment.
	if (holderOwner && !trusted(*holderOwner) && folder.exists)
		refuse(folder.path,
			"lies in " + holder.string() + ", a folder of " + ownerName(*holderOwner)
				+ "; settings are not read or stored there by " + ownerName(::geteuid()));
	if (holderOwner && !trusted(*holderOwner) && creating)
		refuse(holder,
			"is a folder of " + ownerName(*holderOwner) + "; " + ownerName(::geteuid())
				+ " makes no settings folder in it, so nothing is stored");
	if (!folder.exists)
		return {};
	struct stat facts {};
	if (::stat(folder.path.c_str(), &facts) != 0)
		refuse(folder.path, "cannot look at the settings folder: " + systemError(errno));
	if (!S_ISDIR(facts.st_mode))
		refuse(folder.path, "is not a folder, so it cannot hold the settings");
	if (facts.st_uid != ::geteuid())
		refuse(folder.path,
			"belongs to " + ownerName(facts.st_uid) + ", not to " + ownerName(::geteuid())
				+ "; settings are not read or stored there");
	return folder.path;
}

void
SettingsStore::checkFile() const
{
	struct stat facts {};
	if (::lstat(fFile.c_str(), &facts) != 0 || !S_ISLNK(facts.st_mode))
		return;
	const Walked target = walk(fFile);
	struct stat named {};
	if (target.exists && ::stat(target.path.c_str(), &named) == 0 && named.st_uid != ::geteuid())
		refuse(fFile,
			"is a link to " + target.path.string() + ", a file of " + ownerName(named.st_uid)
				+ ", so it is not written through");
}

void
SettingsStore::CheckSave() const
{
	if (!checkedFolder(true).empty())
		checkFile();
}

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
	if (checkedFolder(false).empty())
		return state;
	checkFile();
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
	if (checkedFolder(true).empty()) {
		std::error_code error;
		std::filesystem::create_directories(fFolder, error);
		if (error)
			throw Failure(
				fFolder.string() + ": cannot create the settings folder: " + error.message());
	}
	// Checked again once made: what is there now is what is written into.
	checkedFolder(true);
	checkFile();

	const ssize_t size = state.FlattenedSize();
	std::vector<char> payload(size_t(size > 0 ? size : 0));
	if (size < 0 || state.Flatten(payload.data(), size) != B_OK)
		throw Failure(fFile.string() + ": cannot save: the add-on's state cannot be flattened");
	// What would be read back as damaged every time is not written at all.
	if (payload.size() > kSettingsMaxPayload)
		throw Failure(fFile.string() + ": cannot save: the add-on's state is "
			+ std::to_string(payload.size()) + " bytes, more than the "
			+ std::to_string(kSettingsMaxPayload) + " a settings file holds");

	if (fDamaged)
		keepDamagedFileAside();
	replaceFileAtomically(fFile, frameSettings(payload), observer);
}

bool
SettingsStore::Remove()
{
	// Whether the file is damaged decides between removing it and keeping it aside.
	Load();
	if (checkedFolder(false).empty())
		return false;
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
