// Paces a run: one frame per tick, and the waits between them spent on the output's business.
#ifndef SAVERHOST_TICK_PACER_H
#define SAVERHOST_TICK_PACER_H

#include "run/Presenter.h"
#include "run/QuitRequest.h"

#include <SupportDefs.h>

namespace saverhost {

// The longest single wait: a quit request is answered within this, whatever the tick.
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
// anew before every frame, since a saver may change it while it runs. The waiting itself is the
// presenter's, so that a display spends it on its events.
class TickPacer {
public:
	TickPacer(PacerClock& clock, const QuitRequest& quit);

	// The time of the first frame; the ticks count from here.
	void Start();
	// Asks the presenter to wait, in slices of at most kMaxSleepSlice, until tickSize has passed
	// since the previous tick, and answers Go then. Any other answer of the presenter but Hold is
	// handed on at once; a quit request answers End. While the presenter holds the run the wait
	// goes on past the tick. A run that has fallen more than a whole tick behind starts its
	// schedule again from now instead of hurrying to catch up. A tick of 0 only asks.
	PresenterAnswer WaitForNextTick(bigtime_t tickSize, Presenter& presenter);

private:
	PacerClock& fClock;
	const QuitRequest& fQuit;
	bigtime_t fLastTick = 0;
};

} // namespace saverhost

#endif
