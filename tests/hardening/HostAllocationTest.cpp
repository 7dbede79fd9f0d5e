// Every allocation of a whole command of the host program (a run, a preview, the panel drawn)
// made to fail, one at a time: the command then ends in a Failure or std::bad_alloc (which main
// turns into one line and exit 1), frees all it took, and leaves no partial file under an
// output's name.
#include "HardeningSupport.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "support/Failure.h"
#include "pictures/PictureFiles.h"
#include "settings/SettingsStore.h"

#include <HostScreen.h>
#include <Message.h>

#include <CountingAllocator.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <optional>

namespace {

namespace fs = std::filesystem;

struct HostCommand {
	const char* name;
	saverhost::Command command;
};

class HostRunAllocation : public testing::TestWithParam<HostCommand> {};

TEST_P(HostRunAllocation, EveryFailureEndsInACleanError)
{
	hardening::ScratchFolder work;
	::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
	saverhost::Options options;
	options.command = GetParam().command;
	options.addOn = hardening::addOnPath();
	options.quiet = true;
	if (options.command == saverhost::Command::Run) {
		options.size = {24, 16};
		options.frames = 2;
		options.framesDir = work / "frames";
		options.out = work / "tunnel.webp";
	} else if (options.command == saverhost::Command::Preview) {
		options.size = {40, 30};
		options.out = work / "preview.png";
	} else {
		options.size = {300, 200};
		options.tab = "Config";
		// The panel's control moved as a person would, and the settings stored.
		options.settings = {{"speed", "5"}};
		options.out = work / "panel.png";
	}
	// The first runs fill what the libraries keep for the rest of the process; the dynamic
	// loader keeps a little more after each of the first two loads of an image.
	{
		hardening::LeaksIgnored caches;
		for (int run = 0; run < 2; run++)
			ASSERT_EQ(saverhost::runCommand(options), saverhost::kExitSuccess);
	}

	// A first pass fails each allocation once unchecked, to fill what only a failure path keeps
	// (the font engine's faces and glyphs for "No preview available", say); the second checks.
	uint64_t nth = 1;
	for (const bool checked : {false, true}) {
		std::optional<hardening::LeaksIgnored> caches;
		if (!checked)
			caches.emplace();
		for (nth = 1;; nth++) {
			if (!options.framesDir.empty())
				fs::remove_all(options.framesDir);
			fs::remove(options.out);
			// The kits' main screen outlives a command, and the next one lets it go before it makes
			// its own: neither side of the count holds one.
			host::setMainScreen(nullptr);
			const size_t heapBefore = hardening::liveHeapBytes();
			int exitCode = -1;
			std::string unexpected;
			bool failed;
			{
				testsupport::ScopedAllocationFailure failure(nth);
				try {
					exitCode = saverhost::runCommand(options);
				} catch (const saverhost::Failure&) {
				} catch (const std::bad_alloc&) {
				} catch (const std::exception& error) {
					unexpected = error.what();
				}
				failed = testsupport::allocationFailed();
			}
			host::setMainScreen(nullptr);
			// Measured before any check: a failed check keeps its message on the heap.
			const size_t heapAfter = hardening::liveHeapBytes();
			EXPECT_EQ(unexpected, "") << "allocation " << nth;
			if (!failed) {
				EXPECT_EQ(exitCode, saverhost::kExitSuccess);
				break;
			}
			if (!checked)
				continue;
			if (hardening::heapCountIsExact()) {
				EXPECT_EQ(heapAfter, heapBefore) << "allocation " << nth << " failed";
			}
			EXPECT_FALSE(hardening::leaksFound()) << "allocation " << nth << " failed";
			// What is there under an output's name is whole.
			if (!options.framesDir.empty() && fs::exists(options.framesDir)) {
				for (const fs::directory_entry& entry : fs::directory_iterator(options.framesDir))
					EXPECT_NO_THROW(saverhost::readPicture(entry.path())) << "allocation " << nth;
			}
			if (options.command != saverhost::Command::Run && fs::exists(options.out)) {
				EXPECT_NO_THROW(saverhost::readPicture(options.out)) << "allocation " << nth;
			}
			if (HasFailure())
				break;
		}
	}
	EXPECT_GT(nth, 1u);
	std::printf("%s made %llu allocations; each failed once.\n", GetParam().name,
		static_cast<unsigned long long>(nth - 1));
}

INSTANTIATE_TEST_SUITE_P(Commands, HostRunAllocation,
	testing::Values(HostCommand{"run", saverhost::Command::Run},
		HostCommand{"preview", saverhost::Command::Preview},
		HostCommand{"config", saverhost::Command::Config}),
	[](const testing::TestParamInfo<HostCommand>& param) { return std::string(param.param.name); });

// Memory that runs out while the settings are read says nothing about the file: the load fails,
// or it gives the stored message; it never calls the file damaged, which would have the next
// save put the person's settings aside.
TEST(SettingsLoadAllocation, AFailureNeverMakesTheFileDamaged)
{
	hardening::ScratchFolder folder;
	BMessage stored;
	stored.AddInt32("speed", 6);
	stored.AddString("note", "kept through every failure");
	saverhost::SettingsStore(folder.Path(), "Kiv_Tunnel").Save(stored);

	for (uint64_t nth = 1;; nth++) {
		saverhost::SettingsStore store(folder.Path(), "Kiv_Tunnel");
		BMessage state;
		bool threw = false;
		bool failed;
		{
			testsupport::ScopedAllocationFailure failure(nth);
			try {
				state = store.Load();
			} catch (const std::bad_alloc&) {
				threw = true;
			} catch (const saverhost::Failure&) {
				threw = true;
			}
			failed = testsupport::allocationFailed();
		}
		if (!threw) {
			EXPECT_EQ(store.Warning(), "") << "allocation " << nth;
			int32 speed = 0;
			EXPECT_EQ(state.FindInt32("speed", &speed), B_OK) << "allocation " << nth;
			EXPECT_EQ(speed, 6) << "allocation " << nth;
		}
		if (!failed || HasFailure())
			break;
	}
}

} // namespace
