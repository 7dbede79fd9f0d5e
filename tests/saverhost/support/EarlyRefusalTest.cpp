// Inputs and outputs the real program cannot use are refused with one line before anything is
// drawn, and never block it: a run long enough to take minutes ends at once.
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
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
