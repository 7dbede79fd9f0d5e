// The frame rate and processor load that the -fps overlay shows, measured about every second.
#ifndef SAVERHOST_FRAME_RATE_METER_H
#define SAVERHOST_FRAME_RATE_METER_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace saverhost {

// The frames per second shown and the share of one processor the program used, measured over
// periods of about a second, for the overlay that XScreenSaver programs draw with -fps.
class FrameRateMeter {
public:
	// A frame shown now, by the steady clock and the process's processor time.
	void Frame();
	// The same with the two clocks read by the caller, in microseconds.
	void Frame(bigtime_t wallTime, bigtime_t processorTime);

	// "FPS: 99.8" and "Load: 12.5%"; dashes until a whole period has passed.
	std::vector<std::string> Lines() const;

private:
	static constexpr bigtime_t kPeriod = 1000000;

	bool fStarted = false;
	bigtime_t fPeriodWall = 0;
	bigtime_t fPeriodProcessor = 0;
	int32 fPeriodFrames = 0;
	bool fMeasured = false;
	double fFramesPerSecond = 0;
	double fLoadPercent = 0;
};

} // namespace saverhost

#endif
