// Output paths: files replaced, FIFOs and devices streamed, standard output under each name.
#include "support/OutputFile.h"

#include "support/Failure.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace saverhost {
namespace {

namespace fs = std::filesystem;

const std::vector<char> kBytes = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

// Every kind of path a person may name: what the program does with it, and what is there after.
TEST(OutputTargetTest, EachKindOfPathIsReplacedOrStreamedOrRefused)
{
	TempFolder folder;
	writeBytes(folder / "old.png", {'o', 'l', 'd'});
	fs::create_directory(folder / "real");
	writeBytes(folder / "real" / "file.png", {'o', 'l', 'd'});
	fs::create_symlink("real/file.png", folder / "link.png");
	fs::create_directory(folder / "folder");

	const struct {
		fs::path path;
		bool stream;
		const char* refusal; // empty: written
	} cases[] = {
		{folder / "new.png", false, ""},
		{folder / "old.png", false, ""},
		{folder / "link.png", false, ""},
		{"/dev/null", true, ""},
		{folder / "folder", false, "is a folder"},
		{folder / "missing" / "new.png", false, "No such file or directory"},
		{folder / "old.png" / "new.png", false, "Not a directory"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.path.string());
		if (*c.refusal != '\0') {
			try {
				OutputFile target(c.path);
				ADD_FAILURE() << "accepted";
			} catch (const Failure& failure) {
				const std::string text = failure.what();
				EXPECT_EQ(text.rfind(c.path.string() + ": ", 0), 0u) << text;
				EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
			}
			continue;
		}
		const OutputFile target(c.path);
		EXPECT_EQ(target.IsStream(), c.stream);
		target.Write(kBytes, "the picture");
		if (!c.stream) {
			EXPECT_EQ(readBytes(c.path), kBytes);
		}
	}
	EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
	EXPECT_EQ(readBytes(folder / "real" / "file.png"), kBytes);
	EXPECT_TRUE(fs::is_character_file("/dev/null"));
	EXPECT_TRUE(fs::is_directory(folder / "folder"));
	EXPECT_FALSE(fs::exists(folder / "missing"));
}

// A FIFO is written into, not replaced: whoever reads it gets the bytes.
TEST(OutputTargetTest, AFifoReceivesTheBytesAndStays)
{
	TempFolder folder;
	const fs::path fifo = folder / "pipe.webp";
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	std::vector<char> received;
	std::thread reader([&] { received = readBytes(fifo); });
	const OutputFile target(fifo);
	EXPECT_TRUE(target.IsStream());
	target.Write(kBytes, "the animation");
	reader.join();
	EXPECT_EQ(received, kBytes);
	EXPECT_TRUE(fs::is_fifo(fifo));
}

// A device that refuses the bytes is a failure naming it; the device stays what it was.
TEST(OutputTargetTest, AFullDeviceIsAFailureAndStaysADevice)
{
	const OutputFile target("/dev/full");
	try {
		target.Write(kBytes, "the animation");
		ADD_FAILURE() << "no failure reported";
	} catch (const Failure& failure) {
		EXPECT_EQ(std::string(failure.what()),
			"/dev/full: cannot write the animation: No space left on device");
	}
	EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// "-" and the names of standard output write to the descriptor the program was given.
TEST(OutputTargetTest, StandardOutputUnderEachOfItsNames)
{
	TempFolder folder;
	for (const char* name : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
		SCOPED_TRACE(name);
		const fs::path file = folder / "stdout";
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
			if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0)
				_exit(3);
			try {
				const OutputFile target(name);
				if (!target.IsStandardOutput() || !target.IsStream())
					_exit(4);
				target.Write(kBytes, "the picture");
			} catch (...) {
				_exit(5);
			}
			_exit(0);
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(WEXITSTATUS(status), 0);
		EXPECT_EQ(readBytes(file), kBytes);
		EXPECT_EQ(
			std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
	}
}

} // namespace
} // namespace saverhost
