// A run's motion: the one offset all pixels move by, exact over any steps and frames.
#ifndef TUNNEL_MOTION_H
#define TUNNEL_MOTION_H

#include "Geometry.h"

#include <cstdint>

namespace tunnel {

// The motion of one run. Every pixel moves by the same offset each frame, so the folded tables
// never change and only this offset advances. Both phases are kept reduced (depth mod H, angle
// mod N), so any int32 steps over any number of frames give the exact index.
class Motion {
public:
	Motion() = default;
	// A geometry that does not fit gives the motion of an empty picture.
	explicit Motion(Geometry g);

	// In [0, N); 0 for a fresh run and for an empty picture.
	uint32_t offset() const;

	// One frame: every column moves by turnStep and every row by speed.
	void advance(int32_t turnStep, int32_t speed);

private:
	int64_t fRowPixels = 0;
	int64_t fHeight = 0;
	int64_t fPixelCount = 0;
	int64_t fDepthPhase = 0; // in [0, H)
	int64_t fAnglePhase = 0; // in [0, N)
};

} // namespace tunnel

#endif
