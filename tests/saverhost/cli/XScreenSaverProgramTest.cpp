// The add-on's XScreenSaver program, build/libexec/xscreensaver/kiv-tunnel: a link to saverhost
// that runs the add-on whose option file names it, with XScreenSaver's options.
#include "pictures/PictureFiles.h"
#include "PictureFixtures.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "TunnelReference.h"

#include <gtest/gtest.h>

#include <string>

namespace saverhost {
namespace {

class XScreenSaverProgramTest : public testing::Test {
protected:
	void SetUp() override
	{
		writeRgbaPng(fWork / "screen.png", kWidth, kHeight, Texture());
		ProgramSetup host = {fWork.Path(), fConfig.Path()};
		// Another speed stored by the panel than the option file's default (2).
		const ProgramResult stored = runSaverhost(host, {"config", "--set", "speed=6"});
		ASSERT_EQ(stored.exitCode, 0) << stored.Describe();
	}

	ProgramResult Run(std::vector<std::string> arguments, const std::string& folder)
	{
		ProgramSetup program = {fWork.Path(), fConfig.Path()};
		program.program = buildFolder() / "libexec" / "xscreensaver" / "kiv-tunnel";
		// No command: the program of one saver runs it.
		for (const char* word : {"--screen", "screen.png", "--frames", "2", "--frames-dir"})
			arguments.push_back(word);
		arguments.push_back(folder);
		return runSaverhost(program, arguments);
	}

	static std::vector<uint32_t> Texture()
	{
		std::vector<uint32_t> pixels(size_t(kWidth * kHeight));
		uint32_t seed = 17;
		for (uint32_t& pixel : pixels) {
			seed = seed * 1664525u + 1013904223u;
			pixel = 0xff000000u | (seed >> 8);
		}
		return pixels;
	}

	// The frames the folder holds are the tunnel at this speed, pixel for pixel.
	void ExpectSpeed(const std::string& folder, int32_t speed)
	{
		for (int frame = 0; frame < 2; frame++) {
			const std::string file = "frame-0000" + std::to_string(frame) + ".png";
			const host::PixelBuffer picture = readPicture(fWork / folder / file);
			const std::vector<uint32_t> expected
				= referenceTunnelFrame(Texture(), kWidth, kHeight, frame, speed);
			int wrong = 0;
			for (int32_t y = 0; y < kHeight; y++)
				for (int32_t x = 0; x < kWidth; x++)
					wrong
						+= picture.Pixel32(x, y) != (expected[size_t(y * kWidth + x)] & 0xffffffu);
			EXPECT_EQ(wrong, 0) << folder << ", frame " << frame << ": not speed " << speed;
		}
	}

