// Outputs that fail under a run: a folder that fills up, a folder that goes away, add-on images
// that are no add-ons. Each ends in one clear error, and no file under a final name is a part.
#include "HardeningSupport.h"

#include "addon/AddOnImage.h"
#include "support/Failure.h"
#include "run/HostView.h"
#include "run/MainScreen.h"
#include "pictures/Rgb32.h"
#include "pictures/PictureFiles.h"
#include "files/FilePresenter.h"
#include "files/PngFolderSink.h"
#include "run/QuitRequest.h"
#include "run/SaverRunner.h"
#include "run/TickPacer.h"
#include "files/WebPAnimationSink.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using hardening::ScratchFolder;
namespace fs = std::filesystem;

// A folder that holds only so many bytes: a small tmpfs where this process may mount one (it
// then has a mount namespace of its own), else a limit on each file that the child writes
// there, which fails its writes alike but file by file.
class SmallFolder {
public:
	SmallFolder(const fs::path& path, size_t bytes, size_t fileLimit) :
		fPath(path),
		fFileLimit(fileLimit)
	{
		fs::create_directories(path);
		const std::string options = "size=" + std::to_string(bytes);
		fMounted = ::unshare(CLONE_NEWNS) == 0
			&& ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
			&& ::mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
	}
	~SmallFolder()
	{
		if (fMounted)
			::umount2(fPath.c_str(), MNT_DETACH);
	}

	// What a child that writes into the folder must do first.
	static void LimitChild(const void* self)
	{
		const SmallFolder& folder = *static_cast<const SmallFolder*>(self);
		if (folder.fMounted)
			return;
		// Past the limit a write fails with EFBIG instead of killing the writer.
		std::signal(SIGXFSZ, SIG_IGN);
		const rlimit size = {folder.fFileLimit, folder.fFileLimit};
		::setrlimit(RLIMIT_FSIZE, &size);
	}

	bool Mounted() const { return fMounted; }

	// The system's words for a full folder.
	std::string FullText() const { return fMounted ? "No space left on device" : "File too large"; }

private:
	fs::path fPath;
	size_t fFileLimit;
	bool fMounted = false;
};

int
lineCount(const std::string& text)
{
	int lines = 0;
	for (char c : text)
		lines += c == '\n';
	return lines;
}

// A finished animated WebP: its RIFF header gives the file's own length.
bool
isWholeWebP(const fs::path& path)
{
	const std::vector<char> bytes = hardening::readFile(path);
	if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF"
		|| std::string(bytes.data() + 8, 4) != "WEBP")
		return false;
	uint32_t length = 0;
	for (int i = 3; i >= 0; i--)
		length = length << 8 | uint8_t(bytes[size_t(4 + i)]);
	return size_t(length) + 8 == bytes.size();
}

struct FullFolderCase {
	const char* name;
	const char* option; // --frames-dir DIR or --out DIR/tunnel.webp
	size_t folderBytes;
	size_t fileLimit; // when no tmpfs can be had
};

class OutputFolderFills : public testing::TestWithParam<FullFolderCase> {};

TEST_P(OutputFolderFills, TheRunStopsWithOneLineAndNoPartialFile)
{
	const FullFolderCase& c = GetParam();
	ScratchFolder work;
	const fs::path out = work / "out";
	SmallFolder folder(out, c.folderBytes, c.fileLimit);
	const bool frames = std::string(c.option) == "--frames-dir";
	const fs::path target = frames ? out : out / "tunnel.webp";

	const hardening::ChildResult result = hardening::runProgram(hardening::saverhostPath(),
		{"--quiet", "--add-on", hardening::addOnPath().string(), "run", "--size", "96x64",
			"--frames", "400", c.option, target.string()},
		{"XDG_CONFIG_HOME=" + (work / "config").string()}, &SmallFolder::LimitChild, &folder);
	EXPECT_EQ(result.exitCode, 1) << result.output;
	EXPECT_EQ(lineCount(result.output), 1) << result.output;
	EXPECT_EQ(result.output.rfind("saverhost: " + out.string() + "/", 0), 0u) << result.output;
	EXPECT_NE(result.output.find(folder.FullText()), std::string::npos) << result.output;

	int files = 0;
	for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
		files++;
		if (frames) {
			const host::PixelBuffer picture = saverhost::readPicture(entry.path());
			EXPECT_EQ(picture.Width(), 96) << entry.path();
		} else {
			EXPECT_TRUE(isWholeWebP(entry.path())) << entry.path() << " is a part of a file";
		}
	}
	if (frames && folder.Mounted()) {
		EXPECT_GT(files, 0) << "the folder filled before the first frame; make it larger";
	}
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputFolderFills,
	testing::Values(FullFolderCase{"frames", "--frames-dir", 96 * 1024, 512},
		FullFolderCase{"animation", "--out", 16 * 1024, 4096}),
	[](const testing::TestParamInfo<FullFolderCase>& param) {
		return std::string(param.param.name);
	});

