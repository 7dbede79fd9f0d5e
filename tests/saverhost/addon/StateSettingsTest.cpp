// --set values typed as their entries are stored, and values an entry's type cannot hold refused.
#include "support/Failure.h"
#include "addon/StatePrinter.h"
#include "addon/StateSettings.h"

#include <Point.h>

#include <gtest/gtest.h>

namespace saverhost {
namespace {

// Joins the lines that describeState gives for a state, ending each with a newline. Comparing this
// one string checks the entries' order, values and types together, and an extra or leftover entry
// shows up as a difference.
std::string
described(const BMessage& state)
{
	std::string text;
	for (const std::string& line : describeState(state))
		text += line + "\n";
	return text;
}

// A value takes the type its entry is stored with; a new entry's type comes from the value.
TEST(StateSettingsTest, EachValueTakesTheTypeItsEntryHas)
{
	const struct {
		const char* value;
		void (*store)(BMessage&); // what the stored state holds for "x", if anything
		const char* expected;
	} cases[] = {
		{"5", nullptr, "x = 5 (int32)"},
		{"-2147483648", nullptr, "x = -2147483648 (int32)"},
		{"true", nullptr, "x = true (bool)"},
		{"false", nullptr, "x = false (bool)"},
		{"True", nullptr, "x = \"True\" (string)"},
		{"2.5", nullptr, "x = \"2.5\" (string)"},
		{"", nullptr, "x = \"\" (string)"},
		{"0x10", nullptr, "x = \"0x10\" (string)"},
		{"7", [](BMessage& m) { m.AddString("x", "old"); }, "x = \"7\" (string)"},
		{"7", [](BMessage& m) { m.AddInt64("x", 1); }, "x = 7 (int64)"},
		{"99999999999", [](BMessage& m) { m.AddInt64("x", 1); }, "x = 99999999999 (int64)"},
		{"-100", [](BMessage& m) { m.AddInt8("x", 1); }, "x = -100 (int8)"},
		{"300", [](BMessage& m) { m.AddInt16("x", 1); }, "x = 300 (int16)"},
		{"2.5", [](BMessage& m) { m.AddFloat("x", 1); }, "x = 2.5 (float)"},
		{"-0.125", [](BMessage& m) { m.AddDouble("x", 1); }, "x = -0.125 (double)"},
		{"false", [](BMessage& m) { m.AddBool("x", true); }, "x = false (bool)"},
		// Every value held before goes: the entry is the one given.
		{"3", [](BMessage& m) { m.AddInt32("x", 1), m.AddInt32("x", 2); }, "x = 3 (int32)"},
	};
	for (const auto& c : cases) {
		BMessage state;
		// An entry that no setting names. It is stored before "x", so the expected text starts
		// with it, and a change to it or to the order fails the case.
		state.AddInt32("other", 9);
		// Without a store function "x" is new, and the text alone decides: "5" becomes an int32,
		// while "7" over a stored string stays a string.
		if (c.store != nullptr)
			c.store(state);
		applySettings(state, {{"x", c.value}});
		EXPECT_EQ(described(state), std::string("other = 9 (int32)\n") + c.expected + "\n")
			<< "'" << c.value << "'";
	}
}

TEST(StateSettingsTest, AValueTheEntrysTypeCannotHoldIsBadUsage)
{
	const struct {
		const char* value;
		void (*store)(BMessage&);
		// Looked for anywhere in the message, so a row may give the whole sentence or just the
		// part that names the stored type.
		const char* said;
	} cases[] = {
		{"99999999999", nullptr,
			"--set x=99999999999: a whole number from -2147483648 to 2147483647 is expected"},
		{"fast", [](BMessage& m) { m.AddInt32("x", 1); },
			"--set x=fast: x is stored as int32, which 'fast' is not"},
		{"2.5", [](BMessage& m) { m.AddInt32("x", 1); }, "x is stored as int32"},
		{"200", [](BMessage& m) { m.AddInt8("x", 1); }, "x is stored as int8"},
		{"", [](BMessage& m) { m.AddDouble("x", 1); }, "x is stored as double"},
		{"yes", [](BMessage& m) { m.AddBool("x", true); },
			"--set x=yes: x is stored as bool: give true or false"},
		{"1", [](BMessage& m) { m.AddPoint("x", BPoint(1, 2)); },
			"--set x=1: x is stored as point, which --set cannot give"},
	};
	for (const auto& c : cases) {
		BMessage state;
		if (c.store != nullptr)
			c.store(state);
		try {
			// The first row has nothing stored, yet 99999999999 is refused: a new whole number
			// must fit int32 and is neither widened to int64 nor kept as a string.
			applySettings(state, {{"x", c.value}});
			// Reached only when nothing was thrown; without it an accepted value would pass the
			// test unnoticed.
			ADD_FAILURE() << "'" << c.value << "' was taken";
		} catch (const BadUsage& refused) {
			EXPECT_NE(std::string(refused.what()).find(c.said), std::string::npos)
				<< refused.what();
		}
	}
}

} // namespace
} // namespace saverhost