	static constexpr int32_t kWidth = 24, kHeight = 18;
	TempFolder fWork;
	TempFolder fConfig;
};

// XScreenSaver's settings dialog leaves an option at its default off the command line: every
// position of the speed slider, the default included, is the speed on the screen, whatever the
// panel has stored.
TEST_F(XScreenSaverProgramTest, EverySliderPositionIsTheSpeedThatRuns)
{
	for (int32_t speed = 1; speed <= 8; speed++) {
		const std::string folder = "speed-" + std::to_string(speed);
		std::vector<std::string> line;
		if (speed != 2)
			line = {"-speed", std::to_string(speed)};
		const ProgramResult run = Run(line, folder);
		ASSERT_EQ(run.exitCode, 0) << run.Describe();
		ExpectSpeed(folder, speed);
	}
}

// The option in each spelling XScreenSaver's users write; a bad value is bad usage.
TEST_F(XScreenSaverProgramTest, TheSpeedOptionTakesEitherDashAndAnAttachedValue)
{
	const struct {
		std::vector<std::string> line;
		int32_t speed;
	} cases[] = {{{"--speed", "5"}, 5}, {{"--speed=7"}, 7}, {{"-speed=3"}, 3}};
	int index = 0;
	for (const auto& spelled : cases) {
		const std::string folder = "case-" + std::to_string(index++);
		const ProgramResult run = Run(spelled.line, folder);
		ASSERT_EQ(run.exitCode, 0) << run.Describe();
		ExpectSpeed(folder, spelled.speed);
	}
	// What the settings dialog cannot offer is bad usage too: the slider goes from 1 to 8.
	const struct {
		const char* value;
		const char* said;
	} bad[] = {
		{"fast", "--speed: expected a whole number from -2147483648 to 2147483647, not 'fast'"},
		{"0", "--speed: expected a whole number from 1 to 8, not '0'"},
		{"9", "--speed: expected a whole number from 1 to 8, not '9'"},
	};
	for (const auto& c : bad) {
		const ProgramResult run = Run({"-speed", c.value}, "bad");
		EXPECT_EQ(run.exitCode, 2) << run.Describe();
		EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
	}
}

// Its help is the run's, under the name it was started by.
TEST_F(XScreenSaverProgramTest, ItsHelpNamesTheProgram)
{
	ProgramSetup program = {fWork.Path(), fConfig.Path()};
	program.program = buildFolder() / "libexec" / "xscreensaver" / "kiv-tunnel";
	const ProgramResult help = runSaverhost(program, {"--help"});
	ASSERT_EQ(help.exitCode, 0) << help.Describe();
	EXPECT_NE(help.out.find("Usage: kiv-tunnel run [OPTIONS]"), std::string::npos) << help.out;
	EXPECT_NE(help.out.find("--speed VALUE"), std::string::npos) << help.out;
}

// Its messages, its usage and its version name it as it was started, and a mistyped option is
// met with the one meant, in the dashes the person used where that spelling exists.
TEST_F(XScreenSaverProgramTest, ItsMessagesNameItAndSuggestTheOptionMeant)
{
	ProgramSetup program = {fWork.Path(), fConfig.Path()};
	program.program = buildFolder() / "libexec" / "xscreensaver" / "kiv-tunnel";
	const ProgramResult version = runSaverhost(program, {"--version"});
	EXPECT_EQ(version.exitCode, 0) << version.Describe();
	EXPECT_EQ(version.out, "kiv-tunnel 1.0.0\n");

	const struct {
		std::vector<std::string> line;
		const char* said;
	} mistakes[] = {
		{{"-spede", "3"}, "kiv-tunnel: -spede is not an option of run; did you mean -speed?\n"},
		{{"--spede", "3"}, "kiv-tunnel: --spede is not an option of run; did you mean --speed?\n"},
		{{"-rot"}, "kiv-tunnel: -rot is not an option of run; did you mean -root?\n"},
		// --quiet has no one-dash spelling but -q.
		{{"-qiet"}, "kiv-tunnel: -qiet is not an option of run; did you mean --quiet?\n"},
	};
	for (const auto& mistake : mistakes) {
		const ProgramResult run = runSaverhost(program, mistake.line);
		EXPECT_EQ(run.exitCode, 2) << run.Describe();
		EXPECT_EQ(run.err,
			std::string(mistake.said)
				+ "Run 'kiv-tunnel --help' for the commands and their options.\n");
	}
}

// -display (and --display) chooses the X display, over DISPLAY, as for XScreenSaver's own
// programs: here one that is not there, named in the failure.
TEST_F(XScreenSaverProgramTest, TheDisplayOptionChoosesTheXDisplay)
{
	const struct {
		std::filesystem::path program;
		std::vector<std::string> line;
		const char* said;
	} cases[] = {
		{buildFolder() / "libexec" / "xscreensaver" / "kiv-tunnel", {"-display", ":97"},
			"kiv-tunnel: cannot open the X display ':97'\n"},
		{{}, {"run", "--display=:97"}, "saverhost: cannot open the X display ':97'\n"},
	};
	for (const auto& c : cases) {
		ProgramSetup program = {fWork.Path(), fConfig.Path()};
		program.program = c.program;
		program.environment = {"DISPLAY=:96"};
		const ProgramResult run = runSaverhost(program, c.line);
		EXPECT_EQ(run.exitCode, 1) << run.Describe();
		EXPECT_EQ(run.err, c.said) << run.Describe();
	}
}

// saverhost under its own name keeps the panel's stored speed.
TEST_F(XScreenSaverProgramTest, SaverhostItselfRunsTheStoredSpeed)
{
	const ProgramResult run = runSaverhost({fWork.Path(), fConfig.Path()},
		{"run", "--screen", "screen.png", "--frames", "2", "--frames-dir", "host"});
	ASSERT_EQ(run.exitCode, 0) << run.Describe();
	ExpectSpeed("host", 6);
}

} // namespace
} // namespace saverhost
