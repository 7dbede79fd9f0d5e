// The real program, run as a person runs it, with its settings in a folder of the test's own.
#include "pictures/Rgb32.h"
#include "pictures/PictureFiles.h"
#include "PictureFixtures.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "TunnelReference.h"
#include "settings/SettingsFile.h"

#include <Message.h>
#include <Palette.h>

#include <gtest/gtest.h>

#include <webp/demux.h>

#include <set>

namespace saverhost {
namespace {

class EndToEndTest : public testing::Test {
protected:
	ProgramResult Run(const std::vector<std::string>& arguments, bool terminal = false)
	{
		return runSaverhost({fWork.Path(), fConfig.Path(), terminal}, arguments);
	}
	std::filesystem::path Work(const std::string& name) const { return fWork / name; }
	std::filesystem::path SettingsFile() const
	{
		return fConfig.Path() / "saverhost" / "Kiv_Tunnel.settings";
	}

	TempFolder fWork;
	TempFolder fConfig;
};

std::filesystem::path
fixture(const std::string& name)
{
	return buildFolder() / "tests" / "saverhost-fixtures" / name;
}

int
countLines(const std::string& text)
{
	return int(std::count(text.begin(), text.end(), '\n'));
}

int
webpFrameCount(const std::filesystem::path& file, int* width, int* height)
{
	const std::vector<char> bytes = readBytes(file);
	WebPData data = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
	WebPDemuxer* demuxer = WebPDemux(&data);
	if (demuxer == nullptr)
		return -1;
	const int frames = int(WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT));
	*width = int(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH));
	*height = int(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT));
	WebPDemuxDelete(demuxer);
	return frames;
}

// A picture of random pixels: every texture pixel tells where it was taken from.
std::vector<uint32_t>
noisePixels(int width, int height, uint32_t seed)
{
	std::vector<uint32_t> pixels(size_t(width) * size_t(height));
	for (uint32_t& pixel : pixels) {
		seed = seed * 1664525u + 1013904223u;
		pixel = seed >> 8;
	}
	return pixels;
}

std::vector<uint32_t>
opaque(std::vector<uint32_t> pixels)
{
	for (uint32_t& pixel : pixels)
		pixel |= 0xff000000u;
	return pixels;
}

// Each colour space, on the built-in desktop and on small picture files: the program succeeds
// and writes every frame and the animation, in the screen's colours.
TEST_F(EndToEndTest, EveryColourSpaceRunsOnTheDesktopAndOnPictures)
{
	writeRgbaPng(Work("screen.png"), 40, 30, opaque(noisePixels(40, 30, 7)));
	writeJpeg(Work("screen.jpg"), 36, 28, noisePixels(36, 28, 9));
	const struct {
		const char* screen; // "" for the built-in desktop
		int width, height;
	} screens[] = {{"", 64, 48}, {"screen.png", 40, 30}, {"screen.jpg", 36, 28}};

	for (const auto& screen : screens) {
		for (int depth : {8, 15, 16, 32}) {
			const std::string name = std::string(*screen.screen ? screen.screen : "desktop") + "-"
				+ std::to_string(depth);
			SCOPED_TRACE(name);
			std::vector<std::string> arguments = {"run", "--depth", std::to_string(depth),
				"--frames", "6", "--out", name + ".webp", "--frames-dir", name};
			if (*screen.screen) {
				arguments.insert(arguments.end(), {"--screen", screen.screen});
			} else {
				arguments.insert(arguments.end(), {"--size", "64x48"});
			}
			const ProgramResult result = Run(arguments);
			ASSERT_EQ(result.exitCode, 0) << result.Describe();
			EXPECT_NE(result.out.find("Drew 6 frames of " + std::to_string(screen.width) + "x"
						  + std::to_string(screen.height)),
				std::string::npos)
				<< result.out;

			std::set<uint32_t> colours;
			std::set<uint32_t> firstFrame;
			bool framesDiffer = false;
			for (int frame = 0; frame < 6; frame++) {
				char file[32];
				std::snprintf(file, sizeof file, "frame-%05d.png", frame);
				const host::PixelBuffer picture = readPicture(Work(name) / file);
				ASSERT_EQ(picture.Width(), screen.width);
				ASSERT_EQ(picture.Height(), screen.height);
				for (int32_t y = 0; y < picture.Height(); y++) {
					for (int32_t x = 0; x < picture.Width(); x++) {
						colours.insert(picture.Pixel32(x, y));
						if (frame == 0)
							firstFrame.insert(picture.Pixel32(x, y));
					}
				}
				if (frame > 0
					&& readBytes(Work(name) / file) != readBytes(Work(name) / "frame-00000.png"))
					framesDiffer = true;
			}
			EXPECT_FALSE(std::filesystem::exists(Work(name) / "frame-00006.png"));
			EXPECT_TRUE(framesDiffer) << "the tunnel does not move";
			EXPECT_GT(firstFrame.size(), 8u) << "the frame is not a picture of the screen";

			// What the screen's colour space can hold is all that reaches the frames.
			if (depth == 8) {
				std::set<uint32_t> palette;
				for (int index = 0; index < 255; index++) {
					const rgb_color colour = host::paletteColor(uint8(index));
					palette.insert(rgb32(colour.red, colour.green, colour.blue));
				}
				for (uint32_t colour : colours)
					ASSERT_TRUE(palette.count(colour))
						<< std::hex << colour << " is no palette colour";
			} else if (depth == 15 || depth == 16) {
				std::set<int> reds, greens, blues;
				for (uint32_t colour : colours) {
					reds.insert(redOf(colour));
					greens.insert(greenOf(colour));
					blues.insert(blueOf(colour));
				}
				EXPECT_LE(reds.size(), 32u);
				EXPECT_LE(greens.size(), depth == 15 ? 32u : 64u);
				EXPECT_LE(blues.size(), 32u);
			}

			int width = 0, height = 0;
			// Six frames at the tick of 10 ms: every other one, each shown for 20 ms.
			EXPECT_EQ(webpFrameCount(Work(name + ".webp"), &width, &height), 3);
			EXPECT_EQ(width, screen.width);
			EXPECT_EQ(height, screen.height);
		}
	}
}

