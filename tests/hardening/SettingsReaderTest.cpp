// The host's settings reader on files that are damaged, forged or simply large: each gives the
// stored message or an empty state with a warning, and none takes long.
#include "HardeningSupport.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using hardening::ScratchFolder;

std::filesystem::path
seedFile(const std::string& name)
{
	return std::filesystem::path(KIV_SOURCE_DIR) / "fuzz" / "corpus" / "settings" / name;
}

struct StoredFile {
	const char* seed;
	bool accepted;
	std::optional<int32> speed; // when accepted: the first "speed", if any
};

class SettingsTraps : public testing::TestWithParam<StoredFile> {};

// The fuzzer's seeds are the classic traps of flattened formats (see fuzz/make-settings-seeds.py);
// each has one right outcome.
TEST_P(SettingsTraps, GiveTheMessageOrAWarning)
{
	const StoredFile& stored = GetParam();
	const std::vector<char> bytes = hardening::readFile(seedFile(stored.seed));
	ASSERT_FALSE(bytes.empty()) << "no seed " << stored.seed;
	ScratchFolder folder;
	hardening::writeFile(folder / "Kiv_Tunnel.settings", bytes);

	saverhost::SettingsStore store(folder.Path(), "Kiv_Tunnel");
	const BMessage state = store.Load();
	if (!stored.accepted) {
		EXPECT_NE(store.Warning(), "") << stored.seed;
		EXPECT_TRUE(state.IsEmpty()) << stored.seed;
		return;
	}
	EXPECT_EQ(store.Warning(), "") << stored.seed;
	int32 speed = 0;
	EXPECT_EQ(state.FindInt32("speed", &speed) == B_OK, stored.speed.has_value()) << stored.seed;
	if (stored.speed) {
		EXPECT_EQ(speed, *stored.speed) << stored.seed;
	}
}

INSTANTIATE_TEST_SUITE_P(Seeds, SettingsTraps,
	testing::Values(StoredFile{"stored-speed", true, 2}, StoredFile{"speed-twice", true, 3},
		StoredFile{"mixed-fields", true, 2}, StoredFile{"empty-message", true, {}},
		StoredFile{"nested-32", true, {}}, StoredFile{"empty-payload", false, {}},
		StoredFile{"short-field-table", false, {}}, StoredFile{"short-name", false, {}},
		StoredFile{"short-item", false, {}}, StoredFile{"short-header", false, {}},
		StoredFile{"zero-items", false, {}}, StoredFile{"huge-field-count", false, {}},
		StoredFile{"huge-item-count", false, {}}, StoredFile{"field-at-count", false, {}},
		StoredFile{"duplicate-field", false, {}}, StoredFile{"name-length-wraps", false, {}},
		StoredFile{"item-size-wraps", false, {}}, StoredFile{"item-past-end", false, {}},
		StoredFile{"zero-name", false, {}}, StoredFile{"declared-huge", false, {}},
		StoredFile{"declared-max", false, {}}, StoredFile{"declared-at-limit", false, {}},
		StoredFile{"nested-declared-huge", false, {}}, StoredFile{"foreign-magic", false, {}},
		StoredFile{"message-version-2", false, {}}, StoredFile{"framing-version-2", false, {}},
		StoredFile{"bad-checksum", false, {}}, StoredFile{"any-type-field", false, {}},
		StoredFile{"int32-of-3-bytes", false, {}}, StoredFile{"string-without-nul", false, {}},
		StoredFile{"stray-bytes", false, {}}, StoredFile{"nested-40", false, {}}),
	[](const testing::TestParamInfo<StoredFile>& param) {
		std::string name = param.param.seed;
		for (char& c : name)
			c = c == '-' ? '_' : c;
		return name;
	});

void
putUint32(std::vector<char>& out, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(char((value >> shift) & 0xff));
}

// The largest settings file the host reads, made of as many fields as fit, every name its own.
// Each field is checked against those before it; a reader that looks them up one by one needs
// about 4 * 10^11 comparisons here and does not finish within the test's bound.
TEST(SettingsLimits, AFileOfTheLargestSizeIsReadInOnePass)
{
	const size_t fieldBytes = 4 + 4 + 3 + 4 + 4;
	const size_t speedBytes = 4 + 4 + 5 + 4 + 4 + 4;
	const uint32 fields = uint32((saverhost::kSettingsMaxPayload - 16 - speedBytes) / fieldBytes);
	ASSERT_LT(fields, 255u * 255u * 255u);

	std::vector<char> payload;
	payload.reserve(saverhost::kSettingsMaxPayload);
	putUint32(payload, 0x47534D4B);
	putUint32(payload, 1);
	putUint32(payload, 0);
	putUint32(payload, fields + 1);
	for (uint32 i = 0; i < fields; i++) {
		putUint32(payload, B_RAW_TYPE);
		putUint32(payload, 3);
		payload.push_back(char(1 + i % 255));
		payload.push_back(char(1 + i / 255 % 255));
		payload.push_back(char(1 + i / (255 * 255)));
		putUint32(payload, 1);
		putUint32(payload, 0);
	}
	putUint32(payload, B_INT32_TYPE);
	putUint32(payload, 5);
	payload.insert(payload.end(), {'s', 'p', 'e', 'e', 'd'});
	putUint32(payload, 1);
	putUint32(payload, 4);
	putUint32(payload, 6);
	ASSERT_LE(payload.size(), saverhost::kSettingsMaxPayload);

	ScratchFolder folder;
	hardening::writeFile(folder / "Kiv_Tunnel.settings", saverhost::frameSettings(payload));
	saverhost::SettingsStore store(folder.Path(), "Kiv_Tunnel");
	const BMessage state = store.Load();
	EXPECT_EQ(store.Warning(), "");
	EXPECT_EQ(state.CountNames(B_ANY_TYPE), int32(fields + 1));
	int32 speed = 0;
	EXPECT_EQ(state.FindInt32("speed", &speed), B_OK);
	EXPECT_EQ(speed, 6);
}

} // namespace
