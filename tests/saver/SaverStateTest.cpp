// The saver's one setting: read from the state message at construction, appended by SaveState.
#include "SaverProbe.h"

#include <Message.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// Builds Kiv_SS objects from prepared messages and judges the speed they hold by what SaveState
// writes back out. The parameterised suite runs one stored value per case through that round trip.
// The plain tests cover null messages, a target that already has a speed field, deletion through
// the BLocker base, locking, and the version integer.
extern "C" int32 saverVersionID;

namespace {

// What the state message holds before construction: nothing, an int32, or another type.
struct StoredSpeed {
	const char* what;
	std::optional<int32> int32Value;
	bool otherType;
	int32 expectedSpeed;
};

class SaverState : public testing::TestWithParam<StoredSpeed> {};

TEST_P(SaverState, ReadsTheSpeedAndWritesItBack)
{
	const StoredSpeed& stored = GetParam();
	BMessage state;
	if (stored.int32Value)
		state.AddInt32("speed", *stored.int32Value);
	// The text would read as 5 if it were converted; the expected 2 shows that a string field
	// counts as no speed.
	if (stored.otherType)
		state.AddString("speed", "5");

	Kiv_SS saver(&state, 7);

	BMessage saved;
	EXPECT_EQ(saver.SaveState(&saved), B_OK);
	int32 value = -1;
	ASSERT_EQ(saved.FindInt32("speed", &value), B_OK);
	EXPECT_EQ(value, stored.expectedSpeed);
	// FindInt32 without an index reads the first entry, so the count is what shows that exactly
	// one was added.
	type_code type;
	int32 count = 0;
	ASSERT_EQ(saved.GetInfo("speed", &type, &count), B_OK);
	EXPECT_EQ(type, type_code(B_INT32_TYPE));
	EXPECT_EQ(count, 1);
}

// Nothing is clamped: 12, -3 and INT32_MIN come back unchanged, and a stored 0 stays 0 instead of
// turning into the default 2.
INSTANTIATE_TEST_SUITE_P(Cases, SaverState,
	testing::Values(StoredSpeed{"missing", std::nullopt, false, 2},
		StoredSpeed{"other_type", std::nullopt, true, 2}, StoredSpeed{"five", 5, false, 5},
		StoredSpeed{"zero", 0, false, 0}, StoredSpeed{"twelve", 12, false, 12},
		StoredSpeed{"negative", -3, false, -3},
		StoredSpeed{"int32_min", INT32_MIN, false, INT32_MIN}),
	[](const testing::TestParamInfo<StoredSpeed>& param) { return std::string(param.param.what); });

TEST(SaverState, NullMessageMeansTheDefault)
{
	Kiv_SS saver(NULL, 1);
	EXPECT_EQ(savedSpeed(saver), 2);
	EXPECT_EQ(saver.SaveState(NULL), B_OK);
}

TEST(SaverState, SaveAppendsAfterAnExistingValue)
{
	BMessage state;
	state.AddInt32("speed", 6);
	Kiv_SS saver(&state, 1);

	BMessage into;
	into.AddInt32("speed", 3);
	EXPECT_EQ(saver.SaveState(&into), B_OK);

	int32 first = 0;
	int32 second = 0;
	ASSERT_EQ(into.FindInt32("speed", 0, &first), B_OK);
	ASSERT_EQ(into.FindInt32("speed", 1, &second), B_OK);
	EXPECT_EQ(first, 3);
	EXPECT_EQ(second, 6);
}

TEST(SaverState, SaveIntoAFieldOfAnotherTypeStillSucceeds)
{
	// A BMessage field holds a single type, so the int32 cannot join the string; SaveState reports
	// B_OK all the same.
	Kiv_SS saver(NULL, 1);
	BMessage into;
	into.AddString("speed", "fast");
	EXPECT_EQ(saver.SaveState(&into), B_OK);
	const char* text = NULL;
	ASSERT_EQ(into.FindString("speed", &text), B_OK);
	EXPECT_STREQ(text, "fast");
}

TEST(SaverObject, DeletedThroughItsSecondBase)
{
	BMessage state;
	Kiv_SS* saver = new Kiv_SS(&state, 42);
	// The destructor must reach the whole object; the sanitizer build sees a partial delete.
	BLocker* asLocker = saver;
	delete asLocker;
}

TEST(SaverObject, IsItsOwnLock)
{
	Kiv_SS saver(NULL, 1);
	ASSERT_TRUE(saver.Lock());
	EXPECT_TRUE(saver.IsLocked());
	saver.Unlock();
	EXPECT_FALSE(saver.IsLocked());
}

TEST(SaverObject, VersionIntegerIsZero)
{
	EXPECT_EQ(saverVersionID, 0);
}

} // namespace
