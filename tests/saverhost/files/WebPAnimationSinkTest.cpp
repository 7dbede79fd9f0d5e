// The WebP animation: frames merged at fast ticks, kept at slow ones, an unwritable file refused.
#include "files/WebPAnimationSink.h"

#include "support/Failure.h"
#include "pictures/Rgb32.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <webp/demux.h>

namespace saverhost {
namespace {

struct DecodedFrame {
	int timestamp; // ms at which the frame ends, as the decoder reports it
	uint32_t firstPixel;
};

std::vector<DecodedFrame>
decode(const std::filesystem::path& file, int* width, int* height)
{
	const std::vector<char> bytes = readBytes(file);
	WebPData data = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
	WebPAnimDecoderOptions options;
	WebPAnimDecoderOptionsInit(&options);
	options.color_mode = MODE_BGRA;
	WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
	if (decoder == nullptr)
		return {};
	WebPAnimInfo info;
	WebPAnimDecoderGetInfo(decoder, &info);
	*width = int(info.canvas_width);
	*height = int(info.canvas_height);
	std::vector<DecodedFrame> frames;
	while (WebPAnimDecoderHasMoreFrames(decoder)) {
		uint8_t* pixels = nullptr;
		int timestamp = 0;
		WebPAnimDecoderGetNext(decoder, &pixels, &timestamp);
		frames.push_back({timestamp, rgb32(pixels[2], pixels[1], pixels[0])});
	}
	WebPAnimDecoderDelete(decoder);
	return frames;
}

// Frame n is a flat grey of level n * 20, easy to recognise after lossy coding.
void
feed(WebPAnimationSink& sink, int frames, bigtime_t tick)
{
	for (int n = 0; n < frames; n++) {
		const uint8_t level = uint8_t(n * 20);
		const host::PixelBuffer picture = makePicture(16, 12, rgb32(level, level, level));
		sink.Frame(picture, n, tick);
	}
	sink.Finish();
}

TEST(WebPAnimationSinkTest, AFastTickKeepsEveryOtherFrameForTwiceItsTime)
{
	TempFolder folder;
	WebPAnimationSink sink(folder / "run.webp");
	feed(sink, 10, 10000);
	EXPECT_EQ(sink.FramesKept(), 5);

	int width = 0, height = 0;
	const std::vector<DecodedFrame> frames = decode(folder / "run.webp", &width, &height);
	EXPECT_EQ(width, 16);
	EXPECT_EQ(height, 12);
	ASSERT_EQ(frames.size(), 5u);
	for (size_t i = 0; i < frames.size(); i++) {
		EXPECT_EQ(frames[i].timestamp, int(i + 1) * 20) << "frame " << i;
		EXPECT_NEAR(redOf(frames[i].firstPixel), int(i) * 40, 4) << "frame " << i;
	}
}

TEST(WebPAnimationSinkTest, ASlowTickKeepsEveryFrameAtItsOwnDelay)
{
	TempFolder folder;
	WebPAnimationSink sink(folder / "slow.webp");
	feed(sink, 4, 250000);
	int width = 0, height = 0;
	const std::vector<DecodedFrame> frames = decode(folder / "slow.webp", &width, &height);
	ASSERT_EQ(frames.size(), 4u);
	EXPECT_EQ(frames.back().timestamp, 1000);
}

// A recording longer than a stretch goes out stretch by stretch, one of a single frame among them:
// the same frames at the same times as one held whole, in a file every decoder reads.
TEST(WebPAnimationSinkTest, StretchesMakeOneAnimationWithTheFramesAndTimesOfAWholeOne)
{
	TempFolder folder;
	WebPAnimationSink whole(folder / "whole.webp");
	feed(whole, 10, 30000);
	// Three frames of 16x12 a stretch: 3 + 3 + 3 + 1.
	WebPAnimationSink stretched(folder / "stretched.webp", 3 * 16 * 12);
	feed(stretched, 10, 30000);

	int width = 0, height = 0;
	const std::vector<DecodedFrame> expected = decode(folder / "whole.webp", &width, &height);
	const std::vector<DecodedFrame> frames = decode(folder / "stretched.webp", &width, &height);
	EXPECT_EQ(width, 16);
	EXPECT_EQ(height, 12);
	ASSERT_EQ(expected.size(), 10u);
	ASSERT_EQ(frames.size(), 10u);
	for (size_t i = 0; i < frames.size(); i++) {
		EXPECT_EQ(frames[i].timestamp, expected[i].timestamp) << "frame " << i;
		EXPECT_NEAR(redOf(frames[i].firstPixel), redOf(expected[i].firstPixel), 4) << "frame " << i;
	}
	// The RIFF size is patched at the end: a reader that trusts it reads the whole file.
	const std::vector<char> bytes = readBytes(folder / "stretched.webp");
	ASSERT_GT(bytes.size(), 8u);
	uint32_t riffSize = 0;
	for (int i = 3; i >= 0; i--)
		riffSize = riffSize << 8 | uint8_t(bytes[size_t(4 + i)]);
	EXPECT_EQ(riffSize, bytes.size() - 8);
	for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
		EXPECT_TRUE(entry.path().extension() == ".webp") << entry.path() << " is left";
}

// A tick longer than WebP can say shows for the longest it can, in stretches and out: never
// timestamps that overflow.
TEST(WebPAnimationSinkTest, AHugeTickShowsEachFrameForTheLongestWebPAllows)
{
	TempFolder folder;
	const bigtime_t hundredDays = bigtime_t(100) * 24 * 3600 * 1000000;
	for (const int64_t stretchPixels : {WebPAnimationSink::kStretchPixels, int64_t(2 * 16 * 12)}) {
		SCOPED_TRACE(stretchPixels);
		WebPAnimationSink sink(folder / "slow.webp", stretchPixels);
		feed(sink, 5, hundredDays);
		int width = 0, height = 0;
		const std::vector<DecodedFrame> frames = decode(folder / "slow.webp", &width, &height);
		ASSERT_EQ(frames.size(), 5u);
		for (size_t i = 0; i < frames.size(); i++)
			EXPECT_EQ(
				int64_t(frames[i].timestamp), int64_t(i + 1) * WebPAnimationSink::kLongestFrameMs)
				<< "frame " << i;
	}
}

// Refused before any frame is drawn, so that a long run is not lost at its end.
TEST(WebPAnimationSinkTest, AnUnwritableFileIsAFailureNamingIt)
{
	TempFolder folder;
	const auto file = folder / "no-such-folder" / "run.webp";
	try {
		WebPAnimationSink sink(file);
		FAIL() << "no failure reported";
	} catch (const Failure& failure) {
		EXPECT_EQ(std::string(failure.what()).rfind(file.string() + ": ", 0), 0u) << failure.what();
		EXPECT_NE(std::string(failure.what()).find("No such file or directory"), std::string::npos)
			<< failure.what();
	}
}

} // namespace
} // namespace saverhost
