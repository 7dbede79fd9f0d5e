#include "run/TickPacer.h"

#include "files/FilePresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace saverhost {
namespace {

// Time passes only when the presenter waits (or the test moves it); every wait is recorded.
class FakeClock : public PacerClock {
public:
	bigtime_t Now() override { return fNow; }
	void Sleep(bigtime_t microseconds) override
	{
		fSleeps.push_back(microseconds);
		fNow += microseconds;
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
	FrameSinks noFiles;
	FilePresenter presenter(noFiles, clock);
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	for (int frame = 1; frame <= 3; frame++) {
		clock.fNow += 2000; // the frame's own drawing
		ASSERT_EQ(pacer.WaitForNextTick(120000, presenter).kind, PresenterAnswer::Kind::Go);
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
	FrameSinks noFiles;
	FilePresenter presenter(noFiles, clock);
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	ASSERT_EQ(pacer.WaitForNextTick(1000000, presenter).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(clock.fNow, start + 1000000);
	ASSERT_EQ(pacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(clock.fNow, start + 1010000);
}

// With a one-second tick a quit must not wait for the end of the second.
TEST(TickPacerTest, AQuitDuringALongTickIsAnsweredWithinOneSlice)
{
	FakeClock clock;
	QuitRequest quit;
	FrameSinks noFiles;
	FilePresenter presenter(noFiles, clock);
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t quitAt = clock.fNow + 130000;
	clock.fOnSleep = [&](bigtime_t now) {
		if (now >= quitAt)
			quit.Request();
	};

	EXPECT_EQ(pacer.WaitForNextTick(1000000, presenter).kind, PresenterAnswer::Kind::End);
	EXPECT_GE(clock.fNow, quitAt);
	EXPECT_LE(clock.fNow - quitAt, kMaxSleepSlice);
}

TEST(TickPacerTest, AQuitRequestedBeforeTheWaitReturnsWithoutSleeping)
{
	FakeClock clock;
	QuitRequest quit;
	FrameSinks noFiles;
	FilePresenter presenter(noFiles, clock);
	TickPacer pacer(clock, quit);
	pacer.Start();
	quit.Request();
	EXPECT_EQ(pacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::End);
	EXPECT_TRUE(clock.fSleeps.empty());
}

TEST(TickPacerTest, ALateFrameShortensTheWaitButALostTickRestartsTheSchedule)
{
	FakeClock clock;
	QuitRequest quit;
	FrameSinks noFiles;
	FilePresenter presenter(noFiles, clock);
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	clock.fNow += 7000; // drew for 7 of 10 ms: 3 ms left
	ASSERT_EQ(pacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(clock.fNow, start + 10000);

	clock.fNow += 35000; // drew for three and a half ticks: no burst of frames to catch up
	ASSERT_EQ(pacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::Go);
	const bigtime_t restarted = clock.fNow;
	EXPECT_EQ(restarted, start + 45000);
	ASSERT_EQ(pacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(clock.fNow, restarted + 10000);
}

TEST(TickPacerTest, AnEndlessTickWaitsForTheQuitWithoutOverflow)
{
	FakeClock clock;
	QuitRequest quit;
	FrameSinks noFiles;
	FilePresenter presenter(noFiles, clock);
	TickPacer pacer(clock, quit);
	pacer.Start();
	clock.fOnSleep = [&](bigtime_t) {
		if (clock.fSleeps.size() == 5)
			quit.Request();
	};
	EXPECT_EQ(pacer.WaitForNextTick(INT64_MAX, presenter).kind, PresenterAnswer::Kind::End);
	EXPECT_EQ(clock.fSleeps.size(), 5u);
}

// Answers from a script, one per wait, each wait taking the time it was given; after the script
// it answers Go.
class ScriptedPresenter : public Presenter {
public:
	ScriptedPresenter(FakeClock& clock, std::vector<PresenterAnswer> script) :
		fClock(clock),
		fScript(std::move(script))
	{
	}
	void Present(const host::PixelBuffer&, int32, bigtime_t) override {}
	PresenterAnswer Wait(bigtime_t timeout) override
	{
		fClock.Sleep(timeout);
		if (fScript.empty())
			return PresenterAnswer::Go();
		const PresenterAnswer answer = fScript.front();
		fScript.erase(fScript.begin());
		return answer;
	}
	void Finish() override {}

private:
	FakeClock& fClock;
	std::vector<PresenterAnswer> fScript;
};

// A hidden window holds the tick back in whole slices, even once it is due; the frame comes as
// soon as it is shown again.
TEST(TickPacerTest, AHoldWaitsPastTheTickInWholeSlices)
{
	FakeClock clock;
	QuitRequest quit;
	ScriptedPresenter presenter(
		clock, {PresenterAnswer::Hold(), PresenterAnswer::Hold(), PresenterAnswer::Hold()});
	TickPacer pacer(clock, quit);
	pacer.Start();
	const bigtime_t start = clock.fNow;

	ASSERT_EQ(pacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(clock.fSleeps,
		(std::vector<bigtime_t>{10000, kMaxSleepSlice, kMaxSleepSlice, kMaxSleepSlice}));
	EXPECT_EQ(clock.fNow, start + 10000 + 3 * kMaxSleepSlice);
}

TEST(TickPacerTest, AnEndOrARestartIsHandedOnAtOnce)
{
	for (const PresenterAnswer& ending :
		{PresenterAnswer::End(), PresenterAnswer::RestartAt({320, 200})}) {
		FakeClock clock;
		QuitRequest quit;
		ScriptedPresenter presenter(clock, {PresenterAnswer::Hold(), ending});
		TickPacer pacer(clock, quit);
		pacer.Start();

		const PresenterAnswer answer = pacer.WaitForNextTick(1000000, presenter);
		EXPECT_EQ(answer.kind, ending.kind);
		EXPECT_EQ(answer.size.width, ending.size.width);
		EXPECT_EQ(answer.size.height, ending.size.height);
		EXPECT_EQ(clock.fSleeps.size(), 2u) << "the pacer waited on after the answer";
	}
}

} // namespace
} // namespace saverhost
