// The saver: its setting, the start and stop of a run, and each frame.
#include "Kiv_Tunnel.h"

#include <Bitmap.h>
#include <File.h>
#include <Message.h>
#include <NodeInfo.h>
#include <Screen.h>
#include <View.h>
#include <image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <system_error>

namespace {

const int32 kDefaultSpeed = 2;
const int32 kFullTickSize = 10000;
const bigtime_t kPreviewTickSize = 1000000;
const rgb_color kPreviewFill = {102, 203, 255, 0};
const float kIconHalf = 16;

// log2 of the bytes per pixel of the colour spaces the tunnel runs on; -1 for the others.
int
pixelShift(color_space space)
{
	switch (space) {
		case B_CMAP8:
			return 0;
		case B_RGB15:
		case B_RGB16:
			return 1;
		case B_RGB32:
			return 2;
		default:
			return -1;
	}
}

// A view extent in whole pixels: the edges' difference truncated toward zero, plus 1; false when
// the result is not a pixel count a run can use.
bool
pixelExtent(float low, float high, int32* extent)
{
	double difference = std::trunc(double(high) - double(low));
	if (!(difference >= 0 && difference < INT32_MAX))
		return false;
	*extent = int32(difference) + 1;
	return true;
}

// A bitmap that exists only when its pixel memory does.
BBitmap*
newBitmap(BRect bounds, color_space space)
{
	BBitmap* bitmap = new (std::nothrow) BBitmap(bounds, space, false, false);
	if (bitmap != NULL && bitmap->InitCheck() != B_OK) {
		delete bitmap;
		bitmap = NULL;
	}
	return bitmap;
}

} // namespace

Kiv_SS::Kiv_SS(BMessage* message, image_id image) :
	BScreenSaver(message, image),
	BLocker(),
	fIcon(NULL),
	fPreview(false),
	fImage(image),
	fTickSize(kFullTickSize),
	fWidth(0),
	fHeight(0),
	fColorSpace(B_NO_COLOR_SPACE),
	fScreenBitmap(NULL),
	fFrameBitmap(NULL),
	fSrc8(NULL),
	fDst8(NULL),
	fSrc16(NULL),
	fDst16(NULL),
	fSrc32(NULL),
	fDst32(NULL),
	fAngleMap(NULL),
	fDepthMap(NULL),
	fPool(NULL),
	fFrameThreads(1),
	fTurnStep(0),
	fSpeed(kDefaultSpeed)
{
	RestoreState(message);
}

// A host that deletes the saver in the middle of a run must not leak the run's resources.
Kiv_SS::~Kiv_SS()
{
	releaseRun();
}

void
Kiv_SS::RestoreState(BMessage* message)
{
	int32 speed;
	if (message != NULL && message->FindInt32("speed", &speed) == B_OK)
		fSpeed.store(speed, std::memory_order_relaxed);
	else
		fSpeed.store(kDefaultSpeed, std::memory_order_relaxed);
}

status_t
Kiv_SS::SaveState(BMessage* into) const
{
	if (into != NULL)
		into->AddInt32("speed", fSpeed.load(std::memory_order_relaxed));
	return B_OK;
}

status_t
Kiv_SS::StartSaver(BView* view, bool preview)
{
	// A start without a stop in between begins afresh rather than leaking the earlier run.
	releaseRun();
	// The kits' own objects (the screen, the file) may fail to be made too; the host hears of
	// that as of every other failure, and what was made stays for StopSaver to release.
	try {
		if (preview)
			return startPreview();
		if (view == NULL)
			return B_ERROR;
		return startFull(view);
	} catch (const std::bad_alloc&) {
		return B_ERROR;
	} catch (const std::system_error&) {
		// A worker thread that could not be started.
		return B_ERROR;
	}
}

status_t
Kiv_SS::startPreview()
{
	image_info info;
	if (get_image_info(fImage, &info) != B_OK)
		return B_ERROR;

	BFile file;
	if (file.SetTo(info.name, B_READ_ONLY) != B_OK)
		return B_ERROR;
	BNodeInfo nodeInfo(&file);

	fIcon = newBitmap(BRect(0, 0, 31, 31), B_CMAP8);
	if (fIcon == NULL || nodeInfo.GetTrackerIcon(fIcon, B_LARGE_ICON) != B_OK) {
		delete fIcon;
		fIcon = NULL;
		return B_ERROR;
	}

	SetTickSize(kPreviewTickSize);
	fPreview = true;
	return B_OK;
}

