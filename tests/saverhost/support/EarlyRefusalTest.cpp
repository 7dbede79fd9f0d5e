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
	std::vector<std::string> arguments; // after "run --size 800x600 --frames 1000000"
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
			{"--out", "locked/out.webp"}, "locked/out.webp: cannot create a temporary file"},
		{"a name longer than a folder entry takes", [](const fs::path&) {},
			{"--out", std::string(252, 'n') + ".webp"}, "File name too long"},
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
		std::vector<std::string> arguments = {"run", "--size", "800x600", "--frames", "1000000"};
		arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
		const ProgramResult result = runSaverhost(setup, arguments);
		EXPECT_EQ(result.exitCode, 1) << result.Describe();
		EXPECT_NE(result.err.find(c.said), std::string::npos) << result.Describe();
		EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.Describe();
		for (const auto& entry : fs::recursive_directory_iterator(work.Path()))
			EXPECT_TRUE(entry.is_directory()) << entry.path() << " is left";
	}
}

} // namespace
} // namespace saverhost
