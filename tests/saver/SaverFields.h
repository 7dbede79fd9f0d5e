// Read access to the saver's fields, for tests.
#ifndef KIV_TESTS_INSPECTOR_H
#define KIV_TESTS_INSPECTOR_H

#include "Kiv_Tunnel.h"

// Holds a reference, not a copy: each call reads the saver's current value, and the saver must
// outlive the inspector.
struct Kiv_SSInspector {
	const Kiv_SS& saver;

	explicit Kiv_SSInspector(const Kiv_SS& s) :
		saver(s)
	{
	}

	BBitmap* icon() const { return saver.fIcon; }
	bool preview() const { return saver.fPreview; }
	image_id image() const { return saver.fImage; }
	int32 tickSize() const { return saver.fTickSize; }
	int32 width() const { return saver.fWidth; }
	int32 height() const { return saver.fHeight; }
	color_space colorSpace() const { return saver.fColorSpace; }
	BBitmap* screenBitmap() const { return saver.fScreenBitmap; }
	BBitmap* frameBitmap() const { return saver.fFrameBitmap; }
	// The pixel pointers are returned untyped, so a test can compare addresses whatever the pixel
	// size.
	const void* src8() const { return saver.fSrc8; }
	const void* dst8() const { return saver.fDst8; }
	const void* src16() const { return saver.fSrc16; }
	const void* dst16() const { return saver.fDst16; }
	const void* src32() const { return saver.fSrc32; }
	const void* dst32() const { return saver.fDst32; }
	const int32* angleMap() const { return saver.fAngleMap; }
	const int32* depthMap() const { return saver.fDepthMap; }
	int32 turnStep() const { return saver.fTurnStep; }
	int32 speed() const { return saver.fSpeed.load(); }
	// The one writer here. It is const because the inspector holds a const reference, so the saver
	// itself must not have been declared const. The value goes straight into the atomic, with no
	// range check on the way.
	void setSpeed(int32 speed) const { const_cast<Kiv_SS&>(saver).fSpeed.store(speed); }
	uint32 motionOffset() const { return saver.fMotion.offset(); }

	// True when the saver holds nothing of a run, as after construction or a stop.
	bool idle() const
	{
		// The pixel pointers, sizes and motion are not consulted, so true says nothing about them.
		return saver.fIcon == NULL && saver.fScreenBitmap == NULL && saver.fFrameBitmap == NULL
			&& saver.fAngleMap == NULL && saver.fDepthMap == NULL && !saver.fPreview;
	}
};

#endif
