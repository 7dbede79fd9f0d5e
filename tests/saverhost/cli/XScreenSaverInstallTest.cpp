// saverhost xscreensaver-install against the shapes a person's ~/.xscreensaver comes in: the
// program's line added at the end of its programs: list, every other byte kept, the old file
// aside; or one line and nothing changed.
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

std::string
textOf(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the settings dialog writes: each entry ends in \n\, the value on a blank line.
const std::string kWrittenByTheDialog = "timeout:\t0:10:00\n"
										"programs:\t\t\t\t\t\\\n"
										"\t\t\t\tmaze --root\t\t\t    \\n\\\n"
										"  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
										"-\t\t\t\tqix --root\t\t\t    \\n\\\n"
										"\n"
										"\n"
										"pointerPollTime:\t0:00:05\n";

TEST(XScreenSaverInstall, AddsTheProgramOnceKeepingTheRestOfTheFile)
{
	// The link beside the built program, by its full path: the daemon would not find it by name.
	const std::string hack
		= (std::filesystem::canonical(buildFolder()) / "libexec" / "xscreensaver" / "kiv-tunnel")
			  .string();
	const std::string line = "\"Kiv Tunnel\"  " + hack + " --root \\n";
	const std::string added = "Added \"Kiv Tunnel\"  " + hack + " --root to the programs: list of ";
	const struct {
		const char* shape;
		std::optional<std::string> before;  // empty: no file
		std::optional<std::string> writing; // the settings dialog's temporary file, there
		int exitCode;
		std::string said;  // the start of the one line on standard output or error
		std::string after; // the file then; the same as before when nothing changed
	} cases[] = {
		{"no file yet", std::nullopt, std::nullopt, 1,
			"saverhost: HOME/.xscreensaver does not exist yet; start xscreensaver-settings once",
			""},
		{"as the settings dialog writes it", kWrittenByTheDialog, std::nullopt, 0, added,
			std::string("timeout:\t0:10:00\n"
						"programs:\t\t\t\t\t\\\n"
						"\t\t\t\tmaze --root\t\t\t    \\n\\\n"
						"  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
						"-\t\t\t\tqix --root\t\t\t    \\n\\\n")
				+ "  " + line + "\\\n"
				+ "\n"
				  "\n"
				  "pointerPollTime:\t0:00:05\n"},
		{"one line, its last entry unended, no newline at the end",
			"mode: one\nprograms: maze --root", std::nullopt, 0, added,
			"mode: one\nprograms: maze --root \\n\\\n  " + line},
		{"a last entry ended by \\n", "programs: maze --root \\n\nselected: 0\n", std::nullopt, 0,
			added, "programs: maze --root \\n\\\n  " + line + "\nselected: 0\n"},
		{"there already, turned off",
			"programs: \\\n  maze --root \\n\\\n- GL: \"Kiv Tunnel\"  "
			"/usr/libexec/xscreensaver/kiv-tunnel --root \\n\\\n\n",
			std::nullopt, 0, "HOME/.xscreensaver runs kiv-tunnel already; nothing changed", ""},
		{"no programs: list", "mode: one\n! programs: maze --root\n", std::nullopt, 1,
			"saverhost: HOME/.xscreensaver has no programs: list", ""},
		{"being saved by the settings dialog", kWrittenByTheDialog, ".xscreensaver.5F3A09BC", 1,
			"saverhost: xscreensaver-settings is saving HOME/.xscreensaver "
			"(HOME/.xscreensaver.5F3A09BC is there)",
			""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.shape);
		TempFolder work, config, homeFolder;
		const std::filesystem::path home = homeFolder.Path();
		const std::filesystem::path file = home / ".xscreensaver";
		if (c.before)
			std::ofstream(file, std::ios::binary) << *c.before;
		if (c.writing)
			std::ofstream(home / *c.writing) << "half";
		ProgramSetup setup = {work.Path(), config.Path()};
		setup.environment = {"HOME=" + home.string()};
		const ProgramResult run = runSaverhost(setup, {"xscreensaver-install"});

		EXPECT_EQ(run.exitCode, c.exitCode) << run.Describe();
		std::string said = c.said;
		for (size_t at; (at = said.find("HOME")) != std::string::npos;)
			said.replace(at, 4, home.string());
		const std::string& shown = c.exitCode == 0 ? run.out : run.err;
		EXPECT_EQ(shown.rfind(said, 0), 0u) << run.Describe();
		EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
		EXPECT_EQ(c.exitCode == 0 ? run.err : run.out, "");

		const bool changed = !c.after.empty();
		EXPECT_EQ(std::filesystem::exists(file), c.before.has_value());
		if (c.before) {
			EXPECT_EQ(textOf(file), changed ? c.after : *c.before);
		}
		const std::filesystem::path backup = home / ".xscreensaver.saverhost-backup";
		EXPECT_EQ(std::filesystem::exists(backup), changed);
		if (changed) {
			EXPECT_EQ(textOf(backup), *c.before);
		}
		// Nothing else is left in the home folder: no temporary file of ours.
		size_t files = 0;
		for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home))
			files++;
		EXPECT_EQ(files, size_t(c.before.has_value()) + changed + c.writing.has_value());
	}
}

} // namespace