status_t
Kiv_SS::startFull(BView* view)
{
	view->SetDrawingMode(B_OP_COPY);
	BRect bounds = view->Bounds();
	if (!pixelExtent(bounds.top, bounds.bottom, &fHeight))
		return B_ERROR;
	bounds = view->Bounds();
	if (!pixelExtent(bounds.left, bounds.right, &fWidth))
		return B_ERROR;

	BScreen screen(B_MAIN_SCREEN_ID);
	BRect screenFrame = screen.Frame();
	fColorSpace = screen.ColorSpace();
	int shift = pixelShift(fColorSpace);
	if (shift < 0)
		return B_ERROR;

	// The tunnel treats the frame as rows of the screen copy, so the view must cover the screen.
	int32 screenWidth;
	int32 screenHeight;
	if (!pixelExtent(screenFrame.left, screenFrame.right, &screenWidth)
		|| !pixelExtent(screenFrame.top, screenFrame.bottom, &screenHeight) || screenWidth != fWidth
		|| screenHeight != fHeight)
		return B_ERROR;

	fScreenBitmap = newBitmap(screenFrame, fColorSpace);
	if (fScreenBitmap == NULL)
		return B_ERROR;
	::tunnel::Geometry geometry = textureGeometry();
	if (!::tunnel::fits(geometry))
		return B_ERROR;
	if (screen.ReadBitmap(fScreenBitmap, true, NULL) != B_OK)
		return B_ERROR;

	fFrameBitmap = newBitmap(BRect(0, 0, fWidth - 1, fHeight - 1), fColorSpace);
	if (fFrameBitmap == NULL)
		return B_ERROR;

	fSrc8 = fDst8 = NULL;
	fSrc16 = fDst16 = NULL;
	fSrc32 = fDst32 = NULL;
	switch (shift) {
		case 0:
			fSrc8 = static_cast<uint8*>(fScreenBitmap->Bits());
			fDst8 = static_cast<uint8*>(fFrameBitmap->Bits());
			break;
		case 1:
			fSrc16 = static_cast<uint16*>(fScreenBitmap->Bits());
			fDst16 = static_cast<uint16*>(fFrameBitmap->Bits());
			break;
		default:
			fSrc32 = static_cast<uint32*>(fScreenBitmap->Bits());
			fDst32 = static_cast<uint32*>(fFrameBitmap->Bits());
			break;
	}

	fTurnStep = fSpeed.load(std::memory_order_relaxed);

	size_t entries = size_t(::tunnel::pixelCount(geometry));
	fAngleMap = new (std::nothrow) int32[entries];
	if (fAngleMap == NULL)
		return B_ERROR;
	fDepthMap = new (std::nothrow) int32[entries];
	if (fDepthMap == NULL)
		return B_ERROR;

	const ::tunnel::ThreadPlan threads = ::tunnel::planThreads(int64(entries));
	fPool = new ::tunnel::WorkerPool(std::max(threads.start, threads.frame));
	fFrameThreads = threads.frame;
	makeAll();
	if (fAngleMap == NULL) {
		// No run follows: its threads need not wait for the stop.
		delete fPool;
		fPool = NULL;
		return B_ERROR;
	}
	SetTickSize(bigtime_t(fTickSize));
	return B_OK;
}

void
Kiv_SS::StopSaver()
{
	releaseRun();
}

void
Kiv_SS::releaseRun()
{
	delete fIcon;
	fIcon = NULL;
	delete[] fAngleMap;
	fAngleMap = NULL;
	delete[] fDepthMap;
	fDepthMap = NULL;
	delete fPool;
	fPool = NULL;
	delete fFrameBitmap;
	fFrameBitmap = NULL;
	delete fScreenBitmap;
	fScreenBitmap = NULL;

	// The pixel pointers borrowed from the bitmaps just released.
	fSrc8 = fDst8 = NULL;
	fSrc16 = fDst16 = NULL;
	fSrc32 = fDst32 = NULL;
	fMotion = ::tunnel::Motion();
	fPreview = false;
}

