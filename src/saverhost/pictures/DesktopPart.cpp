// The area clipped, then scaled by pixman: averaged when shrinking, interpolated when growing.
#include "pictures/DesktopPart.h"

#include "support/Failure.h"

#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace saverhost {

namespace {

struct ImageUnref {
	void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

DesktopArea
clipped(DesktopArea area, int32_t screenWidth, int32_t screenHeight)
{
	const int32_t left = std::max(area.x, 0);
	const int32_t top = std::max(area.y, 0);
	const int32_t right = int32_t(std::min(int64_t(area.x) + area.width, int64_t(screenWidth)));
	const int32_t bottom = int32_t(std::min(int64_t(area.y) + area.height, int64_t(screenHeight)));
	if (right <= left || bottom <= top)
		return {0, 0, screenWidth, screenHeight};
	return {left, top, right - left, bottom - top};
}

// Shrinking averages every source pixel that falls into a target pixel, so that a small preview
// of a big desktop does not flicker with the pixels it happens to hit; growing interpolates.
void
setFilter(pixman_image_t* source, pixman_fixed_t scaleX, pixman_fixed_t scaleY)
{
	if (scaleX <= pixman_fixed_1 && scaleY <= pixman_fixed_1) {
		pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
		return;
	}
	int count = 0;
	pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(&count, scaleX, scaleY,
		PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX, 4, 4);
	if (parameters == nullptr
		|| !pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count))
		pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
	std::free(parameters);
}

} // namespace

host::PixelBuffer
desktopPart(const host::PixelBuffer& desktop, DesktopArea area, int32_t screenWidth,
	int32_t screenHeight, int32_t width, int32_t height)
{
	host::PixelBuffer part = makePicture(width, height);
	if (width <= 0 || height <= 0 || desktop.Width() <= 0 || desktop.Height() <= 0
		|| screenWidth <= 0 || screenHeight <= 0)
		return part;
	area = clipped(area, screenWidth, screenHeight);
	if (desktop.Width() == screenWidth && desktop.Height() == screenHeight && area.width == width
		&& area.height == height) {
		for (int32_t y = 0; y < height; y++)
			std::copy_n(desktop.Row32(area.y + y) + area.x, width, part.Row32(y));
		return part;
	}
	// pixman reads the pixels only; it takes them as writable all the same.
	PixmanImage source(pixman_image_create_bits(PIXMAN_x8r8g8b8, desktop.Width(), desktop.Height(),
		reinterpret_cast<uint32_t*>(const_cast<uint8*>(desktop.Bits())), desktop.BytesPerRow()));
	PixmanImage target(pixman_image_create_bits(
		PIXMAN_x8r8g8b8, width, height, part.Row32(0), part.BytesPerRow()));
	if (source == nullptr || target == nullptr)
		throw Failure("cannot scale the desktop to " + std::to_string(width) + "x"
			+ std::to_string(height) + ": out of memory");
	// Target pixels to desktop pixels: the output's size to the area's, the screen's to the
	// desktop picture's.
	const double screenToDesktopX = double(desktop.Width()) / screenWidth;
	const double screenToDesktopY = double(desktop.Height()) / screenHeight;
	pixman_transform_t transform;
	pixman_transform_init_scale(&transform,
		pixman_double_to_fixed(area.width * screenToDesktopX / width),
		pixman_double_to_fixed(area.height * screenToDesktopY / height));
	pixman_transform_translate(&transform, nullptr,
		pixman_double_to_fixed(area.x * screenToDesktopX),
		pixman_double_to_fixed(area.y * screenToDesktopY));
	pixman_image_set_transform(source.get(), &transform);
	setFilter(source.get(), transform.matrix[0][0], transform.matrix[1][1]);
	// The edges repeat outwards instead of fading into nothing.
	pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
	pixman_image_composite32(
		PIXMAN_OP_SRC, source.get(), nullptr, target.get(), 0, 0, 0, 0, 0, 0, width, height);
	return part;
}

} // namespace saverhost
