// The runner: hooks in order, refused starts, the tick read after each frame, quits, lent memory.
#include "run/SaverRunner.h"

#include "files/FilePresenter.h"

#include <Bitmap.h>
#include <View.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace saverhost {
namespace {

// Records every hook and paints frame n as a flat colour n, so the sink can tell frames apart.
class RecordingSaver : public BScreenSaver {
public:
	RecordingSaver() :
		BScreenSaver(nullptr, 0)
	{
	}

	status_t StartSaver(BView*, bool preview) override
	{
		fCalls.push_back(preview ? "StartSaver(preview)" : "StartSaver");
		SetTickSize(fFirstTick);
		return fStartStatus;
	}
	void Draw(BView* view, int32 frame) override
	{
		fCalls.push_back("Draw(" + std::to_string(frame) + ")");
		view->SetHighColor(0, 0, uint8(frame + 1));
		view->FillRect(view->Bounds());
		view->Sync();
		if (fTickAfterFirstFrame > 0)
			SetTickSize(fTickAfterFirstFrame);
		if (fOnDraw)
			fOnDraw(frame);
	}
	void StopSaver() override { fCalls.push_back("StopSaver"); }

	status_t fStartStatus = B_OK;
	bigtime_t fFirstTick = 10000;
	bigtime_t fTickAfterFirstFrame = 0;
	std::function<void(int32)> fOnDraw;
	std::vector<std::string> fCalls;
};

class RecordingSink : public FrameSink {
public:
	void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override
	{
		fIndexes.push_back(index);
		fTicks.push_back(tickSize);
		fBlues.push_back(blueOf(frame.Pixel32(frame.Width() - 1, frame.Height() - 1)));
	}
	void Finish() override {}

