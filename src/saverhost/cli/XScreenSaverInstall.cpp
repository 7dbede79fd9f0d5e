// The xscreensaver-install command.
#include "cli/XScreenSaverInstall.h"

#include "addon/DefaultAddOn.h"
#include "addon/OptionFile.h"
#include "cli/ProgramsList.h"
#include "cli/Reports.h"
#include "support/AtomicFile.h"
#include "support/Failure.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <optional>

namespace saverhost {

namespace {

// Where Debian's XScreenSaver looks for its programs: one there is named by its name alone.
const std::filesystem::path kDaemonProgramFolder = "/usr/libexec/xscreensaver";

// Adds the add-on's program to the person's ~/.xscreensaver without overwriting what another
// process saves there meanwhile. The file's state is taken first, then its text is read, and the
// state is compared again after the reading and once more in the callback handed to the final
// replacement. In between, the programs list is located in the text, searched for the program and
// extended in memory. Problems are thrown as Failure; a program already listed ends the command
// successfully with nothing written.
struct FileState {
	dev_t device;
	ino_t inode;
	off_t size;
	timespec modified;
	timespec changed;

	// A file renamed over the old one shows in the inode, and an edit in place that keeps the size
	// and sets the modification time back still shows in the change time. The timespec parts are
	// compared one by one because the type has no operator== of its own.
	bool operator==(const FileState& other) const
	{
		return device == other.device && inode == other.inode && size == other.size
			&& modified.tv_sec == other.modified.tv_sec
			&& modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec
			&& changed.tv_nsec == other.changed.tv_nsec;
	}
};

std::optional<FileState>
stateOf(const std::filesystem::path& path)
{
	struct stat status {};
	if (stat(path.c_str(), &status) != 0) {
		// Only a missing file is an ordinary answer, given as an empty optional; other errors,
		// such as a folder that may not be searched, are thrown.
		if (errno == ENOENT)
			return std::nullopt;
		throw Failure(path.string() + ": " + systemError(errno));
	}
	return FileState{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

// xscreensaver-settings saves the file as FILE.XXXXXXXX (eight hex digits), renamed over it.
std::optional<std::filesystem::path>
settingsTemporary(const std::filesystem::path& file)
{
	const std::string prefix = file.filename().string() + ".";
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
		const std::string name = entry.path().filename().string();
		// For .xscreensaver this accepts .xscreensaver.1a2b3c4d but not
		// .xscreensaver.saverhost-backup, whose ending is longer than eight characters.
		if (name.size() != prefix.size() + 8 || !name.starts_with(prefix))
			continue;
		bool hex = true;
		// isxdigit is undefined for negative values other than EOF, which a plain char above 127
		// can be; hence the cast.
		for (size_t i = prefix.size(); i < name.size(); i++)
			hex = hex && std::isxdigit(static_cast<unsigned char>(name[i]));
		if (hex)
			return entry.path();
	}
	return std::nullopt;
}

void
refuseWhileWritten(const std::filesystem::path& file, const FileState& read)
{
	if (const std::optional<std::filesystem::path> temporary = settingsTemporary(file))
		throw Failure("xscreensaver-settings is saving " + file.string() + " ("
			+ temporary->string()
			+ " is there); try again when it is done, or remove that file if no "
			  "xscreensaver-settings runs");
	// A file that has since been removed gives an empty optional, which also differs from the
	// state read, so it is refused too.
	if (stateOf(file) != read)
		throw Failure(file.string()
			+ " changed while it was read (xscreensaver-settings saving "
			  "it?); nothing was changed, try again");
}

std::string
wholeFile(const std::filesystem::path& file)
{
	std::FILE* in = std::fopen(file.c_str(), "rb");
	if (in == nullptr)
		throw Failure(file.string() + ": " + systemError(errno));
	std::string text;
	char block[8192];
	size_t got = 0;
	while ((got = std::fread(block, 1, sizeof block, in)) > 0)
		text.append(block, got);
	// fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
	// errno is saved before fclose can overwrite it.
	const bool failed = std::ferror(in) != 0;
	const int readError = errno;
	std::fclose(in);
	if (failed)
		throw Failure(file.string() + ": cannot be read: " + systemError(readError));
	return text;
}

// The program's line: its name alone where the daemon looks for programs, else its path.
std::string
programCommand(const std::string& program)
{
	std::error_code error;
	const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
	if (error)
		throw Failure(
			"cannot find where saverhost runs from (/proc/self/exe: " + error.message() + ")");
	// From /usr/bin/saverhost this gives /usr/libexec/xscreensaver/PROGRAM. The ".." is removed
	// lexically, because the comparison with kDaemonProgramFolder below is one of path text.
	const std::filesystem::path link
		= (self.parent_path() / ".." / "libexec" / "xscreensaver" / program).lexically_normal();
	if (!std::filesystem::exists(link, error))
		throw Failure("there is no XScreenSaver program " + program + " beside saverhost ("
			+ link.string() + ")");
	return link.parent_path() == kDaemonProgramFolder ? program : link.string();
}

} // namespace

int
installInXScreenSaver(const Options& options)
{
	const std::filesystem::path image = addOnOrDefault(options.addOn);
	const std::filesystem::path optionFile = optionFileOf(image);
	std::error_code error;
	if (!std::filesystem::exists(optionFile, error))
		throw Failure(image.filename().string() + " has no option file (" + optionFile.string()
			+ ") to name its XScreenSaver program");
	const OptionFile described = readOptionFile(optionFile);
	const std::string command = programCommand(described.program);

	const char* home = std::getenv("HOME");
	if (home == nullptr || *home == '\0')
		throw Failure("HOME is not set, so there is no ~/.xscreensaver to add the program to");
	const std::filesystem::path file = std::filesystem::path(home) / ".xscreensaver";
	// Taken before the file is read: a state taken afterwards would already include a change made
	// during the reading, and the comparison would miss it.
	const std::optional<FileState> before = stateOf(file);
	// The daemon reads its whole list from the file once it is there: one holding this line
	// alone would leave it no other program.
	if (!before)
		throw Failure(file.string() + " does not exist yet; start xscreensaver-settings once, "
			+ "which writes it with XScreenSaver's own list of programs, then run this again");
	const std::string text = wholeFile(file);
	refuseWhileWritten(file, *before);

	const std::optional<ProgramsList> list = findProgramsList(text);
	if (!list)
		throw Failure(file.string() + " has no programs: list; choose any saver in "
			+ "xscreensaver-settings once, which writes it, then run this again");
	const std::string entry = "\"" + described.label + "\"  " + command + " --root";
	// The search is for the program's name, not the whole entry, so a line with another label or
	// other arguments can count as present.
	if (listsProgram(text, *list, described.program)) {
		say(options, file.string() + " runs " + described.program + " already; nothing changed");
		return kExitSuccess;
	}

	// The entry ends in a backslash and the letter n, two characters as XScreenSaver's file writes
	// them, not a line break.
	const std::string changed = withEntryAdded(text, *list, entry + " \\n");
	const std::filesystem::path backup = file.string() + kXScreenSaverBackupSuffix;
	// The backup is written from the text already in memory and before the file itself is
	// replaced, so the old content is on disk under one name or the other throughout.
	replaceFileAtomically(backup, text);
	// The last look before the new file takes the old one's place.
	replaceFileAtomically(file, changed, [&](ReplaceStep) { refuseWhileWritten(file, *before); });
	say(options,
		"Added " + entry + " to the programs: list of " + file.string()
			+ "; the old file is kept as " + backup.string() + ". Choose \"" + described.label
			+ "\" in xscreensaver-settings.");
	return kExitSuccess;
}

} // namespace saverhost