void
expectFramesMatchTheTunnel(const std::filesystem::path& folder,
	const std::vector<uint32_t>& texture, int32_t width, int32_t height, int frames, int32_t speed)
{
	for (int frame = 0; frame < frames; frame++) {
		char file[32];
		std::snprintf(file, sizeof file, "frame-%05d.png", frame);
		const host::PixelBuffer picture = readPicture(folder / file);
		ASSERT_EQ(picture.Width(), width);
		ASSERT_EQ(picture.Height(), height);
		const std::vector<uint32_t> expected
			= referenceTunnelFrame(texture, width, height, frame, speed);
		int wrong = 0;
		for (int32_t y = 0; y < height; y++)
			for (int32_t x = 0; x < width; x++)
				if (picture.Pixel32(x, y) != (expected[size_t(y * width + x)] & 0x00ffffffu)
					&& wrong++ < 3)
					ADD_FAILURE() << "frame " << frame << " pixel " << x << "," << y << ": "
								  << std::hex << picture.Pixel32(x, y) << " instead of "
								  << expected[size_t(y * width + x)];
		EXPECT_EQ(wrong, 0) << "frame " << frame;
	}
}

// In 32 bits the PNGs hold exactly what the add-on drew: each pixel is the texture pixel that
// the tunnel's arithmetic picks, unscaled and unchanged.
TEST_F(EndToEndTest, ThirtyTwoBitFramesHoldExactlyTheTunnelsPixels)
{
	const int32_t width = 61, height = 37;
	const std::vector<uint32_t> texture = noisePixels(width, height, 12345);
	writeRgbaPng(Work("noise.png"), width, height, opaque(texture));
	const ProgramResult result = Run({"run", "--screen", "noise.png", "--frames", "4", "--speed",
		"3", "--frames-dir", "frames", "--quiet"});
	ASSERT_EQ(result.exitCode, 0) << result.Describe();
	EXPECT_TRUE(result.out.empty()) << "--quiet printed: " << result.out;
	expectFramesMatchTheTunnel(Work("frames"), texture, width, height, 4, 3);
}

TEST_F(EndToEndTest, TheSpeedSetInThePanelIsTheSpeedOfTheNextRun)
{
	const ProgramResult set = Run({"config", "--set", "speed=6"});
	ASSERT_EQ(set.exitCode, 0) << set.Describe();

	const ProgramResult shown = Run({"settings"});
	ASSERT_EQ(shown.exitCode, 0) << shown.Describe();
	EXPECT_NE(shown.out.find("speed = 6 (int32)"), std::string::npos) << shown.out;
	EXPECT_NE(shown.out.find(SettingsFile().string()), std::string::npos) << shown.out;

	const int32_t width = 32, height = 24;
	const std::vector<uint32_t> texture = noisePixels(width, height, 99);
	writeRgbaPng(Work("noise.png"), width, height, opaque(texture));
	const ProgramResult run
		= Run({"run", "--screen", "noise.png", "--frames", "3", "--frames-dir", "stored"});
	ASSERT_EQ(run.exitCode, 0) << run.Describe();
	expectFramesMatchTheTunnel(Work("stored"), texture, width, height, 3, 6);

	// --speed is for one run only: the stored speed stays.
	const ProgramResult once = Run(
		{"run", "--screen", "noise.png", "--frames", "3", "--speed", "1", "--frames-dir", "once"});
	ASSERT_EQ(once.exitCode, 0) << once.Describe();
	expectFramesMatchTheTunnel(Work("once"), texture, width, height, 3, 1);
	EXPECT_NE(Run({"settings"}).out.find("speed = 6 (int32)"), std::string::npos);
}

TEST_F(EndToEndTest, WithoutStoredSettingsTheAddOnsDefaultSpeedRuns)
{
	const int32_t width = 20, height = 16;
	const std::vector<uint32_t> texture = noisePixels(width, height, 5);
	writeRgbaPng(Work("noise.png"), width, height, opaque(texture));
	const ProgramResult run
		= Run({"run", "--screen", "noise.png", "--frames", "2", "--frames-dir", "frames"});
	ASSERT_EQ(run.exitCode, 0) << run.Describe();
	expectFramesMatchTheTunnel(Work("frames"), texture, width, height, 2, 2);
	// A run only reads the settings.
	const ProgramResult shown = Run({"settings"});
	EXPECT_NE(shown.out.find("none stored"), std::string::npos) << shown.out;
	EXPECT_FALSE(std::filesystem::exists(SettingsFile().parent_path()));
}

