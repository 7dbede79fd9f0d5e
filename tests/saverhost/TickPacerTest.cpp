#include "TickPacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace saverhost {
namespace {

// Time passes only when the pacer sleeps (or the test moves it); every sleep is recorded.
class FakeClock : public PacerClock {
public:
	bigtime_t Now() override { return fNow; }
	void Sleep(bigtime_t microseconds) override
	{
		fSleeps.push_back(microseconds);
		fNow += microseconds;
		// The hook runs after the time has moved, so a test can request a quit at a chosen moment
		// in the middle of a wait.
		if (fOnSleep)
			fOnSleep(fNow);
	}

	bigtime_t fNow = 1000000;
	std::vector<bigtime_t> fSleeps;
	std::function<void(bigtime_t)> fOnSleep;
};

TEST(TickPacerTest, FramesComeOneTickApartAndNoSleepIsLongerThanASlice)
{
	FakeClock clock;
	QuitRequest quit;
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	for (int frame = 1; frame <= 3; frame++) {
		clock.fNow += 2000; // the frame's own drawing
		ASSERT_TRUE(pacer.WaitForNextTick(120000));
		EXPECT_EQ(clock.fNow, start + frame * 120000);
	}
	for (bigtime_t sleep : clock.fSleeps) {
		EXPECT_GT(sleep, 0);
		EXPECT_LE(sleep, kMaxSleepSlice);
	}
}

TEST(TickPacerTest, ANewTickSizeTakesEffectAtTheNextFrame)
{
	FakeClock clock;
	QuitRequest quit;
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	ASSERT_TRUE(pacer.WaitForNextTick(1000000));
	EXPECT_EQ(clock.fNow, start + 1000000);
	ASSERT_TRUE(pacer.WaitForNextTick(10000));
	EXPECT_EQ(clock.fNow, start + 1010000);
}

// With a one-second tick a quit must not wait for the end of the second.
TEST(TickPacerTest, AQuitDuringALongTickIsAnsweredWithinOneSlice)
{
	FakeClock clock;
	QuitRequest quit;
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t quitAt = clock.fNow + 130000;
	clock.fOnSleep = [&](bigtime_t now) {
		if (now >= quitAt)
			quit.Request();
	};

	EXPECT_FALSE(pacer.WaitForNextTick(1000000));
	EXPECT_GE(clock.fNow, quitAt);
	EXPECT_LE(clock.fNow - quitAt, kMaxSleepSlice);
}

TEST(TickPacerTest, AQuitRequestedBeforeTheWaitReturnsWithoutSleeping)
{
	FakeClock clock;
	QuitRequest quit;
	TickPacer pacer(clock, quit);
	pacer.Start();
	quit.Request();
	EXPECT_FALSE(pacer.WaitForNextTick(10000));
	EXPECT_TRUE(clock.fSleeps.empty());
}

TEST(TickPacerTest, ALateFrameShortensTheWaitButALostTickRestartsTheSchedule)
{
	FakeClock clock;
	QuitRequest quit;
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	clock.fNow += 7000; // drew for 7 of 10 ms: 3 ms left
	ASSERT_TRUE(pacer.WaitForNextTick(10000));
	EXPECT_EQ(clock.fNow, start + 10000);

	clock.fNow += 35000; // drew for three and a half ticks: no burst of frames to catch up
	ASSERT_TRUE(pacer.WaitForNextTick(10000));
	const bigtime_t restarted = clock.fNow;
	EXPECT_EQ(restarted, start + 45000);
	ASSERT_TRUE(pacer.WaitForNextTick(10000));
	EXPECT_EQ(clock.fNow, restarted + 10000);
}

TEST(TickPacerTest, AnEndlessTickWaitsForTheQuitWithoutOverflow)
{
	FakeClock clock;
	QuitRequest quit;
	TickPacer pacer(clock, quit);
	pacer.Start();
	clock.fOnSleep = [&](bigtime_t) {
		if (clock.fSleeps.size() == 5)
			quit.Request();
	};
	EXPECT_FALSE(pacer.WaitForNextTick(INT64_MAX));
	EXPECT_EQ(clock.fSleeps.size(), 5u);
}

} // namespace
} // namespace saverhost
