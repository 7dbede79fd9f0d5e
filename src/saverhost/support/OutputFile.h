// A path named for output: a file replaced atomically, or a stream such as "-" written through.
#ifndef SAVERHOST_OUTPUT_FILE_H
#define SAVERHOST_OUTPUT_FILE_H

#include <filesystem>
#include <span>
#include <string>

namespace saverhost {

// A path a person named for a command's output, told apart before anything is drawn:
//  - a regular file, a new name, or a link to either: replaced atomically (AtomicFile.h);
//  - "-", standard output under any of its names (/dev/stdout, /dev/fd/1), a character device
//    or a FIFO: written straight through as a stream, never replaced or removed.
// A folder, a block device, a socket, a name in a folder that does not exist or takes no new file
// (read-only), and standard output on a terminal are refused.
class OutputFile {
public:
	// Throws Failure naming the path when nothing can be written there.
	explicit OutputFile(std::filesystem::path path);

	const std::filesystem::path& Path() const { return fPath; }
	bool IsStream() const { return fStream; }
	// Whether the bytes go where the program's own messages would go.
	bool IsStandardOutput() const { return fStandardOutput; }
	// The name for messages.
	std::string Name() const;

	// Writes bytes whole; what is the noun for messages ("the animation"). Throws Failure
	// naming the path.
	void Write(std::span<const char> bytes, const char* what) const;

private:
	void refuseTerminal() const;

	std::filesystem::path fPath;
	int fDescriptor = -1; // a stream that is one of the program's own descriptors
	bool fStream = false;
	bool fStandardOutput = false;
};

// Whether path would be written as a stream: "-", standard output, a character device or a
// FIFO. Such a name needs no extension to say what it holds. Never throws.
bool namesStream(const std::filesystem::path& path) noexcept;

// Whether path is "-" or names the file the program's standard output is, without throwing.
bool namesStandardOutput(const std::filesystem::path& path) noexcept;

} // namespace saverhost

#endif
