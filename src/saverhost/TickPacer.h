#ifndef SAVERHOST_TICK_PACER_H
#define SAVERHOST_TICK_PACER_H

#include "QuitRequest.h"

#include <SupportDefs.h>

namespace saverhost {

// The longest single sleep: a quit request is answered within this, whatever the tick.
inline constexpr bigtime_t kMaxSleepSlice = 50000;

// Time as the pacer sees it, in microseconds; tests give it a clock of their own.
class PacerClock {
public:
	virtual ~PacerClock() = default;
	virtual bigtime_t Now() = 0;
	virtual void Sleep(bigtime_t microseconds) = 0;
};

// The system's steady clock and nanosleep.
class SystemClock : public PacerClock {
public:
	bigtime_t Now() override;
	void Sleep(bigtime_t microseconds) override;
};

// Keeps the frames of a run one tick apart, as the platform's runner does: the tick is given
// anew after every frame, since a saver may change it while it runs.
class TickPacer {
public:
	TickPacer(PacerClock& clock, const QuitRequest& quit);

	// The time of the first frame; the ticks count from here.
	void Start();
	// Sleeps in slices of at most kMaxSleepSlice until tickSize has passed since the previous
	// tick. False as soon as a quit is requested. A run that has fallen more than a whole tick
	// behind starts its schedule again from now instead of hurrying to catch up.
	bool WaitForNextTick(bigtime_t tickSize);

private:
	PacerClock& fClock;
	const QuitRequest& fQuit;
	bigtime_t fLastTick = 0;
};

} // namespace saverhost

#endif
