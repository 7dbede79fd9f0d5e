// The report lines of the commands.
#include "cli/Reports.h"

#include "run/QuitRequest.h"
#include "support/OutputFile.h"
#include "support/ProgramName.h"

#include <algorithm>
#include <cstdio>

namespace saverhost {

void
say(const Options& options, const std::string& line)
{
	// The line goes in as an argument and not as the format, so a percent sign in a file name
	// prints as it is.
	if (!options.quiet)
		std::fprintf(namesStandardOutput(options.out) ? stderr : stdout, "%s\n", line.c_str());
}

std::string
formatReport(const RunReport& report, int32 width, int32 height)
{
	char line[200];
	// elapsed is in microseconds: 2500000 prints as 2.50 s. snprintf cuts a line that would
	// outgrow the buffer.
	std::snprintf(line, sizeof line,
		"Drew %d frames of %dx%d in %.2f s%s: %.1f frames per second, %.3f ms per Draw",
		int(report.framesDrawn), int(width), int(height), report.elapsed / 1e6,
		report.quitEarly ? " (stopped early)" : "", report.FramesPerSecond(),
		report.MillisecondsPerDraw());
	return line;
}

void
sayStretches(const Options& options, const std::vector<DrawnStretch>& stretches)
{
	// Several sizes drawn on one monitor share an area and stay plain; only differing areas bring
	// in the monitor prefix. With no stretches the lambda never runs, so front() is not called on
	// an empty vector.
	const bool plain = std::all_of(stretches.begin(), stretches.end(),
		[&](const DrawnStretch& stretch) { return stretch.area == stretches.front().area; });
	for (const DrawnStretch& stretch : stretches) {
		std::string line = formatReport(stretch.report, stretch.size.width, stretch.size.height);
		if (!plain) {
			char where[80];
			std::snprintf(where, sizeof where, "Monitor %dx%d+%d+%d: ", int(stretch.area.width),
				int(stretch.area.height), int(stretch.area.x), int(stretch.area.y));
			line = where + line;
		}
		say(options, line);
	}
}

int
reportInterrupted(const std::string& detail)
{
	std::fprintf(
		stderr, "%s: stopped by %s%s\n", programName(), signalName(quitSignal()), detail.c_str());
	// Callers pass this on as the exit status, so SIGTERM, 15, gives 143.
	return 128 + quitSignal();
}

} // namespace saverhost
