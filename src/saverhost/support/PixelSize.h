// The size of a picture, a frame or a run, in pixels.
#ifndef SAVERHOST_PIXEL_SIZE_H
#define SAVERHOST_PIXEL_SIZE_H

#include <cstdint>

namespace saverhost {

struct PixelSize {
	int32_t width = 0;
	int32_t height = 0;

	bool operator==(const PixelSize&) const = default;
};

} // namespace saverhost

#endif