	std::vector<int32> fIndexes;
	std::vector<bigtime_t> fTicks;
	std::vector<int> fBlues;
};

class FakeClock : public PacerClock {
public:
	bigtime_t Now() override { return fNow; }
	void Sleep(bigtime_t microseconds) override
	{
		fSlept += microseconds;
		fNow += microseconds;
	}
	bigtime_t fNow = 5000000;
	bigtime_t fSlept = 0;
};

TEST(SaverRunnerTest, HooksComeInOrderAndEveryFrameReachesTheSink)
{
	RecordingSaver saver;
	HostView view(6, 4, "test");
	RecordingSink sink;
	FakeClock clock;
	QuitRequest quit;
	FilePresenter presenter(sink, clock);
	const RunReport report
		= SaverRunner(clock, quit).Run(saver, view, {false, 3, false}, presenter);

	EXPECT_TRUE(report.Started());
	EXPECT_EQ(report.framesDrawn, 3);
	EXPECT_FALSE(report.quitEarly);
	EXPECT_EQ(saver.fCalls,
		(std::vector<std::string>{"StartSaver", "Draw(0)", "Draw(1)", "Draw(2)", "StopSaver"}));
	EXPECT_EQ(sink.fIndexes, (std::vector<int32>{0, 1, 2}));
	EXPECT_EQ(sink.fBlues, (std::vector<int>{1, 2, 3})) << "the sink saw another frame's pixels";
	EXPECT_EQ(clock.fSlept, 0) << "an unpaced run sleeps";
}

TEST(SaverRunnerTest, ARefusedStartDrawsNothingButIsStillStopped)
{
	RecordingSaver saver;
	saver.fStartStatus = B_ERROR;
	HostView view(6, 4, "test");
	RecordingSink sink;
	FakeClock clock;
	QuitRequest quit;
	FilePresenter presenter(sink, clock);
	const RunReport report = SaverRunner(clock, quit).Run(saver, view, {true, 5, true}, presenter);

	EXPECT_FALSE(report.Started());
	EXPECT_EQ(report.startStatus, B_ERROR);
	EXPECT_EQ(report.framesDrawn, 0);
	EXPECT_EQ(saver.fCalls, (std::vector<std::string>{"StartSaver(preview)", "StopSaver"}));
	EXPECT_TRUE(sink.fIndexes.empty());
}

// The saver asks for one second, then changes its mind in its first frame: the pacer follows
// the tick read after each frame, and so does what the sink is told.
TEST(SaverRunnerTest, APacedRunReadsTheTickAgainAfterEveryFrame)
{
	RecordingSaver saver;
	saver.fFirstTick = 1000000;
	saver.fTickAfterFirstFrame = 20000;
	HostView view(6, 4, "test");
	RecordingSink sink;
	FakeClock clock;
	QuitRequest quit;
	FilePresenter presenter(sink, clock);
	const RunReport report = SaverRunner(clock, quit).Run(saver, view, {false, 4, true}, presenter);

	EXPECT_EQ(report.framesDrawn, 4);
	EXPECT_EQ(clock.fSlept, 3 * 20000);
	EXPECT_EQ(sink.fTicks, (std::vector<bigtime_t>{20000, 20000, 20000, 20000}));
}

TEST(SaverRunnerTest, AQuitEndsTheRunAfterTheFrameInHandAndStillStops)
{
	RecordingSaver saver;
	QuitRequest quit;
	saver.fOnDraw = [&](int32 frame) {
		if (frame == 1)
			quit.Request();
	};
	HostView view(6, 4, "test");
	RecordingSink sink;
	FakeClock clock;
	FilePresenter presenter(sink, clock);
	const RunReport report
		= SaverRunner(clock, quit).Run(saver, view, {false, 100, true}, presenter);

	EXPECT_TRUE(report.quitEarly);
	EXPECT_EQ(report.framesDrawn, 2);
	EXPECT_EQ(saver.fCalls.back(), "StopSaver");
	EXPECT_EQ(sink.fIndexes.size(), 2u);
}

// Waits the time it is given, answers from a script, then Go, and writes what it answered into
// the saver's log.
class ScriptedPresenter : public Presenter {
public:
	ScriptedPresenter(
		FakeClock& clock, std::vector<std::string>& log, std::vector<PresenterAnswer> script) :
		fClock(clock),
		fLog(log),
		fScript(std::move(script))
	{
	}
	void Present(const Frame&, int32 index, bigtime_t) override
	{
		fLog.push_back("Present(" + std::to_string(index) + ")");
	}
	PresenterAnswer Wait(bigtime_t timeout) override
	{
		fClock.Sleep(timeout);
		PresenterAnswer answer = PresenterAnswer::Go();
		if (!fScript.empty()) {
			answer = fScript.front();
			fScript.erase(fScript.begin());
		}
		static const char* const kNames[] = {"Go", "Hold", "End", "Restart"};
		fLog.push_back(kNames[int(answer.kind)]);
		return answer;
	}
	void Finish() override {}

private:
	FakeClock& fClock;
	std::vector<std::string>& fLog;
	std::vector<PresenterAnswer> fScript;
};

// The presenter is asked before every frame and decides whether the run goes on; the saver is
// stopped whatever it says, and nothing is drawn while it holds the run.
TEST(SaverRunnerTest, ThePresenterIsAskedBeforeEveryFrame)
{
	using Log = std::vector<std::string>;
	const struct {
		const char* name;
		std::vector<PresenterAnswer> script;
		Log calls;
		bool quitEarly;
	} cases[] = {
		{"go", {},
			{"StartSaver", "Go", "Draw(0)", "Present(0)", "Go", "Draw(1)", "Present(1)", "Go",
				"Draw(2)", "Present(2)", "StopSaver"},
			false},
		{"hold", {PresenterAnswer::Go(), PresenterAnswer::Hold(), PresenterAnswer::Hold()},
			{"StartSaver", "Go", "Draw(0)", "Present(0)", "Hold", "Hold", "Go", "Draw(1)",
				"Present(1)", "Go", "Draw(2)", "Present(2)", "StopSaver"},
			false},
		{"end", {PresenterAnswer::Go(), PresenterAnswer::End()},
			{"StartSaver", "Go", "Draw(0)", "Present(0)", "End", "StopSaver"}, true},
		{"end at once", {PresenterAnswer::End()}, {"StartSaver", "End", "StopSaver"}, true},
		{"restart", {PresenterAnswer::Go(), PresenterAnswer::RestartAt({40, 30})},
			{"StartSaver", "Go", "Draw(0)", "Present(0)", "Restart", "StopSaver"}, false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		RecordingSaver saver;
		HostView view(6, 4, "test");
		FakeClock clock;
		QuitRequest quit;
		ScriptedPresenter presenter(clock, saver.fCalls, c.script);
		const RunReport report
			= SaverRunner(clock, quit).Run(saver, view, {false, 3, true}, presenter);

		EXPECT_EQ(saver.fCalls, c.calls);
		EXPECT_EQ(report.quitEarly, c.quitEarly);
		const bool restart = std::string(c.name) == "restart";
		ASSERT_EQ(report.restartAt.has_value(), restart);
		if (restart) {
			EXPECT_EQ(report.restartAt->width, 40);
			EXPECT_EQ(report.restartAt->height, 30);
		}
	}
}

// Lends memory of its own for every bitmap asked for, the canvas among them, and notes what each
// frame's pixels were and the loan they said they lie in.
class LendingPresenter : public Presenter, public host::BitmapMemorySource {
public:
	struct Asked {
		PixelSize size;
		color_space space;
		int32 bytesPerRow;
		bool operator==(const Asked&) const = default;
	};
	struct Loan {
		const uint8* bits;
		host::LentMemoryId id;
	};
	struct Shown {
		const uint8* bits;
		color_space space;
		host::LentMemoryId lentIn;
		bool operator==(const Shown&) const = default;
	};

	void Present(const Frame& frame, int32, bigtime_t) override
	{
		fFrames.push_back({frame.pixels.Bits(), frame.pixels.ColorSpace(), frame.lentIn});
	}
	PresenterAnswer Wait(bigtime_t) override { return PresenterAnswer::Go(); }
	void Finish() override {}
	host::BitmapMemorySource* MemoryFor(PixelSize size) override
	{
		fRunSizes.push_back(size);
		return this;
	}
	std::optional<host::LentBitmapMemory> Lend(
		int32 width, int32 height, color_space space, int32 bytesPerRow) override
	{
		fAsked.push_back({{width, height}, space, bytesPerRow});
		auto memory = std::make_shared<host::PixelBuffer>(width, height, space, bytesPerRow);
		const host::LentMemoryId id = host::nextLentMemoryId();
		fLent.push_back({memory->Bits(), id});
		return host::LentBitmapMemory{
			host::PixelBuffer::Wrap(memory->Bits(), width, height, space, bytesPerRow), memory, id};
	}

	std::vector<PixelSize> fRunSizes;
	std::vector<Asked> fAsked;
	std::vector<Loan> fLent;
	std::vector<Shown> fFrames;
};

// The view's canvas, and bitmaps made at the start, in a frame and at the stop, lie in memory the
// presenter lends; a frame says which loan it lies in: a bitmap drawn over the whole view reaches
// it as the frame itself, and a frame drawn into the view is the lent canvas.
TEST(SaverRunnerTest, TheCanvasAndTheSaversBitmapsLieInMemoryThePresenterLendsFromStartToStop)
{
	class BitmapSaver : public BScreenSaver {
	public:
		BitmapSaver() :
			BScreenSaver(nullptr, 0)
		{
		}
		status_t StartSaver(BView*, bool) override
		{
			fFrame = std::make_unique<BBitmap>(BRect(0, 0, 5, 3), B_RGB16);
			return B_OK;
		}
		void Draw(BView* view, int32 frame) override
		{
			if (fScratch == nullptr)
				fScratch = std::make_unique<BBitmap>(BRect(0, 0, 2, 1), B_RGB32);
			// The second frame is drawn into the view itself.
			if (frame == 0)
				view->DrawBitmap(fFrame.get());
			else
				view->FillRect(view->Bounds());
			view->Sync();
		}
		void StopSaver() override
		{
			fAtStop = std::make_unique<BBitmap>(BRect(0, 0, 5, 3), B_RGB32);
		}
		std::unique_ptr<BBitmap> fFrame, fScratch, fAtStop;
	} saver;
	HostView view(6, 4, "test");
	FakeClock clock;
	QuitRequest quit;
	LendingPresenter presenter;
	SaverRunner(clock, quit).Run(saver, view, {false, 2, false}, presenter);

	EXPECT_EQ(presenter.fRunSizes, (std::vector<PixelSize>{{6, 4}}));
	using Asked = LendingPresenter::Asked;
	EXPECT_EQ(presenter.fAsked,
		(std::vector<Asked>{{{6, 4}, B_RGB32, 24}, {{6, 4}, B_RGB16, 12}, {{3, 2}, B_RGB32, 12},
			{{6, 4}, B_RGB32, 24}}));
	ASSERT_EQ(presenter.fLent.size(), 4u);
	const LendingPresenter::Loan canvas = presenter.fLent[0];
	const LendingPresenter::Loan frame = presenter.fLent[1];
	EXPECT_EQ(saver.fFrame->Bits(), frame.bits);
	EXPECT_EQ(saver.fScratch->Bits(), presenter.fLent[2].bits);
	EXPECT_EQ(saver.fAtStop->Bits(), presenter.fLent[3].bits);
	using Shown = LendingPresenter::Shown;
	EXPECT_EQ(presenter.fFrames,
		(std::vector<Shown>{{frame.bits, B_RGB16, frame.id}, {canvas.bits, B_RGB32, canvas.id}}));

	BBitmap after(BRect(0, 0, 5, 3), B_RGB32);
	EXPECT_EQ(presenter.fAsked.size(), 4u) << "a bitmap made after the run asked";
}

} // namespace
} // namespace saverhost
