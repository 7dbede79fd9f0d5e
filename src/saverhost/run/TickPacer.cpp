// The system clock, and the wait for each tick in slices handed to the presenter.
#include "run/TickPacer.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace saverhost {

bigtime_t
SystemClock::Now()
{
	timespec now{};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void
SystemClock::Sleep(bigtime_t microseconds)
{
	timespec wait{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000};
	// A signal cuts the sleep short; the pacer looks at the quit request and goes on.
	nanosleep(&wait, nullptr);
}

TickPacer::TickPacer(PacerClock& clock, const QuitRequest& quit) :
	fClock(clock),
	fQuit(quit)
{
}

void
TickPacer::Start()
{
	fLastTick = fClock.Now();
}

PresenterAnswer
TickPacer::WaitForNextTick(bigtime_t tickSize, Presenter& presenter)
{
	tickSize = std::max<bigtime_t>(tickSize, 0);
	// A tick so long that it overflows is simply a wait until the quit request.
	bigtime_t due = tickSize > INT64_MAX - fLastTick ? INT64_MAX : fLastTick + tickSize;
	if (fClock.Now() - due > tickSize)
		due = fClock.Now();
	bool held = false;
	for (;;) {
		if (fQuit.Requested())
			return PresenterAnswer::End();
		const bigtime_t remaining = std::max<bigtime_t>(due - fClock.Now(), 0);
		const PresenterAnswer answer
			= presenter.Wait(held ? kMaxSleepSlice : std::min(remaining, kMaxSleepSlice));
		switch (answer.kind) {
			case PresenterAnswer::Kind::Go:
				held = false;
				break;
			case PresenterAnswer::Kind::Hold:
				held = true;
				continue;
			default:
				return answer;
		}
		if (fClock.Now() >= due)
			break;
	}
	fLastTick = due;
	return PresenterAnswer::Go();
}

} // namespace saverhost
