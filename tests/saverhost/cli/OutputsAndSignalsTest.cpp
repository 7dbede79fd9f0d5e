// The real program as a Unix tool among others: outputs that are files, links, devices, FIFOs
// and standard output, and the signals that end it early. Each case checks the exit status, what
// the program said, and what is left on disk.
#include "pictures/Rgb32.h"
#include "pictures/PictureFiles.h"
#include "ProgramRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <webp/demux.h>

#include <functional>
#include <sys/stat.h>
#include <thread>

namespace saverhost {
namespace {

namespace fs = std::filesystem;

// The frames an animated WebP holds, or -1 when it is not one whole.
int
webpFrames(const std::vector<char>& bytes)
{
	WebPData data = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
	WebPDemuxState state = WEBP_DEMUX_PARSING_HEADER;
	WebPDemuxer* demuxer = WebPDemuxPartial(&data, &state);
	const int frames = demuxer != nullptr && state == WEBP_DEMUX_DONE
		? int(WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT))
		: -1;
	WebPDemuxDelete(demuxer);
	return frames;
}

bool
isPng(const std::vector<char>& bytes)
{
	return bytes.size() > 8 && std::string(bytes.data() + 1, 3) == "PNG";
}

// Whatever is under a final name is whole, and no temporary file is left anywhere.
void
expectNothingPartial(const fs::path& folder)
{
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
		if (!entry.is_regular_file())
			continue;
		const std::string name = entry.path().filename().string();
		EXPECT_EQ(name.find(".tmp-"), std::string::npos) << entry.path() << " is left over";
		EXPECT_EQ(name.find(".partial"), std::string::npos) << entry.path() << " is left over";
		if (entry.path().extension() == ".webp") {
			EXPECT_GT(webpFrames(readBytes(entry.path())), 0) << entry.path() << " is not whole";
		}
		if (entry.path().extension() == ".png") {
			EXPECT_NO_THROW(readPicture(entry.path())) << entry.path() << " is not whole";
		}
	}
}

class OutputsAndSignalsTest : public testing::Test {
protected:
	ProgramResult Run(
		const std::vector<std::string>& arguments, const std::vector<std::string>& wrapper = {})
	{
		ProgramSetup setup = {fWork.Path(), fConfig.Path()};
		setup.wrapper = wrapper;
		return runSaverhost(setup, arguments);
	}
	fs::path Work(const std::string& name) const { return fWork / name; }

	TempFolder fWork;
	TempFolder fConfig;
};

struct PathCase {
	const char* name;
	std::function<void(const fs::path& work)> prepare;
	std::vector<std::string> arguments;
	int exitCode;
	const char* said;  // found in standard error (or standard output when exitCode is 0)
	bool webpOnOutput; // standard output carries a whole animation
	bool pngOnOutput;  // standard output carries a PNG
	std::function<void(const fs::path& work)> check;
};

