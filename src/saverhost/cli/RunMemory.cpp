// The memory a run takes, from its screen's size and colour space.
#include "cli/RunMemory.h"

#include "support/MemoryRoom.h"

namespace saverhost {

namespace {

uint64_t
bytesPerPixel(color_space space)
{
	switch (space) {
		case B_CMAP8:
			return 1;
		case B_RGB15:
		case B_RGB16:
			return 2;
		// Any space not named above counts as 32 bits a pixel.
		default:
			return 4;
	}
}

} // namespace

uint64_t
runMemoryNeed(PixelSize size, color_space space)
{
	// Widened before multiplying, as byte counts can pass 32 bits. 800x600 in B_RGB32 needs 480000
	// * (3 * 4 + 4 + 8) = 11520000 bytes; in B_CMAP8 it needs 480000 * 15 = 7200000.
	const uint64_t pixels = uint64_t(size.width) * uint64_t(size.height);
	constexpr uint64_t kCanvas = 4;
	constexpr uint64_t kTables = 2 * 4;
	return pixels * (3 * bytesPerPixel(space) + kCanvas + kTables);
}

void
checkRunFits(const std::string& what, PixelSize size, color_space space)
{
	checkMemoryFor(what + ": a run on a screen of " + std::to_string(size.width) + "x"
			+ std::to_string(size.height) + " pixels",
		runMemoryNeed(size, space));
}

} // namespace saverhost
