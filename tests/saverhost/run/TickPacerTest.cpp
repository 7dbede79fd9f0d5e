// The tick pacer: frames a tick apart on the clock, quits and the presenter's answers heard within
// a slice.
#include "run/TickPacer.h"

#include "files/FilePresenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// A pacer started on the fake clock, and a presenter that writes no files, as a run to files
// without outputs has them.
class TickPacerTest : public testing::Test {
protected:
	void SetUp() override
	{
		fPacer.Start();
		fStart = fClock.fNow;
	}

	FakeClock fClock;
	QuitRequest fQuit;
	FrameSinks fNoFiles;
	FilePresenter fFiles{fNoFiles, fClock};
	TickPacer fPacer{fClock, fQuit};
	bigtime_t fStart = 0;
};

TEST_F(TickPacerTest, FramesComeOneTickApartAndNoSleepIsLongerThanASlice)
{
	for (int frame = 1; frame <= 3; frame++) {
		fClock.fNow += 2000; // the frame's own drawing
		ASSERT_EQ(fPacer.WaitForNextTick(120000, fFiles).kind, PresenterAnswer::Kind::Go);
		EXPECT_EQ(fClock.fNow, fStart + frame * 120000);
	}
	for (bigtime_t sleep : fClock.fSleeps) {
		EXPECT_GT(sleep, 0);
		EXPECT_LE(sleep, kMaxSleepSlice);
	}
}

TEST_F(TickPacerTest, ANewTickSizeTakesEffectAtTheNextFrame)
{
	ASSERT_EQ(fPacer.WaitForNextTick(1000000, fFiles).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(fClock.fNow, fStart + 1000000);
	ASSERT_EQ(fPacer.WaitForNextTick(10000, fFiles).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(fClock.fNow, fStart + 1010000);
}

// With a one-second tick a quit must not wait for the end of the second.
TEST_F(TickPacerTest, AQuitDuringALongTickIsAnsweredWithinOneSlice)
{
	const bigtime_t quitAt = fClock.fNow + 130000;
	fClock.fOnSleep = [&](bigtime_t now) {
		if (now >= quitAt)
			fQuit.Request();
	};

	EXPECT_EQ(fPacer.WaitForNextTick(1000000, fFiles).kind, PresenterAnswer::Kind::End);
	EXPECT_GE(fClock.fNow, quitAt);
	EXPECT_LE(fClock.fNow - quitAt, kMaxSleepSlice);
}

TEST_F(TickPacerTest, AQuitRequestedBeforeTheWaitReturnsWithoutSleeping)
{
	fQuit.Request();
	EXPECT_EQ(fPacer.WaitForNextTick(10000, fFiles).kind, PresenterAnswer::Kind::End);
	EXPECT_TRUE(fClock.fSleeps.empty());
}

TEST_F(TickPacerTest, ALateFrameShortensTheWaitButALostTickRestartsTheSchedule)
{
	fClock.fNow += 7000; // drew for 7 of 10 ms: 3 ms left
	ASSERT_EQ(fPacer.WaitForNextTick(10000, fFiles).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(fClock.fNow, fStart + 10000);

	fClock.fNow += 35000; // drew for three and a half ticks: no burst of frames to catch up
	ASSERT_EQ(fPacer.WaitForNextTick(10000, fFiles).kind, PresenterAnswer::Kind::Go);
	const bigtime_t restarted = fClock.fNow;
	EXPECT_EQ(restarted, fStart + 45000);
	ASSERT_EQ(fPacer.WaitForNextTick(10000, fFiles).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(fClock.fNow, restarted + 10000);
}

TEST_F(TickPacerTest, AnEndlessTickWaitsForTheQuitWithoutOverflow)
{
	fClock.fOnSleep = [&](bigtime_t) {
		if (fClock.fSleeps.size() == 5)
			fQuit.Request();
	};
	EXPECT_EQ(fPacer.WaitForNextTick(INT64_MAX, fFiles).kind, PresenterAnswer::Kind::End);
	EXPECT_EQ(fClock.fSleeps.size(), 5u);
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
	void Present(const Frame&, int32, bigtime_t) override {}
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
TEST_F(TickPacerTest, AHoldWaitsPastTheTickInWholeSlices)
{
	ScriptedPresenter presenter(
		fClock, {PresenterAnswer::Hold(), PresenterAnswer::Hold(), PresenterAnswer::Hold()});

	ASSERT_EQ(fPacer.WaitForNextTick(10000, presenter).kind, PresenterAnswer::Kind::Go);
	EXPECT_EQ(fClock.fSleeps,
		(std::vector<bigtime_t>{10000, kMaxSleepSlice, kMaxSleepSlice, kMaxSleepSlice}));
	EXPECT_EQ(fClock.fNow, fStart + 10000 + 3 * kMaxSleepSlice);
}

class TickPacerEnding : public TickPacerTest,
						public testing::WithParamInterface<PresenterAnswer> {};

TEST_P(TickPacerEnding, IsHandedOnAtOnce)
{
	const PresenterAnswer ending = GetParam();
	ScriptedPresenter presenter(fClock, {PresenterAnswer::Hold(), ending});

	const PresenterAnswer answer = fPacer.WaitForNextTick(1000000, presenter);
	EXPECT_EQ(answer.kind, ending.kind);
	EXPECT_EQ(answer.size.width, ending.size.width);
	EXPECT_EQ(answer.size.height, ending.size.height);
	EXPECT_EQ(fClock.fSleeps.size(), 2u) << "the pacer waited on after the answer";
}

INSTANTIATE_TEST_SUITE_P(EndOrRestart, TickPacerEnding,
	testing::Values(PresenterAnswer::End(), PresenterAnswer::RestartAt({320, 200})),
	[](const testing::TestParamInfo<PresenterAnswer>& param) {
		return param.param.kind == PresenterAnswer::Kind::End ? std::string("End")
															  : std::string("Restart");
	});

} // namespace
} // namespace saverhost