// Settings files that are not ours whole: one warning naming the file from each command that
// reads them, the defaults, and the file kept aside, byte for byte, when new settings are stored.
TEST_F(EndToEndTest, DamagedSettingsAreReportedUsedAsEmptyAndKeptAside)
{
	const ProgramResult set = Run({"config", "--set", "speed=5"});
	ASSERT_EQ(set.exitCode, 0) << set.Describe();
	const std::vector<char> good = readBytes(SettingsFile());
	ASSERT_FALSE(good.empty());

	std::vector<char> flipped = good;
	flipped.back() ^= 0x01;
	const struct {
		const char* name;
		std::vector<char> bytes;
	} cases[] = {
		{"damaged", flipped},
		{"truncated", std::vector<char>(good.begin(), good.begin() + good.size() / 2)},
		{"of another format", {'{', '"', 's', 'p', 'e', 'e', 'd', '"', ':', '5', '}', '\n'}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		for (const auto& entry : std::filesystem::directory_iterator(SettingsFile().parent_path()))
			std::filesystem::remove(entry.path());
		writeBytes(SettingsFile(), c.bytes);

		const ProgramResult run = Run({"run", "--size", "32x24", "--frames", "1"});
		ASSERT_EQ(run.exitCode, 0) << run.Describe();
		EXPECT_NE(run.err.find("warning: " + SettingsFile().string()), std::string::npos)
			<< run.err;
		EXPECT_EQ(readBytes(SettingsFile()), c.bytes) << "a run changed the settings file";

		const ProgramResult store = Run({"config", "--set", "speed=4"});
		ASSERT_EQ(store.exitCode, 0) << store.Describe();
		std::vector<std::filesystem::path> aside;
		for (const auto& entry : std::filesystem::directory_iterator(SettingsFile().parent_path()))
			if (entry.path().filename().string().find(".damaged-") != std::string::npos)
				aside.push_back(entry.path());
		ASSERT_EQ(aside.size(), 1u) << store.Describe();
		EXPECT_EQ(readBytes(aside[0]), c.bytes);
		const ProgramResult shown = Run({"settings"});
		EXPECT_NE(shown.out.find("speed = 4 (int32)"), std::string::npos) << shown.Describe();
		EXPECT_TRUE(shown.err.empty()) << shown.err;
	}
}

// A stored entry the add-on keeps under another type goes unread: every command that hands it to
// the saver says so, and goes on with the add-on's own value.
TEST_F(EndToEndTest, AStoredEntryOfAnotherTypeIsWarnedOf)
{
	BMessage state;
	ASSERT_EQ(state.AddString("speed", "fast"), B_OK);
	std::vector<char> payload(size_t(state.FlattenedSize()));
	ASSERT_EQ(state.Flatten(payload.data(), ssize_t(payload.size())), B_OK);
	std::filesystem::create_directories(SettingsFile().parent_path());
	writeBytes(SettingsFile(), saverhost::frameSettings(payload));

	for (const std::vector<std::string>& command :
		{std::vector<std::string>{"run", "--size", "32x24", "--frames", "1"},
			std::vector<std::string>{"preview", "--out", Work("preview.png").string()}}) {
		SCOPED_TRACE(command[0]);
		const ProgramResult run = Run(command);
		ASSERT_EQ(run.exitCode, 0) << run.Describe();
		EXPECT_NE(run.err.find("warning: the stored entry speed is string, but the add-on keeps it "
							   "as int32, so it goes unread"),
			std::string::npos)
			<< run.err;
	}
}

// Another add-on's settings put in this one's place: said so, the defaults run, and the file is
// kept aside byte for byte when new settings are stored, not silently overwritten.
TEST_F(EndToEndTest, AnotherAddOnsSettingsAreReportedAndKeptAside)
{
	BMessage state;
	ASSERT_EQ(state.AddInt32("colour", 0x336699), B_OK);
	std::vector<char> payload(size_t(state.FlattenedSize()));
	ASSERT_EQ(state.Flatten(payload.data(), ssize_t(payload.size())), B_OK);
	const std::vector<char> foreign = saverhost::frameSettings(payload);
	std::filesystem::create_directories(SettingsFile().parent_path());
	writeBytes(SettingsFile(), foreign);

	const ProgramResult run = Run({"run", "--size", "32x24", "--frames", "1"});
	ASSERT_EQ(run.exitCode, 0) << run.Describe();
	EXPECT_NE(
		run.err.find(SettingsFile().string() + ": holds none of the entries"), std::string::npos)
		<< run.err;
	EXPECT_EQ(readBytes(SettingsFile()), foreign) << "a run changed the settings file";

	const ProgramResult store = Run({"config", "--set", "speed=4"});
	ASSERT_EQ(store.exitCode, 0) << store.Describe();
	std::vector<std::filesystem::path> aside;
	for (const auto& entry : std::filesystem::directory_iterator(SettingsFile().parent_path()))
		if (entry.path() != SettingsFile())
			aside.push_back(entry.path());
	ASSERT_EQ(aside.size(), 1u) << store.Describe();
	EXPECT_EQ(readBytes(aside[0]), foreign);
	EXPECT_NE(Run({"settings"}).out.find("speed = 4 (int32)"), std::string::npos);
}

// Settings that cannot be stored fail the commands that change them, with one line naming the
// file; the commands that only read them go on with the add-on's defaults and a warning.
TEST_F(EndToEndTest, SettingsThatCannotBeStoredFailOnlyTheCommandsThatChangeThem)
{
	// A file where the settings folder should be: nothing can be read there either.
	writeBytes(Work("plain-file"), {'x'});
	const ProgramSetup blocked = {fWork.Path(), Work("plain-file")};
	const ProgramResult set = runSaverhost(blocked, {"config", "--set", "speed=3"});
	EXPECT_EQ(set.exitCode, 1) << set.Describe();
	EXPECT_EQ(countLines(set.err), 1) << set.err;
	EXPECT_NE(set.err.find(Work("plain-file").string()), std::string::npos) << set.err;
	for (const std::vector<std::string>& arguments :
		{std::vector<std::string>{"run", "--size", "16x12", "--frames", "1"},
			std::vector<std::string>{"preview", "--out", "preview.png"}}) {
		const ProgramResult result = runSaverhost(blocked, arguments);
		EXPECT_EQ(result.exitCode, 0) << result.Describe();
		EXPECT_EQ(countLines(result.err), 1) << result.err;
		EXPECT_EQ(result.err.rfind("saverhost: warning: " + Work("plain-file").string(), 0), 0u)
			<< result.err;
	}

	// A settings folder that can be read but not written, for root as well: the stored speed is
	// used by a run, which writes its animation and succeeds; storing a new one fails.
	ASSERT_EQ(Run({"config", "--set", "speed=6"}).exitCode, 0);
	const std::filesystem::path folder = SettingsFile().parent_path();
	std::filesystem::permissions(folder, std::filesystem::perms(0555));
	ProgramSetup readOnly = {fWork.Path(), fConfig.Path()};
	readOnly.boundByPermissions = true;
	const ProgramResult run = runSaverhost(readOnly,
		{"run", "--size", "16x12", "--frames", "4", "--out", "kept.webp", "--frames-dir", "f"});
	EXPECT_EQ(run.exitCode, 0) << run.Describe();
	EXPECT_TRUE(run.err.empty()) << run.err;
	int width = 0, height = 0;
	// Four frames at the tick, every other one kept.
	EXPECT_EQ(webpFrameCount(Work("kept.webp"), &width, &height), 2);
	const ProgramResult refused = runSaverhost(readOnly, {"config", "--set", "speed=2"});
	EXPECT_EQ(refused.exitCode, 1) << refused.Describe();
	EXPECT_EQ(countLines(refused.err), 1) << refused.err;
	EXPECT_NE(refused.err.find(SettingsFile().string() + ": "), std::string::npos) << refused.err;
	EXPECT_NE(refused.err.find("Permission denied"), std::string::npos) << refused.err;
	std::filesystem::permissions(folder, std::filesystem::perms(0755));
	EXPECT_NE(Run({"settings"}).out.find("speed = 6 (int32)"), std::string::npos);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
				  std::filesystem::directory_iterator()),
		1);
}

