// Frames and processor time counted over periods of a second, by the steady and process clocks.
#include "display/FrameRateMeter.h"

#include <cstdio>
#include <ctime>

namespace saverhost {

namespace {

// Measures the frame rate and processor load over successive periods and words them for display.
// Frame() reads both clocks in microseconds and passes them on; the first frame only opens a
// period, and a later one closes it once kPeriod has passed.
bigtime_t
clockMicroseconds(clockid_t clock)
{
	timespec now{};
	clock_gettime(clock, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

void
FrameRateMeter::Frame()
{
	Frame(clockMicroseconds(CLOCK_MONOTONIC), clockMicroseconds(CLOCK_PROCESS_CPUTIME_ID));
}

void
FrameRateMeter::Frame(bigtime_t wallTime, bigtime_t processorTime)
{
	if (!fStarted) {
		fStarted = true;
		fPeriodWall = wallTime;
		fPeriodProcessor = processorTime;
		return;
	}
	fPeriodFrames++;
	const bigtime_t elapsed = wallTime - fPeriodWall;
	if (elapsed < kPeriod)
		return;
	// Dividing by the real elapsed time keeps late frames honest: 30 frames in 1200000
	// microseconds give 25.0, and 600000 of processor time give 50%. Several busy threads can push
	// the load above 100%.
	fFramesPerSecond = fPeriodFrames * 1e6 / double(elapsed);
	fLoadPercent = double(processorTime - fPeriodProcessor) * 100.0 / double(elapsed);
	fMeasured = true;
	fPeriodWall = wallTime;
	fPeriodProcessor = processorTime;
	fPeriodFrames = 0;
}

std::vector<std::string>
FrameRateMeter::Lines() const
{
	if (!fMeasured)
		return {"FPS: -", "Load: -"};
	char fps[32];
	char load[32];
	std::snprintf(fps, sizeof fps, "FPS: %.1f", fFramesPerSecond);
	std::snprintf(load, sizeof load, "Load: %.1f%%", fLoadPercent);
	return {fps, load};
}

} // namespace saverhost
