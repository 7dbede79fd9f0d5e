// The bar drawn after half a second's work, redrawn every 100 ms, its line cleared when done.
#include "run/ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace saverhost {

namespace {

// Turns a count of finished work into a bar on standard error, redrawn in place. Update returns
// early until the quiet start has passed and while the last drawing is too recent, so quick work
// prints nothing. The first drawing sets fShown, without which Finish leaves the line alone.
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

} // namespace

// A total below 1 becomes 1, since Update divides by it.
ProgressBar::ProgressBar(std::string label, int64_t total, bool enabled) :
	fLabel(std::move(label)),
	fTotal(std::max<int64_t>(total, 1)),
	fEnabled(enabled),
	fStart(Clock::now())
{
}

ProgressBar::~ProgressBar()
{
	Finish();
}

bool
ProgressBar::Wanted(bool quiet)
{
	return !quiet && isatty(STDERR_FILENO) == 1;
}

void
ProgressBar::SetLabel(std::string label)
{
	fLabel = std::move(label);
}

void
ProgressBar::Update(int64_t done)
{
	if (!fEnabled)
		return;
	const Clock::time_point now = Clock::now();
	if (now - fStart < kQuietStart || (fShown && now - fLastDrawn < kRedrawEvery))
		return;
	done = std::clamp<int64_t>(done, 0, fTotal);
	// Rounds down: 50 of 200 gives 50 * 30 / 200 = 7 marks and 23 dots.
	const int filled = int(done * kBarWidth / fTotal);
	char bar[kBarWidth + 1];
	std::fill(bar, bar + filled, '#');
	std::fill(bar + filled, bar + kBarWidth, '.');
	bar[kBarWidth] = '\0';
	const double elapsed = std::chrono::duration<double>(now - fStart).count();
	const double left = done > 0 ? elapsed * double(fTotal - done) / double(done) : 0;
	std::fprintf(stderr, "\r%s [%s] %lld/%lld, %.0f s left \x1b[K", fLabel.c_str(), bar,
		static_cast<long long>(done), static_cast<long long>(fTotal), left);
	std::fflush(stderr);
	fShown = true;
	fLastDrawn = now;
}

void
ProgressBar::Finish()
{
	if (!fShown)
		return;
	std::fprintf(stderr, "\r\x1b[K");
	std::fflush(stderr);
	// With both flags down, the destructor's Finish does nothing and a later Update draws nothing.
	fShown = false;
	fEnabled = false;
}

} // namespace saverhost
