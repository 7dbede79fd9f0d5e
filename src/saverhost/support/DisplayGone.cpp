// Saying once that the display went away, and ending the program for it.
#include "support/DisplayGone.h"

#include "support/PartialFiles.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace saverhost {

namespace {

std::atomic<bool> gSaid{false};
std::atomic<bool> gEnding{false};

} // namespace

bool
sayDisplayGone(const char* display) noexcept
{
	if (gSaid.exchange(true))
		return false;
	// One write: the line is not interleaved with another thread's output, nor held in a buffer
	// that _exit drops.
	char line[256];
	const int length = std::snprintf(line, sizeof line, "saverhost: %s went away\n", display);
	if (length > 0) {
		const size_t size = std::min(size_t(length), sizeof line - 1);
		[[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, size);
	}
	return true;
}

void
endForGoneDisplay(const char* display, int status) noexcept
{
	if (gEnding.exchange(true)) {
		// The first thread is ending the program; exiting here could cut its line short.
		for (;;)
			::pause();
	}
	sayDisplayGone(display);
	PartialFiles::RemoveAll();
	::_exit(status);
}

} // namespace saverhost