// Every way an add-on can fail to be one: one line naming the file and the trouble, exit 1.
TEST_F(EndToEndTest, AddOnsThatCannotRunFailWithOneClearLine)
{
	writeBytes(Work("notes.txt"), {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\n'});
	const struct {
		std::filesystem::path addOn;
		const char* command;
		const char* trouble;
	} cases[] = {
		{Work("missing"), "run", "no such add-on file"},
		{fWork.Path(), "run", "is a folder, not an add-on image"},
		{Work("notes.txt"), "run", "not a loadable add-on image"},
		{fixture("NoEntry"), "run",
			"not a screen-saver add-on: it has no instantiate_screen_saver"},
		{fixture("NullEntry"), "run", "instantiate_screen_saver returned no saver"},
		{fixture("UndefinedSymbol"), "run", "kiv_test_saver_nobody_defines"},
		{fixture("RefusingSaver"), "run",
			"the saver refused to start (StartSaver returned B_ERROR)"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.addOn.string());
		const ProgramResult result
			= Run({c.command, "--add-on", c.addOn.string(), "--size", "16x12", "--frames", "2"});
		EXPECT_EQ(result.exitCode, 1) << result.Describe();
		EXPECT_EQ(countLines(result.err), 1) << result.err;
		EXPECT_EQ(result.err.rfind("saverhost: " + c.addOn.string() + ": ", 0), 0u) << result.err;
		EXPECT_NE(result.err.find(c.trouble), std::string::npos) << result.err;
	}
}

// A refused preview looks as a preferences window shows it, and the exit code says it failed.
TEST_F(EndToEndTest, ARefusedPreviewSaysNoPreviewAvailable)
{
	const ProgramResult result
		= Run({"preview", "--add-on", fixture("RefusingSaver").string(), "--out", "preview.png"});
	EXPECT_EQ(result.exitCode, 1) << result.Describe();
	EXPECT_NE(result.err.find("refused the preview"), std::string::npos) << result.err;
	const host::PixelBuffer picture = readPicture(Work("preview.png"));
	ASSERT_EQ(picture.Width(), 120);
	ASSERT_EQ(picture.Height(), 90);
	int lit = 0;
	for (int32_t y = 0; y < 90; y++)
		for (int32_t x = 0; x < 120; x++)
			lit += picture.Pixel32(x, y) != 0;
	EXPECT_GT(lit, 40) << "no words drawn";
	EXPECT_EQ(picture.Pixel32(0, 0), 0u);
}

TEST_F(EndToEndTest, ThePreviewIsTheIconOnLightBlue)
{
	const ProgramResult result = Run({"preview", "--out", "preview.png"});
	ASSERT_EQ(result.exitCode, 0) << result.Describe();
	const host::PixelBuffer picture = readPicture(Work("preview.png"));
	ASSERT_EQ(picture.Width(), 120);
	ASSERT_EQ(picture.Height(), 90);
	EXPECT_EQ(picture.Pixel32(0, 0), rgb32(102, 203, 255));
	EXPECT_EQ(picture.Pixel32(119, 89), rgb32(102, 203, 255));
	int icon = 0;
	for (int32_t y = 29; y < 29 + 32; y++)
		for (int32_t x = 44; x < 44 + 32; x++)
			icon += picture.Pixel32(x, y) != rgb32(102, 203, 255);
	EXPECT_GT(icon, 100) << "no icon in the middle";
}

TEST_F(EndToEndTest, BothPagesOfThePanelAreRendered)
{
	ASSERT_EQ(Run({"config", "--tab", "Credits", "--out", "credits.png"}).exitCode, 0);
	ASSERT_EQ(Run({"config", "--tab", "Config", "--out", "config.png"}).exitCode, 0);
	const host::PixelBuffer credits = readPicture(Work("credits.png"));
	const host::PixelBuffer config = readPicture(Work("config.png"));
	EXPECT_EQ(credits.Width(), 300);
	EXPECT_EQ(credits.Height(), 200);
	EXPECT_EQ(config.Width(), 300);
	EXPECT_NE(readBytes(Work("credits.png")), readBytes(Work("config.png")));
	EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "looking at the panel stored a state";
}

// What the panel cannot do is bad usage, named with what it can: its controls, its tabs, the
// values a control takes. Nothing is stored then.
TEST_F(EndToEndTest, APanelRequestItCannotMeetSaysWhatThePanelHas)
{
	const struct {
		std::vector<std::string> words;
		const char* said;
	} cases[] = {
		{{"config", "--set", "speed=9"},
			"saverhost: the panel's control \"speed\" takes a whole number from 1 to 8, not '9'\n"},
		{{"config", "--set", "speed=fast"}, "takes a whole number from 1 to 8, not 'fast'"},
		{{"config", "--set", "sped=3"},
			"saverhost: the saver's panel has no control named \"sped\"; its controls are: "
			"speed\n"},
		{{"config", "--tab", "Colours"},
			"saverhost: the saver's panel has no tab \"Colours\"; its tabs are: Credits, "
			"Config\n"},
		{{"config", "--set", "speed=4", "--tab", "Colours"}, "its tabs are: Credits, Config"},
		{{"config", "--set-speed", "6"}, "--set-speed"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.said);
		const ProgramResult result = Run(c.words);
		EXPECT_EQ(result.exitCode, 2) << result.Describe();
		EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
		EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
	}
	// The tab's label in any case, as the person may type it.
	EXPECT_EQ(Run({"config", "--tab", "credits", "--out", "credits.png"}).exitCode, 0);
}

std::set<uint32_t>
coloursOf(const host::PixelBuffer& picture)
{
	std::set<uint32_t> colours;
	for (int32_t y = 0; y < picture.Height(); y++)
		for (int32_t x = 0; x < picture.Width(); x++)
			colours.insert(picture.Pixel32(x, y));
	return colours;
}

uint32_t
grey(int level)
{
	return rgb32(uint8_t(level), uint8_t(level), uint8_t(level));
}

// A second add-on, with another setting, panel and option file, runs through the same commands,
// and the two keep their own settings.
// A setting handed for one run that the add-on does not give back from SaveState, by name or by
// type, was most likely never read: the run goes on, with a warning naming the slip.
TEST_F(EndToEndTest, ASettingTheAddOnNeverReadsIsWarnedOf)
{
	const std::string solid = fixture("Solid_Colour").string();
	const struct {
		std::vector<std::string> words;
		std::string said; // all of standard error
	} cases[] = {
		{{"run", "--set", "sped=6"},
			"saverhost: warning: --set sped=6: the add-on keeps no entry sped (it keeps: speed); "
			"did you mean speed?\n"},
		{{"preview", "--set", "speed=fast", "--out", "preview.png"},
			"saverhost: warning: --set speed=fast: the add-on keeps speed as int32, so the string "
			"given goes unread\n"},
		{{"run", "--add-on", solid, "--set", "speed=3"},
			"saverhost: warning: --set speed=3: the add-on keeps no entry speed (it keeps: level, "
			"dim)\n"},
		{{"run", "--set", "speed=3", "-speed", "4"}, ""},
		{{"run", "--add-on", solid, "--set", "level=3", "-dim"}, ""},
	};
	for (const auto& c : cases) {
		std::vector<std::string> words = c.words;
		words.insert(words.end(), {"--size", "8x6", "-q"});
		if (words.front() == "run")
			words.insert(words.end(), {"--frames", "2"});
		const ProgramResult result = Run(words);
		EXPECT_EQ(result.exitCode, 0) << result.Describe();
		EXPECT_EQ(result.err, c.said) << result.Describe();
	}
	EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "a run stored settings";
}

TEST_F(EndToEndTest, AnotherAddOnRunsThroughTheSameCommandsWithSettingsOfItsOwn)
{
	const std::string solid = fixture("Solid_Colour").string();
	const std::filesystem::path solidSettings
		= fConfig.Path() / "saverhost" / "Solid_Colour.settings";
	const auto frameColours = [&](std::vector<std::string> words) {
		words.insert(words.end(), {"--size", "8x6", "--frames", "2", "--frames-dir", "frames"});
		std::filesystem::remove_all(Work("frames"));
		const ProgramResult result = Run(words);
		EXPECT_EQ(result.exitCode, 0) << result.Describe();
		return coloursOf(readPicture(Work("frames") / "frame-00001.png"));
	};

	EXPECT_EQ(frameColours({"run", "--add-on", solid}), std::set<uint32_t>{grey(128)});
	const ProgramResult set = Run({"config", "--add-on", solid, "--set", "level=40"});
	ASSERT_EQ(set.exitCode, 0) << set.Describe();
	EXPECT_EQ(set.out, "Set level to 40\n");
	EXPECT_EQ(frameColours({"run", "--add-on", solid}), std::set<uint32_t>{grey(40)});

	// For one run: through --set, and through the spellings its option file declares.
	EXPECT_EQ(frameColours({"run", "--add-on", solid, "--set", "level=200", "--set", "dim=true"}),
		std::set<uint32_t>{grey(100)});
	EXPECT_EQ(frameColours({"run", "--add-on", solid, "-level", "90", "--dim"}),
		std::set<uint32_t>{grey(45)});
	const ProgramResult preview
		= Run({"preview", "--add-on", solid, "--level", "10", "--out", "preview.png"});
	ASSERT_EQ(preview.exitCode, 0) << preview.Describe();
	EXPECT_EQ(coloursOf(readPicture(Work("preview.png"))), std::set<uint32_t>{grey(10)});
	const ProgramResult shown = Run({"--add-on", solid, "settings"});
	EXPECT_NE(shown.out.find("level = 40 (int32)\n  dim = false (bool)"), std::string::npos)
		<< shown.out;
	EXPECT_NE(shown.out.find(solidSettings.string()), std::string::npos) << shown.out;

	// Its options, its entries' types and its panel, not the tunnel's.
	const struct {
		std::vector<std::string> words;
		const char* said;
	} mistakes[] = {
		{{"run", "--add-on", solid, "--speed", "3"}, "--speed"},
		{{"run", "--add-on", solid, "--set", "level=bright"},
			"level is stored as int32, which 'bright' is not"},
		{{"run", "--add-on", solid, "--set", "dim=1"}, "dim is stored as bool: give true or false"},
		{{"config", "--add-on", solid, "--set", "speed=3"}, "its controls are: level, dim\n"},
		{{"config", "--add-on", solid, "--set", "dim=maybe"},
			"the panel's control \"dim\" is on or off: give true or false, not 'maybe'"},
		// A click gives a switch no other value, and its handler would store it as off.
		{{"config", "--add-on", solid, "--set", "dim=5"}, "is on or off: give true or false"},
		{{"config", "--add-on", solid, "--set", "level=256"}, "from 0 to 255, not '256'"},
		{{"config", "--add-on", solid, "--tab", "Config"}, "its tabs are: Look\n"},
	};
	for (const auto& c : mistakes) {
		const ProgramResult result = Run(c.words);
		EXPECT_EQ(result.exitCode, 2) << result.Describe();
		EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
	}
	const ProgramResult look
		= Run({"config", "--add-on", solid, "--tab", "Look", "--out", "look.png"});
	ASSERT_EQ(look.exitCode, 0) << look.Describe();
	EXPECT_GT(coloursOf(readPicture(Work("look.png"))).size(), 3u) << "no panel drawn";

	// Any control of the panel, not only a slider: the switch stores its entry as a bool.
	ASSERT_EQ(Run({"config", "--add-on", solid, "--set", "dim=true"}).exitCode, 0);
	EXPECT_NE(
		Run({"--add-on", solid, "settings"}).out.find("dim = true (bool)"), std::string::npos);
	EXPECT_EQ(frameColours({"run", "--add-on", solid}), std::set<uint32_t>{grey(20)});

	// The tunnel's settings stay apart from these, and these from the tunnel's.
	EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
	ASSERT_EQ(Run({"config", "--set", "speed=4"}).exitCode, 0);
	const std::string tunnel = Run({"settings"}).out;
	EXPECT_NE(tunnel.find("speed = 4 (int32)"), std::string::npos) << tunnel;
	EXPECT_EQ(tunnel.find("level"), std::string::npos) << tunnel;
	const std::string solidAgain = Run({"--add-on", solid, "settings"}).out;
	EXPECT_NE(solidAgain.find("level = 40 (int32)"), std::string::npos) << solidAgain;
	EXPECT_EQ(solidAgain.find("speed"), std::string::npos) << solidAgain;
}

// Under the name of an add-on's XScreenSaver program, saverhost runs that add-on with the
// options its option file declares; under a name no option file has, it says so.
TEST_F(EndToEndTest, UnderItsProgramsNameTheHostRunsThatAddOn)
{
	const int32_t width = 24, height = 16;
	const std::vector<uint32_t> texture = noisePixels(width, height, 77);
	writeRgbaPng(Work("noise.png"), width, height, opaque(texture));
	const std::filesystem::path host = std::filesystem::absolute(saverhostProgram());
	std::filesystem::create_symlink(host, Work("kiv-tunnel"));
	std::filesystem::create_symlink(host, Work("blank"));

	ProgramSetup asProgram = {fWork.Path(), fConfig.Path()};
	asProgram.program = Work("kiv-tunnel");
	const ProgramResult run = runSaverhost(asProgram,
		{"-speed", "3", "--screen", "noise.png", "--frames", "3", "--frames-dir", "frames", "-q"});
	ASSERT_EQ(run.exitCode, 0) << run.Describe();
	expectFramesMatchTheTunnel(Work("frames"), texture, width, height, 3, 3);

	asProgram.program = Work("blank");
	const ProgramResult unknown = runSaverhost(asProgram, {"-root"});
	EXPECT_EQ(unknown.exitCode, 1) << unknown.Describe();
	EXPECT_NE(unknown.err.find("has an option file for the program 'blank'"), std::string::npos)
		<< unknown.err;
}

// The option file only spells the add-on's options: a damaged one is said, and the add-on still
// runs and the help still shows, without those spellings.
TEST_F(EndToEndTest, ADamagedOptionFileCostsOnlyTheAddOnsSpellings)
{
	const std::filesystem::path image = Work("Kiv_Tunnel");
	std::filesystem::create_symlink(
		std::filesystem::absolute(buildFolder() / "add-ons" / "Kiv_Tunnel"), image);
	writeBytes(Work("Kiv_Tunnel.xml"), {'<', 's', 'c', 'r', 'e', 'e', 'n'});
	const std::string warning = "warning: " + Work("Kiv_Tunnel.xml").string() + ": line ";

	const ProgramResult help = Run({"--add-on", image.string(), "run", "--help"});
	EXPECT_EQ(help.exitCode, 0) << help.Describe();
	EXPECT_NE(help.out.find("Usage: saverhost run [OPTIONS]"), std::string::npos) << help.out;
	EXPECT_EQ(help.out.find("--speed"), std::string::npos) << help.out;
	EXPECT_NE(help.err.find(warning), std::string::npos) << help.err;

	const ProgramResult run = Run({"--add-on", image.string(), "run", "--frames", "2", "--size",
		"32x24", "-q", "--out", "run.webp"});
	EXPECT_EQ(run.exitCode, 0) << run.Describe();
	EXPECT_TRUE(std::filesystem::is_regular_file(Work("run.webp")));
	EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;

	const ProgramResult spelled
		= Run({"--add-on", image.string(), "run", "--speed", "3", "--frames", "2", "-q"});
	EXPECT_EQ(spelled.exitCode, 2) << spelled.Describe();
}

TEST_F(EndToEndTest, TheDefaultAddOnIsFoundBesideTheProgramFromAnyFolder)
{
	const ProgramResult result = Run({"run", "--size", "24x18", "--frames", "2"});
	ASSERT_EQ(result.exitCode, 0) << result.Describe();
	EXPECT_NE(result.out.find("Drew 2 frames of 24x18"), std::string::npos) << result.out;
	EXPECT_NE(result.out.find("frames per second"), std::string::npos) << result.out;
	EXPECT_NE(result.out.find("ms per Draw"), std::string::npos) << result.out;
	EXPECT_EQ(countLines(result.out), 1) << result.out;
}

TEST_F(EndToEndTest, HelpVersionAndBadUsage)
{
	const ProgramResult version = Run({"--version"});
	EXPECT_EQ(version.exitCode, 0);
	EXPECT_EQ(version.out, "saverhost 1.0.0\n");
	for (const char* command : {"run", "preview", "config", "settings"}) {
		const ProgramResult help = Run({command, "--help"});
		EXPECT_EQ(help.exitCode, 0) << command;
		EXPECT_NE(help.out.find("Usage: saverhost " + std::string(command)), std::string::npos)
			<< help.out;
	}
	const ProgramResult mistake = Run({"run", "--depth", "24"});
	EXPECT_EQ(mistake.exitCode, 2);
	EXPECT_NE(mistake.err.find("--depth"), std::string::npos) << mistake.err;
}

// settings --reset removes what is stored; a damaged file is kept aside as a save would, and what
// is no regular file is left alone.
TEST_F(EndToEndTest, ResetRemovesTheStoredSettingsAndKeepsDamagedOnesAside)
{
	ASSERT_EQ(Run({"config", "--set", "speed=5"}).exitCode, 0);
	const ProgramResult reset = Run({"settings", "--reset"});
	EXPECT_EQ(reset.exitCode, 0) << reset.Describe();
	EXPECT_NE(reset.out.find("Removed the settings of Kiv_Tunnel (" + SettingsFile().string()),
		std::string::npos)
		<< reset.out;
	EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
	EXPECT_NE(Run({"settings"}).out.find("none stored"), std::string::npos);
	const ProgramResult again = Run({"settings", "--reset"});
	EXPECT_EQ(again.exitCode, 0) << again.Describe();
	EXPECT_NE(again.out.find("No settings of Kiv_Tunnel are stored"), std::string::npos)
		<< again.out;

	const std::vector<char> damaged = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
	writeBytes(SettingsFile(), damaged);
	const ProgramResult aside = Run({"settings", "--reset"});
	EXPECT_EQ(aside.exitCode, 0) << aside.Describe();
	EXPECT_NE(
		aside.out.find("The damaged settings of Kiv_Tunnel were kept aside as "), std::string::npos)
		<< aside.out;
	EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
	std::vector<std::filesystem::path> kept;
	for (const auto& entry : std::filesystem::directory_iterator(SettingsFile().parent_path()))
		kept.push_back(entry.path());
	ASSERT_EQ(kept.size(), 1u);
	EXPECT_EQ(readBytes(kept[0]), damaged);

	std::filesystem::create_symlink(kept[0], SettingsFile());
	const ProgramResult link = Run({"settings", "--reset"});
	EXPECT_EQ(link.exitCode, 1) << link.Describe();
	EXPECT_EQ(link.err,
		"saverhost: " + SettingsFile().string()
			+ ": is not a regular file, so it is not removed\n");
	EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile()));
}

