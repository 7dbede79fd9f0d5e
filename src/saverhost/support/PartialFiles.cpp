// A fixed table of atomic slots that a signal handler can walk to unlink what is listed.
#include "support/PartialFiles.h"

#include "support/Failure.h"

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace saverhost {

namespace {

enum SlotState : int { kFree, kFilling, kListed };

struct Slot {
	std::atomic<int> state{kFree};
	char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

// A run writes a few files at a time: the settings, the animation, a frame.
std::array<Slot, 16> gSlots;

} // namespace

int
PartialFiles::List(const std::string& path)
{
	if (path.size() >= PATH_MAX)
		throw Failure(path + ": the name is too long for a temporary file");
	for (size_t i = 0; i < gSlots.size(); i++) {
		int expected = kFree;
		if (!gSlots[i].state.compare_exchange_strong(expected, kFilling))
			continue;
		std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
		gSlots[i].state.store(kListed, std::memory_order_release);
		return int(i);
	}
	throw Failure(path + ": too many files are being written at once");
}

void
PartialFiles::Unlist(int slot) noexcept
{
	if (slot >= 0 && size_t(slot) < gSlots.size())
		gSlots[size_t(slot)].state.store(kFree, std::memory_order_release);
}

void
PartialFiles::RemoveAll() noexcept
{
	for (Slot& slot : gSlots)
		if (slot.state.load(std::memory_order_acquire) == kListed)
			::unlink(slot.path);
}

} // namespace saverhost
