// Inputs and outputs the real program cannot use are refused with one line before anything is
// drawn, and never block it: a run long enough to take minutes ends at once.
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace saverhost {
namespace {

namespace fs = std::filesystem;

struct RefusalCase {
	const char* name;
	std::function<void(const fs::path& work)> prepare;
	std::vector<std::string> arguments; // after "run --frames 1000000"
	const char* said;
};

TEST(EarlyRefusalTest, WhatCannotBeUsedIsRefusedAtOnce)
{
	const RefusalCase cases[] = {
		{"a read-only folder",
			[](const fs::path& work) {
				fs::create_directory(work / "locked");
				fs::permissions(work / "locked", fs::perms(0555));
			},
			{"--size", "800x600", "--out", "locked/out.webp"},
			"locked/out.webp: cannot create a temporary file"},
		{"a FIFO as the screen",
			[](const fs::path& work) { ASSERT_EQ(::mkfifo((work / "p.png").c_str(), 0600), 0); },
			{"--screen", "p.png"}, "p.png: is not a regular file"},
		{"a FIFO as the add-on",
			[](const fs::path& work) { ASSERT_EQ(::mkfifo((work / "addon").c_str(), 0600), 0); },
			{"--size", "800x600", "--add-on", "./addon"}, "addon: is not a regular file"},
		{"a name longer than a folder entry takes", [](const fs::path&) {},
			{"--size", "800x600", "--out", std::string(252, 'n') + ".webp"}, "File name too long"},
	};
	for (const RefusalCase& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder work;
		TempFolder config;
		c.prepare(work.Path());
		ProgramSetup setup{work.Path(), config.Path()};
		setup.boundByPermissions = true;
		// Killed, it would have drawn on: what should have been refused was not.
		setup.wrapper = {"timeout", "-s", "KILL", "60"};
		std::vector<std::string> arguments = {"run", "--frames", "1000000"};
		arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
		const ProgramResult result = runSaverhost(setup, arguments);
		EXPECT_EQ(result.exitCode, 1) << result.Describe();
		EXPECT_NE(result.err.find(c.said), std::string::npos) << result.Describe();
		EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.Describe();
		for (const auto& entry : fs::recursive_directory_iterator(work.Path()))
			EXPECT_FALSE(entry.is_regular_file()) << entry.path() << " is left";
	}
}

// Only a PNG's signature and header, of a picture width x height: enough to be refused by its size
// before any pixel is decoded.
void
writePngHeader(const fs::path& path, uint32_t width, uint32_t height)
{
	const auto bigEndian = [](std::string& to, uint32_t value) {
		for (int shift = 24; shift >= 0; shift -= 8)
			to += char(value >> shift);
	};
	std::string bytes = "\x89PNG\r\n\x1a\n";
	const auto chunk = [&](std::string typeAndData) {
		bigEndian(bytes, uint32_t(typeAndData.size() - 4));
		bytes += typeAndData;
		bigEndian(bytes,
			uint32_t(::crc32(
				0, reinterpret_cast<const Bytef*>(typeAndData.data()), uInt(typeAndData.size()))));
	};
	std::string header = "IHDR";
	bigEndian(header, width);
	bigEndian(header, height);
	header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, not interlaced
	chunk(header);
	// The reader looks at the header up to the first pixel data, which never comes.
	chunk("IDAT");
	chunk("IEND");
	std::ofstream(path, std::ios::binary) << bytes;
}

// A run its memory cannot hold is refused from the screen's size alone, saying how much it needs,
// before the picture is decoded or the desktop painted: never an allocation failing halfway.
TEST(EarlyRefusalTest, ARunTooLargeForTheMemoryIsRefusedBeforeItsScreenIsMade)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	GTEST_SKIP() << "a sanitizer reserves its shadow memory beyond any address-space limit";
#endif
	const RefusalCase cases[] = {
		{"a picture", [](const fs::path& work) { writePngHeader(work / "big.png", 16000, 16000); },
			{"--screen", "big.png"},
			"big.png: a run on a screen of 16000x16000 pixels needs about 5.7 GiB"},
		{"the built-in desktop", [](const fs::path&) {}, {"--size", "16384x16384"},
			"the built-in desktop: a run on a screen of 16384x16384 pixels needs about 6.0 GiB"},
		{"an 8-bit screen", [](const fs::path&) {}, {"--size", "16384x16384", "--depth", "8"},
			"16384x16384 pixels needs about 3.8 GiB of memory"},
	};
	for (const RefusalCase& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder work;
		TempFolder config;
		c.prepare(work.Path());
		ProgramSetup setup{work.Path(), config.Path()};
		// An address space of 1 GiB holds the program and a small run, not these.
		setup.wrapper = {"prlimit", "--as=1073741824"};
		std::vector<std::string> arguments = {"run", "--frames", "2", "--out", "out.webp"};
		arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
		const ProgramResult result = runSaverhost(setup, arguments);
		EXPECT_EQ(result.exitCode, 1) << result.Describe();
		EXPECT_NE(result.err.find(c.said), std::string::npos) << result.Describe();
		EXPECT_NE(result.err.find("(the address-space limit, ulimit -v)"), std::string::npos)
			<< result.Describe();
		EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.Describe();
		EXPECT_FALSE(fs::exists(work / "out.webp"));
	}
	// Under the same limit a run that fits is drawn: the room is not misjudged.
	TempFolder work;
	TempFolder config;
	ProgramSetup setup{work.Path(), config.Path()};
	setup.wrapper = {"prlimit", "--as=1073741824"};
	const ProgramResult small
		= runSaverhost(setup, {"run", "--frames", "2", "--size", "800x600", "--out", "out.webp"});
	EXPECT_EQ(small.exitCode, 0) << small.Describe();
}

// WebP takes 16383 pixels a side at most: a wider or higher run is bad usage, said before drawing.
TEST(EarlyRefusalTest, ARunLargerThanWebPTakesIsBadUsage)
{
	for (const char* size : {"16384x1", "1x16384"}) {
		SCOPED_TRACE(size);
		TempFolder work;
		TempFolder config;
		ProgramSetup setup{work.Path(), config.Path()};
		setup.wrapper = {"timeout", "-s", "KILL", "60"};
		const ProgramResult result = runSaverhost(
			setup, {"run", "--frames", "1000000", "--size", size, "--out", "x.webp"});
		EXPECT_EQ(result.exitCode, 2) << result.Describe();
		EXPECT_NE(
			result.err.find("a WebP animation is at most 16383 pixels a side"), std::string::npos)
			<< result.Describe();
		EXPECT_FALSE(fs::exists(work / "x.webp"));
	}
}

// A FIFO is a stream to write into, but one no program reads is a failure, not a run that hangs.
TEST(EarlyRefusalTest, AFifoWithoutAReaderEndsTheRun)
{
	TempFolder work;
	TempFolder config;
	ASSERT_EQ(::mkfifo((work / "pipe.webp").c_str(), 0600), 0);
	ProgramSetup setup{work.Path(), config.Path()};
	setup.wrapper = {"timeout", "-s", "KILL", "60"};
	const ProgramResult result
		= runSaverhost(setup, {"run", "--size", "16x12", "--frames", "2", "--out", "pipe.webp"});
	EXPECT_EQ(result.exitCode, 1) << result.Describe();
	EXPECT_NE(result.err.find("pipe.webp: no program reads from the FIFO"), std::string::npos)
		<< result.Describe();
	EXPECT_TRUE(fs::is_fifo(work / "pipe.webp"));
}

} // namespace
} // namespace saverhost