::tunnel::Geometry
Kiv_SS::textureGeometry() const
{
	::tunnel::Geometry geometry;
	int shift = pixelShift(fColorSpace);
	if (shift < 0 || fScreenBitmap == NULL)
		return geometry;
	geometry.rowPixels = fScreenBitmap->BytesPerRow() >> shift;
	geometry.height = fHeight;
	return geometry;
}

void
Kiv_SS::makeAll()
{
	::tunnel::Geometry geometry = textureGeometry();
	if (pixelShift(fColorSpace) < 0 || fAngleMap == NULL)
		return;
	bool made = false;
	try {
		// The start may use more threads than a frame: it is the larger job, and runs once.
		if (fPool != NULL)
			made = ::tunnel::makeIndexTable(*fPool, fPool->threads(), geometry, fAngleMap);
	} catch (const std::bad_alloc&) {
		made = false;
	}
	// Each angle entry holds its pixel's linear position in the texture, the depth folded in row
	// by row as it was made: the run's motion is one offset that all pixels share.
	delete[] fDepthMap;
	fDepthMap = NULL;
	// Tables that could not be filled are no tables: no frame is drawn from them.
	if (!made) {
		delete[] fAngleMap;
		fAngleMap = NULL;
		return;
	}
	fMotion = ::tunnel::Motion(geometry);
}

void
Kiv_SS::tunnel(BView* view)
{
	::tunnel::Geometry geometry = textureGeometry();
	int shift = pixelShift(fColorSpace);
	if (shift >= 0 && fScreenBitmap != NULL && fFrameBitmap != NULL && fAngleMap != NULL
		&& fPool != NULL && ::tunnel::fits(geometry)) {
		uint32 pixelCount = uint32(::tunnel::pixelCount(geometry));
		size_t srcPixels = size_t(fScreenBitmap->BitsLength()) >> shift;
		size_t dstPixels = size_t(fFrameBitmap->BitsLength()) >> shift;
		uint32 offset = fMotion.offset();
		switch (shift) {
			case 0:
				::tunnel::renderFrame(*fPool, fFrameThreads, fSrc8, srcPixels, fDst8, dstPixels,
					fAngleMap, pixelCount, offset, pixelCount);
				break;
			case 1:
				::tunnel::renderFrame(*fPool, fFrameThreads, fSrc16, srcPixels, fDst16, dstPixels,
					fAngleMap, pixelCount, offset, pixelCount);
				break;
			default:
				::tunnel::renderFrame(*fPool, fFrameThreads, fSrc32, srcPixels, fDst32, dstPixels,
					fAngleMap, pixelCount, offset, pixelCount);
				break;
		}
		// One reading of the speed per frame, so a change never tears the picture.
		fMotion.advance(fTurnStep, fSpeed.load(std::memory_order_relaxed));
	}
	if (view != NULL && fFrameBitmap != NULL)
		view->DrawBitmapAsync(fFrameBitmap);
}

void
Kiv_SS::Draw(BView* view, int32 frame)
{
	if (view == NULL)
		return;

	if (fPreview) {
		if (frame != 0 || fIcon == NULL)
			return;
		view->SetHighColor(kPreviewFill);
		view->FillRect(view->Bounds(), B_SOLID_HIGH);
		view->SetDrawingMode(B_OP_OVER);
		BRect bounds = view->Bounds();
		float x = (bounds.right - bounds.left) * 0.5f - kIconHalf;
		float y = (bounds.bottom - bounds.top) * 0.5f - kIconHalf;
		view->DrawBitmap(fIcon, BPoint(x, y));
		return;
	}

	// Only a run whose start succeeded has all of these.
	if (fScreenBitmap == NULL || fFrameBitmap == NULL || fAngleMap == NULL || fPool == NULL)
		return;
	if (frame == 0)
		view->DrawBitmap(fScreenBitmap);
	tunnel(view);
	view->Sync();
}

extern "C" {

_EXPORT BScreenSaver*
instantiate_screen_saver(BMessage* message, image_id image)
{
	return new Kiv_SS(message, image);
}

_EXPORT int32 saverVersionID = 0;
}