TEST_F(OutputsAndSignalsTest, EachKindOfOutputPath)
{
	const std::vector<std::string> run = {"run", "--size", "32x24", "--frames", "4"};
	const auto with = [&run](std::vector<std::string> more) {
		std::vector<std::string> arguments = run;
		arguments.insert(arguments.end(), more.begin(), more.end());
		return arguments;
	};
	const PathCase cases[] = {
		{"a file and the temporary a killed run left beside it",
			[](const fs::path& work) {
				writeBytes(work / "tunnel.webp", {'o', 'l', 'd'});
				writeBytes(work / "tunnel.webp.tmp-saverhost", {'h', 'a', 'l', 'f'});
			},
			with({"--out", "tunnel.webp"}), 0, "Animation: tunnel.webp", false, false,
			[](const fs::path& work) {
				EXPECT_GT(webpFrames(readBytes(work / "tunnel.webp")), 0);
				EXPECT_FALSE(fs::exists(work / "tunnel.webp.tmp-saverhost"));
			}},
		{"a link to a name not there yet",
			[](const fs::path& work) {
				fs::create_directory(work / "real");
				fs::create_symlink("real/tunnel.webp", work / "link.webp");
			},
			with({"--out", "link.webp"}), 0, "Animation: link.webp", false, false,
			[](const fs::path& work) {
				EXPECT_TRUE(fs::is_symlink(work / "link.webp"));
				EXPECT_GT(webpFrames(readBytes(work / "real" / "tunnel.webp")), 0);
			}},
		{"a link to a picture",
			[](const fs::path& work) {
				writeBytes(work / "old.png", {'o', 'l', 'd'});
				fs::create_symlink("old.png", work / "link.png");
			},
			{"preview", "--out", "link.png"}, 0, "Preview: link.png", false, false,
			[](const fs::path& work) {
				EXPECT_TRUE(fs::is_symlink(work / "link.png"));
				EXPECT_TRUE(isPng(readBytes(work / "old.png")));
			}},
		{"the null device", [](const fs::path&) {}, with({"--out", "/dev/null"}), 0,
			"Animation: /dev/null", false, false,
			[](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
		{"a device that is full", [](const fs::path&) {}, {"config", "--out", "/dev/full"}, 1,
			"saverhost: /dev/full: cannot write the picture: No space left on device\n", false,
			false, [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
		{"standard output as -", [](const fs::path&) {}, with({"--out", "-"}), 0,
			"Animation: standard output", true, false, nullptr},
		{"standard output as /dev/stdout", [](const fs::path&) {},
			{"preview", "--out", "/dev/stdout"}, 0, "Preview: /dev/stdout", false, true, nullptr},
		{"a folder", [](const fs::path& work) { fs::create_directory(work / "folder.webp"); },
			with({"--out", "folder.webp"}), 1, "saverhost: folder.webp: is a folder", false, false,
			[](const fs::path& work) { EXPECT_TRUE(fs::is_empty(work / "folder.webp")); }},
	};
	for (const PathCase& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder work;
		c.prepare(work.Path());
		ProgramSetup setup = {work.Path(), fConfig.Path()};
		const ProgramResult result = runSaverhost(setup, c.arguments);
		EXPECT_EQ(result.exitCode, c.exitCode) << result.Describe();
		const std::string& said
			= c.exitCode == 0 && !c.webpOnOutput && !c.pngOnOutput ? result.out : result.err;
		EXPECT_NE(said.find(c.said), std::string::npos) << result.Describe();
		if (c.exitCode != 0) {
			EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
		}
		const std::vector<char> out(result.out.begin(), result.out.end());
		EXPECT_EQ(webpFrames(out) > 0, c.webpOnOutput) << result.out.size() << " bytes out";
		EXPECT_EQ(isPng(out), c.pngOnOutput) << result.out.size() << " bytes out";
		if (c.check)
			c.check(work.Path());
		expectNothingPartial(work.Path());
	}
	EXPECT_FALSE(fs::exists(fConfig / "saverhost")) << "a run or a preview stored settings";
}

// A FIFO is written into as a stream and stays a FIFO.
TEST_F(OutputsAndSignalsTest, AFifoReceivesTheWholeAnimation)
{
	const fs::path fifo = Work("pipe.webp");
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	std::vector<char> received;
	std::thread reader([&] { received = readBytes(fifo); });
	const ProgramResult result
		= Run({"run", "--size", "32x24", "--frames", "6", "--out", fifo.string(), "-q"});
	reader.join();
	EXPECT_EQ(result.exitCode, 0) << result.Describe();
	EXPECT_EQ(webpFrames(received), 3);
	EXPECT_TRUE(fs::is_fifo(fifo));
}

// A picture's bytes are never poured onto a terminal: standard output there is refused before
// anything is drawn.
TEST_F(OutputsAndSignalsTest, StandardOutputOnATerminalIsRefused)
{
	for (const std::vector<std::string>& words : {std::vector<std::string>{"preview", "--out", "-"},
			 std::vector<std::string>{"run", "--frames", "2", "--out", "/dev/stdout"}}) {
		SCOPED_TRACE(words[0]);
		ProgramSetup setup = {fWork.Path(), fConfig.Path()};
		setup.terminal = true;
		const ProgramResult result = runSaverhost(setup, words);
		EXPECT_EQ(result.exitCode, 1) << result.Describe();
		EXPECT_NE(result.err.find(": is a terminal; send standard output to a pipe or a file"),
			std::string::npos)
			<< result.err;
		EXPECT_EQ(result.err.find("PNG"), std::string::npos) << "bytes reached the terminal";
		EXPECT_EQ(result.err.find("RIFF"), std::string::npos) << "bytes reached the terminal";
	}
}

// Two runs at once into the same folder of frames each write every frame whole.
TEST_F(OutputsAndSignalsTest, TwoRunsIntoOneFolderOfFramesBothSucceed)
{
	const ProgramResult result
		= Run({"run", "--size", "48x32", "--frames", "40", "--frames-dir", "frames", "-q"},
			{"sh", "-c", "\"$@\" & first=$!; \"$@\"; second=$?; wait $first; exit $(($? | second))",
				"sh"});
	EXPECT_EQ(result.exitCode, 0) << result.Describe();
	EXPECT_TRUE(fs::exists(Work("frames") / "frame-00039.png"));
	expectNothingPartial(fWork.Path());
}

// A shorter run into a folder of an earlier, longer one warns that the frames past its own are
// not its own; a run as long as the last one says nothing.
TEST_F(OutputsAndSignalsTest, FramesOfAnEarlierLongerRunAreNamed)
{
	const std::vector<std::string> run = {"run", "--size", "16x12", "--frames-dir", "frames", "-q"};
	const auto framesRun = [&](const char* frames) {
		std::vector<std::string> words = run;
		words.insert(words.end(), {"--frames", frames});
		return Run(words);
	};
	ASSERT_EQ(framesRun("6").exitCode, 0);
	const ProgramResult shorter = framesRun("4");
	EXPECT_EQ(shorter.exitCode, 0) << shorter.Describe();
	EXPECT_EQ(shorter.err,
		"saverhost: warning: frames still holds frames of an earlier run, from frame-00004.png "
		"on\n");
	const ProgramResult asLong = framesRun("6");
	EXPECT_EQ(asLong.exitCode, 0) << asLong.Describe();
	EXPECT_EQ(asLong.err, "");
}

struct SignalCase {
	const char* name;
	std::vector<std::string> wrapper;
	std::vector<int> exitCodes; // any of these
	const char* said;           // the start of standard error
	bool outputKept;
};

// Waits in the shell until the run has drawn a few frames, then signals it.
std::vector<std::string>
signalWhenDrawing(const std::string& kills)
{
	return {"sh", "-c",
		"\"$@\" & p=$!; while [ ! -e frames/frame-00003.png ]; do sleep 0.02; done; " + kills
			+ "; wait $p",
		"sh"};
}

// timeout signals its child and then the child's process group, so the program gets the signal
// twice; the first ends the drawing, the second must not lose the output. Three within a moment,
// or SIGQUIT, abort: the files being written go, what is under a final name stays whole. Three
// signals of one kind sent at once may merge into one, so three kinds are sent; the last to be
// handled gives the exit status.
TEST_F(OutputsAndSignalsTest, SignalsEndTheRunWithTheOutputWholeOrAbort)
{
	const SignalCase cases[] = {
		{"SIGINT twice, from timeout", {"timeout", "--preserve-status", "-s", "INT", "1.5"}, {130},
			"saverhost: stopped by SIGINT after ", true},
		{"SIGTERM twice, from timeout", {"timeout", "--preserve-status", "1.5"}, {143},
			"saverhost: stopped by SIGTERM after ", true},
		{"SIGHUP once", signalWhenDrawing("kill -HUP $p"), {129},
			"saverhost: stopped by SIGHUP after ", true},
		{"three signals at once", signalWhenDrawing("kill -INT $p; kill -TERM $p; kill -HUP $p"),
			{129, 130, 143}, "saverhost: aborted; the files being written are removed\n", false},
		{"SIGQUIT", signalWhenDrawing("kill -QUIT $p"), {131},
			"saverhost: aborted; the files being written are removed\n", false},
	};
	for (const SignalCase& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder work;
		ProgramSetup setup = {work.Path(), fConfig.Path()};
		setup.wrapper = c.wrapper;
		const ProgramResult result = runSaverhost(setup,
			{"run", "--size", "64x48", "--frames", "1000000", "--out", "tunnel.webp",
				"--frames-dir", "frames", "-q"});
		EXPECT_NE(
			std::find(c.exitCodes.begin(), c.exitCodes.end(), result.exitCode), c.exitCodes.end())
			<< result.Describe();
		EXPECT_EQ(result.err.rfind(c.said, 0), 0u) << result.err;
		if (c.outputKept) {
			EXPECT_NE(
				result.err.find("; tunnel.webp and frames holds them whole\n"), std::string::npos)
				<< result.err;
			EXPECT_GT(webpFrames(readBytes(work / "tunnel.webp")), 0);
		}
		EXPECT_TRUE(fs::exists(work / "frames" / "frame-00003.png"));
		expectNothingPartial(work.Path());
	}
	EXPECT_FALSE(fs::exists(fConfig / "saverhost")) << "a run stored settings";
}

} // namespace
} // namespace saverhost
