// A one-line progress bar on standard error, for long work on a terminal when not quiet.
#ifndef SAVERHOST_PROGRESS_BAR_H
#define SAVERHOST_PROGRESS_BAR_H

#include <chrono>
#include <cstdint>
#include <string>

namespace saverhost {

// A one-line bar on standard error for work that a person waits for. It appears only when
// enabled (standard error is a terminal and the person did not ask for quiet) and only once the
// work has taken more than a moment; it clears its line when done.
class ProgressBar {
public:
	ProgressBar(std::string label, int64_t total, bool enabled);
	~ProgressBar();
	ProgressBar(const ProgressBar&) = delete;
	ProgressBar& operator=(const ProgressBar&) = delete;

	void Update(int64_t done);
	void SetLabel(std::string label);
	void Finish();

	// Whether a bar may be shown at all: standard error is a terminal and not quiet.
	static bool Wanted(bool quiet);

private:
	using Clock = std::chrono::steady_clock;

	std::string fLabel;
	int64_t fTotal;
	bool fEnabled;
	bool fShown = false;
	Clock::time_point fStart;
	Clock::time_point fLastDrawn;
};

} // namespace saverhost

#endif
