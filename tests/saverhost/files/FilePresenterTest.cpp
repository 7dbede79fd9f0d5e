// What the file presenter hands its sinks: B_RGB32 frames, whatever space the saver drew in.
#include "files/FilePresenter.h"

#include "files/PngFolderSink.h"
#include "pictures/PictureFiles.h"
#include "support/Failure.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace saverhost {
namespace {

class NoSleep : public PacerClock {
public:
	bigtime_t Now() override { return 0; }
	void Sleep(bigtime_t) override {}
};

// Keeps what each frame looked like to a sink: its space, where its pixels lay, and the pixels.
class RecordingSink : public FrameSink {
public:
	struct Seen {
		color_space space;
		const uint8* bits;
		std::vector<uint32> pixels; // 0x00RRGGBB, row by row
	};

	void Frame(const host::PixelBuffer& frame, int32, bigtime_t) override
	{
		Seen seen{frame.ColorSpace(), frame.Bits(), {}};
		for (int32 y = 0; y < frame.Height(); y++)
			for (int32 x = 0; x < frame.Width(); x++)
				seen.pixels.push_back(frame.Pixel32(x, y) & 0x00ffffffu);
		fFrames.push_back(seen);
	}
	void Finish() override {}

	std::vector<Seen> fFrames;
};

constexpr int32 kWidth = 3;
constexpr int32 kHeight = 2;
// Rows hold one pixel of padding, which must not be read as a pixel.
constexpr int32 kRowPixels = kWidth + 1;
constexpr uint16 kPadding = 0xa5a5;

// A 3 x 2 frame of 16-bit pixels in rows of four, wrapping pixels.
const host::PixelBuffer
frameOf(color_space space, const std::array<uint16, 6>& pixels, std::vector<uint16>* memory)
{
	memory->assign(size_t(kRowPixels * kHeight), kPadding);
	for (int32 y = 0; y < kHeight; y++)
		for (int32 x = 0; x < kWidth; x++)
			(*memory)[size_t(y * kRowPixels + x)] = pixels[size_t(y * kWidth + x)];
	return host::PixelBuffer::Wrap(
		static_cast<const void*>(memory->data()), kWidth, kHeight, space, kRowPixels * 2);
}

struct SpaceCase {
	const char* name;
	color_space space;
	// Red, green, blue; black, white, a middle grey whose low bits widen into the high ones.
	std::array<uint16, 6> pixels;
	std::vector<uint32> expected;
};

void
PrintTo(const SpaceCase& space, std::ostream* out)
{
	*out << space.name;
}

class FilePresenterConversion : public testing::TestWithParam<SpaceCase> {};

TEST_P(FilePresenterConversion, SinksGetTheFrameInRgb32EveryFrameInTheSameBuffer)
{
	const SpaceCase& space = GetParam();
	RecordingSink sink;
	NoSleep clock;
	FilePresenter presenter(sink, clock);

	std::vector<uint16> memory;
	presenter.Present(frameOf(space.space, space.pixels, &memory), 0, 10000);
	// The next frame has the pixels the other way round: nothing of the first may stay.
	std::array<uint16, 6> reversed;
	std::copy(space.pixels.rbegin(), space.pixels.rend(), reversed.begin());
	presenter.Present(frameOf(space.space, reversed, &memory), 1, 10000);

	ASSERT_EQ(sink.fFrames.size(), 2u);
	EXPECT_EQ(sink.fFrames[0].space, B_RGB32);
	EXPECT_EQ(sink.fFrames[0].pixels, space.expected);
	EXPECT_EQ(sink.fFrames[1].pixels,
		std::vector<uint32>(space.expected.rbegin(), space.expected.rend()));
	EXPECT_EQ(sink.fFrames[1].bits, sink.fFrames[0].bits) << "a new buffer for the second frame";
}

INSTANTIATE_TEST_SUITE_P(Spaces, FilePresenterConversion,
	testing::Values(SpaceCase{"rgb16", B_RGB16, {0xf800, 0x07e0, 0x001f, 0x0000, 0xffff, 0x8410},
						{0xff0000, 0x00ff00, 0x0000ff, 0x000000, 0xffffff, 0x848284}},
		// The top bit is no colour: 0xffff is white, as 0x7fff is.
		SpaceCase{"rgb15", B_RGB15, {0x7c00, 0x03e0, 0x001f, 0x0000, 0xffff, 0x4210},
			{0xff0000, 0x00ff00, 0x0000ff, 0x000000, 0xffffff, 0x848484}}),
	[](const testing::TestParamInfo<SpaceCase>& param) { return std::string(param.param.name); });

TEST(FilePresenter, AnRgb32FrameReachesTheSinksAsItIs)
{
	RecordingSink sink;
	NoSleep clock;
	FilePresenter presenter(sink, clock);
	host::PixelBuffer frame = makePicture(kWidth, kHeight, 0x123456);

	presenter.Present(frame, 0, 10000);
	ASSERT_EQ(sink.fFrames.size(), 1u);
	EXPECT_EQ(sink.fFrames[0].bits, frame.Bits());
	EXPECT_EQ(sink.fFrames[0].pixels, std::vector<uint32>(kWidth * kHeight, 0x123456));
}

TEST(FilePresenter, AFrameInNoSpaceIsRefusedBeforeAnySinkSeesIt)
{
	RecordingSink sink;
	NoSleep clock;
	FilePresenter presenter(sink, clock);
	EXPECT_THROW(presenter.Present(host::PixelBuffer(), 4, 10000), Failure);
	EXPECT_TRUE(sink.fFrames.empty());
}

// The picture written is the converted frame, not the 16-bit bytes read as 32-bit ones.
TEST(FilePresenter, A16BitFrameIsWrittenToPngInItsColours)
{
	TempFolder folder;
	PngFolderSink sink(folder.Path());
	NoSleep clock;
	FilePresenter presenter(sink, clock);
	std::vector<uint16> memory;
	presenter.Present(
		frameOf(B_RGB16, {0xf800, 0x07e0, 0x001f, 0x0000, 0xffff, 0x8410}, &memory), 0, 10000);

	const host::PixelBuffer written = readPicture(PngFolderSink::FileFor(folder.Path(), 0));
	ASSERT_EQ(written.Width(), kWidth);
	ASSERT_EQ(written.Height(), kHeight);
	const uint32 expected[kHeight][kWidth]
		= {{0xff0000, 0x00ff00, 0x0000ff}, {0x000000, 0xffffff, 0x848284}};
	for (int32 y = 0; y < kHeight; y++)
		for (int32 x = 0; x < kWidth; x++)
			EXPECT_EQ(written.Pixel32(x, y) & 0x00ffffffu, expected[y][x]) << x << ", " << y;
}

} // namespace
} // namespace saverhost