// Hands each frame on, and takes the folder away after the third.
class VanishingFolderSink : public saverhost::FrameSink {
public:
	VanishingFolderSink(saverhost::FrameSink& sink, fs::path folder) :
		fSink(sink),
		fFolder(std::move(folder))
	{
	}
	void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override
	{
		fSink.Frame(frame, index, tickSize);
		if (index == 2)
			fs::remove_all(fFolder);
	}
	void Finish() override { fSink.Finish(); }

private:
	saverhost::FrameSink& fSink;
	fs::path fFolder;
};

TEST(OutputFolderVanishes, TheRunStopsWithAFailureNamingTheFile)
{
	ScratchFolder work;
	const fs::path frames = work / "frames";
	saverhost::AddOnImage image(hardening::addOnPath());
	saverhost::showOnMainScreen(saverhost::makePicture(48, 32, 0x00406080), B_RGB32);
	BMessage state;
	std::unique_ptr<BScreenSaver> saver = image.Instantiate(&state);
	saverhost::HostView view(48, 32, "vanishing");
	saverhost::PngFolderSink pngs(frames);
	VanishingFolderSink sink(pngs, frames);
	saverhost::SystemClock clock;
	saverhost::QuitRequest quit;
	saverhost::SaverRunner runner(clock, quit);
	saverhost::FilePresenter toFolder(sink, clock);
	try {
		runner.Run(*saver, view, {false, 10, false}, toFolder);
		ADD_FAILURE() << "the run went on without its folder";
	} catch (const saverhost::Failure& failure) {
		const std::string text = failure.what();
		EXPECT_EQ(text.rfind(saverhost::PngFolderSink::FileFor(frames, 3).string() + ": ", 0), 0u)
			<< text;
		EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
	}
	EXPECT_FALSE(fs::exists(frames));

	// The animation's folder goes before the animation is written.
	const fs::path animationFolder = work / "animation";
	fs::create_directories(animationFolder);
	saverhost::WebPAnimationSink animation(animationFolder / "tunnel.webp");
	saverhost::FilePresenter toAnimation(animation, clock);
	runner.Run(*saver, view, {false, 3, false}, toAnimation);
	fs::remove_all(animationFolder);
	EXPECT_THROW(toAnimation.Finish(), saverhost::Failure);
	EXPECT_FALSE(fs::exists(animationFolder));
	saver.reset();
	saverhost::showOnMainScreen(saverhost::makePicture(1, 1), B_RGB32);
}

// Files that are not add-on images, some of them nearly: each is refused with the file named.
TEST(AddOnImages, FilesThatAreNoImagesAreRefused)
{
	ScratchFolder work;
	const std::vector<char> addOn = hardening::readFile(hardening::addOnPath());
	ASSERT_GT(addOn.size(), 4096u);
	const std::vector<char> elfHeaderOnly(addOn.begin(), addOn.begin() + 64);
	// The headers whole, the code they describe missing.
	const std::vector<char> firstPage(addOn.begin(), addOn.begin() + 4096);
	std::vector<char> noise(8192);
	for (size_t i = 0; i < noise.size(); i++)
		noise[i] = char(i * 2654435761u >> 13);
	const struct {
		const char* name;
		std::vector<char> bytes;
	} files[] = {
		{"empty", {}},
		{"elf-header-only", elfHeaderOnly},
		{"first-page", firstPage},
		{"noise", noise},
	};
	for (const auto& file : files) {
		const fs::path path = work / file.name;
		hardening::writeFile(path, file.bytes);
		try {
			saverhost::AddOnImage image(path);
			ADD_FAILURE() << file.name << " was loaded";
		} catch (const saverhost::Failure& failure) {
			const std::string text = failure.what();
			EXPECT_EQ(text.rfind(path.string() + ": not a loadable add-on image", 0), 0u) << text;
		}
	}
}

// Images that load but make no saver: refused with the file named, and unloaded again, so that
// a host that goes on (to another add-on) keeps nothing of them.
TEST(AddOnImages, ImagesWithoutASaverAreRefusedAndUnloaded)
{
	const fs::path fixtures = hardening::buildDir() / "tests" / "saverhost-fixtures";
	const struct {
		const char* name;
		bool loads; // the entry is there, and what it makes is refused
		const char* trouble;
	} images[] = {
		{"NoEntry", false, "it has no instantiate_screen_saver entry"},
		{"NullEntry", true, "instantiate_screen_saver returned no saver"},
	};
	for (const auto& image : images) {
		const fs::path path = fs::canonical(fixtures / image.name);
		try {
			saverhost::AddOnImage addOn(path);
			ASSERT_TRUE(image.loads) << image.name << " was loaded";
			BMessage state;
			addOn.Instantiate(&state);
			ADD_FAILURE() << image.name << " made a saver";
		} catch (const saverhost::Failure& failure) {
			const std::string text = failure.what();
			EXPECT_EQ(text.rfind(path.string() + ": ", 0), 0u) << text;
			EXPECT_NE(text.find(image.trouble), std::string::npos) << text;
		}
		void* stillLoaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
		EXPECT_EQ(stillLoaded, nullptr) << image.name << " stayed loaded";
		if (stillLoaded != nullptr)
			dlclose(stillLoaded);
	}
}

} // namespace