// Options that would do nothing where they are given, and commands with nowhere to go, are bad
// usage: one line says why, and nothing is drawn, written or stored. With DISPLAY set (to a
// display that is not there: the line comes before any is opened) run, preview and config show
// there.
TEST_F(EndToEndTest, OptionsWithoutEffectAreBadUsage)
{
	const struct {
		std::vector<std::string> words;
		bool display;
		const char* said;
	} cases[] = {
		{{"run", "--screen", "s.png"}, true,
			"--screen is the picture a run written to files copies; on a display the saver "
			"copies the real screen"},
		{{"run", "--size", "64x48"}, true, "--size is the view of a run written to files"},
		{{"run", "--realtime"}, true, "--realtime paces a run written to files"},
		{{"preview", "--screen", "s.png"}, true,
			"--screen is the picture a preview written to a file copies"},
		{{"run", "--fps", "--frames-dir", "frames"}, true,
			"--fps draws over the frames on a display, not in files"},
		{{"run", "-fps"}, false,
			"--fps draws over the frames on a display, and neither DISPLAY nor WAYLAND_DISPLAY is "
			"set"},
		{{"run", "--screen", "s.png", "--size", "8x8", "--out", "a.webp"}, false,
			"--size cannot go with --screen: the run's view takes the size of the picture"},
		{{"preview"}, false,
			"preview has nowhere to go: neither DISPLAY nor WAYLAND_DISPLAY is set"},
		{{"config", "--tab", "Credits"}, false,
			"config has nowhere to go: neither DISPLAY nor WAYLAND_DISPLAY is set"},
		{{"config", "--set", "speed=3", "--size", "400x300"}, false,
			"--tab and --size choose what the panel's picture shows; give --out FILE.png"},
		{{"preview", "--out", "p.webp"}, false,
			"--out: the picture is written as PNG; give a name ending in .png"},
		{{"run", "--frame", "10"}, false,
			"--frame is not an option of run; did you mean --frames?"},
		{{"--foo"}, false, "--foo is not an option of saverhost"},
		{{"runn"}, false,
			"'runn' is not a command; the commands are run, preview, config, settings and "
			"xscreensaver-install; did you mean run?"},
		{{"preview", "--frames", "3"}, false, "--frames is an option of run, not of preview"},
		{{"run", "--size", "8x8", "--size", "9x9"}, false, "--size is given more than once"},
		{{"run", "-display", ":1", "--out", "a.webp"}, false,
			"--root, --window, --window-id and --display show the saver on the X display; they "
			"cannot be combined with --out or --frames-dir"},
		{{"run", "--wayland", "--display=:1"}, false,
			"--root, --window-id and --display are for the X display; they cannot be combined "
			"with --wayland"},
	};
	writeRgbaPng(Work("s.png"), 8, 8, std::vector<uint32_t>(64, 0xff336699u));
	for (const auto& c : cases) {
		SCOPED_TRACE(c.said);
		ProgramSetup setup = {fWork.Path(), fConfig.Path()};
		if (c.display)
			setup.environment = {"DISPLAY=:97"};
		const ProgramResult result = runSaverhost(setup, c.words);
		EXPECT_EQ(result.exitCode, 2) << result.Describe();
		EXPECT_EQ(result.err.rfind(std::string("saverhost: ") + c.said, 0), 0u) << result.err;
		EXPECT_EQ(result.err.find("The following"), std::string::npos) << result.err;
		EXPECT_TRUE(result.out.empty()) << result.out;
	}
	for (const auto& entry : std::filesystem::directory_iterator(fWork.Path()))
		EXPECT_EQ(entry.path().filename(), "s.png") << "something was written";
	EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// A bar for a person watching a terminal; nothing of it in a file or with --quiet.
TEST_F(EndToEndTest, TheProgressBarShowsOnlyOnATerminal)
{
	const std::vector<std::string> slow
		= {"run", "--size", "32x24", "--frames", "90", "--realtime"};
	const ProgramResult onTerminal = Run(slow, true);
	ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.Describe();
	EXPECT_NE(onTerminal.err.find("Drawing ["), std::string::npos) << onTerminal.err;

	std::vector<std::string> quiet = slow;
	quiet.push_back("--quiet");
	const ProgramResult quietTerminal = Run(quiet, true);
	EXPECT_EQ(quietTerminal.err.find("Drawing ["), std::string::npos) << quietTerminal.err;

	const ProgramResult toFile = Run(slow);
	ASSERT_EQ(toFile.exitCode, 0) << toFile.Describe();
	EXPECT_EQ(toFile.err.find('\r'), std::string::npos) << toFile.err;
	EXPECT_TRUE(toFile.err.empty()) << toFile.err;
}

} // namespace
} // namespace saverhost
