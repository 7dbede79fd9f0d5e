// The depth and angle phases advanced and kept reduced, and the offset summed from them.
#include "Motion.h"

namespace tunnel {

namespace {

inline int64_t
addReduced(int64_t phase, int32_t step, int64_t modulus)
{
	const int64_t remainder = (phase + step) % modulus;
	return remainder < 0 ? remainder + modulus : remainder;
}

} // namespace

Motion::Motion(Geometry g)
{
	if (pixelCount(g) == 0)
		return;
	fRowPixels = g.rowPixels;
	fHeight = g.height;
	fPixelCount = pixelCount(g);
}

uint32_t
Motion::offset() const
{
	// R * (depth mod H) is R * depth mod N, so the sum stays below 2 N.
	const int64_t sum = fRowPixels * fDepthPhase + fAnglePhase;
	return static_cast<uint32_t>(sum >= fPixelCount ? sum - fPixelCount : sum);
}

void
Motion::advance(int32_t turnStep, int32_t speed)
{
	if (fPixelCount == 0)
		return;
	fDepthPhase = addReduced(fDepthPhase, speed, fHeight);
	fAnglePhase = addReduced(fAnglePhase, turnStep, fPixelCount);
}

} // namespace tunnel
