// BMessage: typed fields, the type checks of Find, copies, and the flattened form.
#include <Message.h>
#include <Point.h>
#include <Rect.h>

#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Fills messages with typed fields, reads them back and carries them through Flatten and
// Unflatten, with sound and with damaged bytes. Two parameterised suites give the breadth: one
// sends a value of each type through the same checks, the other overwrites one word of a valid
// form at a time. The tests get their bytes from flatten, which sizes the buffer with
// FlattenedSize and expects Flatten to succeed in exactly that space, so they also check that the
// two agree. After a failed Unflatten, the tests that look expect an empty message.
std::vector<char>
flatten(const BMessage& message)
{
	std::vector<char> bytes(size_t(message.FlattenedSize()));
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

// One value of each kind the message has calls for, added and found back.
struct TypedField {
	// Becomes part of the test's name, so it must be unique within the suite and made of letters,
	// digits and underscores only.
	const char* what;
	type_code type;
	// Must add exactly one value under the name "f", which the shared test looks up and counts.
	std::function<status_t(BMessage&)> add;
	// Called twice, on the message itself and on its unflattened copy, so it carries the expected
	// value and relies on nothing but its argument.
	std::function<bool(const BMessage&)> findsTheValue;
};

class MessageTypes : public testing::TestWithParam<TypedField> {};

TEST_P(MessageTypes, AddedValueIsFoundWithItsTypeOnly)
{
	const TypedField& field = GetParam();
	BMessage message('test');
	ASSERT_EQ(field.add(message), B_OK);

	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(message.GetInfo("f", &type, &count), B_OK);
	EXPECT_EQ(type, field.type);
	EXPECT_EQ(count, 1);
	EXPECT_TRUE(field.findsTheValue(message));

	// Every other Find refuses the field and leaves its output alone.
	int32 int32Value = -77;
	const char* string = "untouched";
	BPoint point(-1, -1);
	// A Find of the field's own type would succeed, so it is skipped: a bool field goes through
	// all three of these blocks, an int32 field through two.
	if (field.type != B_INT32_TYPE) {
		EXPECT_EQ(message.FindInt32("f", &int32Value), B_BAD_TYPE);
		EXPECT_EQ(int32Value, -77);
	}
	if (field.type != B_STRING_TYPE) {
		EXPECT_EQ(message.FindString("f", &string), B_BAD_TYPE);
		EXPECT_STREQ(string, "untouched");
	}
	if (field.type != B_POINT_TYPE) {
		EXPECT_EQ(message.FindPoint("f", &point), B_BAD_TYPE);
		EXPECT_EQ(point, BPoint(-1, -1));
	}

	// Values of another type cannot join the field.
	if (field.type != B_INT32_TYPE)
		EXPECT_EQ(message.AddInt32("f", 1), B_BAD_TYPE);
	else
		EXPECT_EQ(message.AddString("f", "x"), B_BAD_TYPE);
	// The count is asked for again because a refused Add must not leave a value behind.
	ASSERT_EQ(message.GetInfo("f", &type, &count), B_OK);
	EXPECT_EQ(count, 1);

	// And each survives the flattened form.
	std::vector<char> bytes = flatten(message);
	BMessage copy;
	ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(copy.what, uint32('test'));
	EXPECT_TRUE(field.findsTheValue(copy));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageTypes,
	testing::Values(
		TypedField{"bool", B_BOOL_TYPE, [](BMessage& m) { return m.AddBool("f", true); },
			[](const BMessage& m) {
				// Starts as the opposite of the expected value, so a Find that reports success
				// without writing its output fails. The other kinds start from a differing value
				// in the same way.
				bool v = false;
				return m.FindBool("f", &v) == B_OK && v;
			}},
		TypedField{"int8", B_INT8_TYPE, [](BMessage& m) { return m.AddInt8("f", -8); },
			[](const BMessage& m) {
				int8 v = 0;
				return m.FindInt8("f", &v) == B_OK && v == -8;
			}},
		TypedField{"int16", B_INT16_TYPE, [](BMessage& m) { return m.AddInt16("f", -1600); },
			[](const BMessage& m) {
				// -1600 needs both bytes: cut to its low one it would come back as -64.
				int16 v = 0;
				return m.FindInt16("f", &v) == B_OK && v == -1600;
			}},
		TypedField{"int32", B_INT32_TYPE, [](BMessage& m) { return m.AddInt32("f", INT32_MIN); },
			[](const BMessage& m) {
				int32 v = 0;
				return m.FindInt32("f", &v) == B_OK && v == INT32_MIN;
			}},
		TypedField{"int64", B_INT64_TYPE,
			[](BMessage& m) { return m.AddInt64("f", int64(1) << 40); },
			[](const BMessage& m) {
				// The low 32 bits of 1 << 40 are all zero, so a value cut to 32 bits would come
				// back as 0.
				int64 v = 0;
				return m.FindInt64("f", &v) == B_OK && v == int64(1) << 40;
			}},
		TypedField{"float", B_FLOAT_TYPE, [](BMessage& m) { return m.AddFloat("f", 1.5f); },
			[](const BMessage& m) {
				// 1.5 is exact in binary, as is the -2.25 of the double, so comparing with == is
				// sound.
				float v = 0;
				return m.FindFloat("f", &v) == B_OK && v == 1.5f;
			}},
		TypedField{"double", B_DOUBLE_TYPE, [](BMessage& m) { return m.AddDouble("f", -2.25); },
			[](const BMessage& m) {
				double v = 0;
				return m.FindDouble("f", &v) == B_OK && v == -2.25;
			}},
		TypedField{"string", B_STRING_TYPE, [](BMessage& m) { return m.AddString("f", "tunnel"); },
			[](const BMessage& m) {
				const char* v = NULL;
				return m.FindString("f", &v) == B_OK && strcmp(v, "tunnel") == 0;
			}},
		TypedField{"point", B_POINT_TYPE,
			[](BMessage& m) { return m.AddPoint("f", BPoint(3.5f, -4)); },
			[](const BMessage& m) {
				BPoint v;
				return m.FindPoint("f", &v) == B_OK && v == BPoint(3.5f, -4);
			}},
		TypedField{"rect", B_RECT_TYPE,
			[](BMessage& m) { return m.AddRect("f", BRect(1, 2, 3, 4)); },
			[](const BMessage& m) {
				BRect v;
				return m.FindRect("f", &v) == B_OK && v == BRect(1, 2, 3, 4);
			}},
		TypedField{"message", B_MESSAGE_TYPE,
			[](BMessage& m) {
				// inner is gone when this function returns, so the outer message must hold the
				// contents itself by then.
				BMessage inner('innr');
				inner.AddInt32("speed", 6);
				return m.AddMessage("f", &inner);
			},
			[](const BMessage& m) {
				BMessage v;
				int32 speed = 0;
				return m.FindMessage("f", &v) == B_OK && v.what == uint32('innr')
					&& v.FindInt32("speed", &speed) == B_OK && speed == 6;
			}},
		TypedField{"raw", B_RAW_TYPE,
			[](BMessage& m) { return m.AddData("f", B_RAW_TYPE, "\x01\x00\x02", 3, false); },
			[](const BMessage& m) {
				// The zero byte in the middle shows that the size, not a terminator, bounds raw
				// data.
				const void* data = NULL;
				ssize_t size = 0;
				return m.FindData("f", B_RAW_TYPE, &data, &size) == B_OK && size == 3
					&& memcmp(data, "\x01\x00\x02", 3) == 0;
			}}),
	[](const testing::TestParamInfo<TypedField>& param) { return std::string(param.param.what); });

TEST(Message, ValuesOfAFieldKeepTheOrderTheyWereAdded)
{
	BMessage message;
	for (int32 value : {3, 6, 9})
		ASSERT_EQ(message.AddInt32("speed", value), B_OK);

	int32 value = 0;
	for (int32 index = 0; index < 3; index++) {
		ASSERT_EQ(message.FindInt32("speed", index, &value), B_OK);
		EXPECT_EQ(value, 3 * (index + 1));
	}
	value = -1;
	// Index 3 is one past the last of the three values. None of the three failing calls may write,
	// so value is still -1 after them.
	EXPECT_EQ(message.FindInt32("speed", 3, &value), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt32("speed", -1, &value), B_BAD_INDEX);
	EXPECT_EQ(message.FindInt32("nothing", &value), B_NAME_NOT_FOUND);
	EXPECT_EQ(value, -1);
	// The index counts from 0, so 2 is the last value. Without an index the call asks about the
	// first one.
	EXPECT_TRUE(message.HasData("speed", B_INT32_TYPE, 2));
	EXPECT_FALSE(message.HasData("speed", B_INT32_TYPE, 3));
	EXPECT_TRUE(message.HasData("speed", B_ANY_TYPE));
	EXPECT_FALSE(message.HasData("speed", B_STRING_TYPE));
}

TEST(Message, FieldsAreListedByTypeInTheOrderAdded)
{
	BMessage message;
	message.AddInt32("a", 1);
	message.AddString("b", "x");
	message.AddInt32("c", 2);
	message.AddInt32("c", 3);

	// Names are counted, not values: "c" holds two values but counts once, which gives three names
	// in all and two of type int32.
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);
	EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
	EXPECT_EQ(message.CountNames(B_FLOAT_TYPE), 0);

	const char* name = NULL;
	type_code type = 0;
	int32 count = 0;
	// The index runs over the fields of the requested type only: among the int32 fields 1 is "c",
	// while among all fields 1 is "b".
	ASSERT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
	EXPECT_STREQ(name, "c");
	EXPECT_EQ(count, 2);
	ASSERT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
	EXPECT_STREQ(name, "b");
	EXPECT_EQ(type, type_code(B_STRING_TYPE));
	// Two different failures: there are int32 fields but no third one, and there is no float field
	// at all.
	EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type), B_BAD_INDEX);
	EXPECT_EQ(message.GetInfo(B_FLOAT_TYPE, 0, &name, &type), B_BAD_TYPE);

	EXPECT_EQ(message.RemoveName("b"), B_OK);
	EXPECT_EQ(message.RemoveName("b"), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.CountNames(B_ANY_TYPE), 2);
	ASSERT_EQ(message.MakeEmpty(), B_OK);
	EXPECT_TRUE(message.IsEmpty());
}

TEST(Message, CopiesAreIndependent)
{
	BMessage original('orig');
	original.AddInt32("speed", 2);
	original.AddString("name", "tunnel");

	// Copy construction and assignment are separate paths, so each gets a message, both made
	// before the original changes.
	BMessage copy(original);
	BMessage assigned;
	assigned = original;
	original.AddInt32("speed", 5);
	original.RemoveName("name");
	original.what = 'chgd';

	for (const BMessage* message : {&copy, &assigned}) {
		EXPECT_EQ(message->what, uint32('orig'));
		int32 count = 0;
		type_code type;
		ASSERT_EQ(message->GetInfo("speed", &type, &count), B_OK);
		// The second "speed" went into the original only; a count of 2 would mean shared storage.
		EXPECT_EQ(count, 1);
		const char* name = NULL;
		ASSERT_EQ(message->FindString("name", &name), B_OK);
		EXPECT_STREQ(name, "tunnel");
	}
}

TEST(MessageFlattened, HasTheDocumentedLayout)
{
	BMessage message('abcd');
	message.AddInt32("s", 5);
	// Written out by hand rather than built by code, so a change of format is caught even when
	// Flatten and Unflatten change together.
	const unsigned char expected[] = {
		'K', 'M', 'S', 'G',    // magic
		1, 0, 0, 0,            // version
		'd', 'c', 'b', 'a',    // what, little-endian
		1, 0, 0, 0,            // one field
		'G', 'N', 'O', 'L',    // B_INT32_TYPE ('LONG'), little-endian
		1, 0, 0, 0, 's',       // its name
		1, 0, 0, 0,            // one item
		4, 0, 0, 0, 5, 0, 0, 0 // of four bytes: 5
	};
	std::vector<char> bytes = flatten(message);
	// 37 bytes: 16 of header, 4 of type, 5 for the name with its length, 4 for the item count and
	// 8 for the item with its size.
	ASSERT_EQ(bytes.size(), sizeof(expected));
	EXPECT_EQ(memcmp(bytes.data(), expected, sizeof(expected)), 0);

	// One byte too few is already refused.
	std::vector<char> small(bytes.size() - 1);
	EXPECT_EQ(message.Flatten(small.data(), ssize_t(small.size())), B_BAD_VALUE);
}

// Five fields that cover the awkward cases: repeated values, an empty string, a nested message and
// an item of no bytes. The round trip, truncation and noise tests all start from it.
BMessage
richMessage()
{
	BMessage inner('innr');
	inner.AddString("text", "inside");
	BMessage message('rich');
	message.AddInt32("speed", 1);
	message.AddInt32("speed", 2);
	message.AddString("name", "Kiv");
	message.AddString("name", "");
	message.AddRect("frame", BRect(0, 0, 639, 479));
	message.AddMessage("inner", &inner);
	message.AddData("raw", B_RAW_TYPE, "", 0, false);
	return message;
}

TEST(MessageFlattened, RoundTripKeepsEveryFieldAndValue)
{
	BMessage message = richMessage();
	std::vector<char> bytes = flatten(message);
	BMessage back;
	ASSERT_EQ(back.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(back.what, uint32('rich'));
	EXPECT_EQ(back.CountNames(B_ANY_TYPE), 5);
	int32 speed = 0;
	ASSERT_EQ(back.FindInt32("speed", 1, &speed), B_OK);
	EXPECT_EQ(speed, 2);
	const char* name = NULL;
	ASSERT_EQ(back.FindString("name", 1, &name), B_OK);
	EXPECT_STREQ(name, "");
	BMessage inner;
	ASSERT_EQ(back.FindMessage("inner", &inner), B_OK);
	ASSERT_EQ(inner.FindString("text", &name), B_OK);
	EXPECT_STREQ(name, "inside");
	// Flattening what came back gives the same bytes.
	EXPECT_EQ(flatten(back), bytes);
}

TEST(MessageFlattened, EveryTruncationIsBadData)
{
	std::vector<char> bytes = flatten(richMessage());
	// Stops one short of the full size, because the complete form is valid.
	for (size_t length = 0; length < bytes.size(); length++) {
		// Given a field first, so that the emptiness checked below comes from Unflatten and not
		// from a fresh message.
		BMessage message('keep');
		message.AddInt32("old", 1);
		ASSERT_EQ(message.Unflatten(bytes.data(), ssize_t(length)), B_BAD_DATA) << length;
		EXPECT_TRUE(message.IsEmpty());
	}
}

// A field of the flattened form whose 32-bit word at an offset is forged.
struct ForgedWord {
	const char* what;
	// Counted in bytes and not aligned: the one-byte name puts the words after it at 25 and 29.
	size_t offset;
	uint32 value;
};

class MessageForged : public testing::TestWithParam<ForgedWord> {};

TEST_P(MessageForged, IsBadData)
{
	BMessage message('abcd');
	message.AddString("s", "abcd");
	std::vector<char> bytes = flatten(message);
	const ForgedWord& forged = GetParam();
	// The form is 38 bytes long, and the last case, at offset 34, just fits: 34 + 4 = 38.
	ASSERT_LE(forged.offset + 4, bytes.size());
	// Lowest byte first, as in the format: the value 2 at offset 12 becomes 2, 0, 0, 0.
	for (int i = 0; i < 4; i++)
		bytes[forged.offset + size_t(i)] = char(forged.value >> (8 * i));
	BMessage back;
	// Each case breaks one rule. An item size of 6 overruns the 5 bytes left; the int32 type
	// clashes with an item of 5 bytes; and 'x' over bytes 34 to 37 removes the string's
	// terminator, leaving "axxxx".
	EXPECT_EQ(back.Unflatten(bytes.data(), ssize_t(bytes.size())), B_BAD_DATA);
}

// Layout of the message above: header 0..15, type 16, name length 20, name 24, item count 25,
// item size 29, the item "abcd\0" 33..37.
INSTANTIATE_TEST_SUITE_P(Words, MessageForged,
	testing::Values(ForgedWord{"magic", 0, 0x12345678}, ForgedWord{"version", 4, 2},
		ForgedWord{"huge_field_count", 12, 0xffffffff}, ForgedWord{"two_fields", 12, 2},
		ForgedWord{"any_type", 16, B_ANY_TYPE},
		ForgedWord{"fixed_type_of_odd_size", 16, B_INT32_TYPE},
		ForgedWord{"huge_name", 20, 0xffffffff}, ForgedWord{"empty_name", 20, 0},
		ForgedWord{"no_items", 25, 0}, ForgedWord{"huge_item_count", 25, 0x7fffffff},
		ForgedWord{"huge_item", 29, 0xfffffff0}, ForgedWord{"item_past_end", 29, 6},
		ForgedWord{"string_without_nul", 34, 0x78787878}),
	[](const testing::TestParamInfo<ForgedWord>& param) { return std::string(param.param.what); });

TEST(MessageFlattened, ArbitraryBytesGiveAMessageOrBadData)
{
	std::vector<char> valid = flatten(richMessage());
	// A fixed seed makes every run try the same bytes, so a failing round can be repeated.
	std::mt19937 random(20240611);
	for (int round = 0; round < 3000; round++) {
		std::vector<char> bytes = valid;
		// Half the rounds mutate a valid form, the others are noise behind a valid header.
		if (round % 2 == 0) {
			// One to four bytes are overwritten. A write may hit the same place twice or put back
			// the byte that was there, so some rounds may stay valid.
			int flips = 1 + int(random() % 4);
			for (int i = 0; i < flips; i++)
				bytes[random() % bytes.size()] = char(random());
		} else {
			// Keeps the 16 bytes of header and gives a total length of 16 to 215.
			bytes.resize(16 + random() % 200);
			// About three bytes in four are 0, 1 or 2, so many lengths and counts stay small and
			// the parser gets further than it would with uniform noise.
			for (size_t i = 16; i < bytes.size(); i++)
				bytes[i] = char(random() % 4 == 0 ? random() : random() % 3);
		}
		BMessage message;
		status_t status = message.Unflatten(bytes.data(), ssize_t(bytes.size()));
		ASSERT_TRUE(status == B_OK || status == B_BAD_DATA) << status;
		if (status == B_OK) {
			// What was accepted holds together: it flattens back to the same bytes.
			EXPECT_EQ(flatten(message), bytes);
		} else {
			EXPECT_TRUE(message.IsEmpty());
		}
	}
}

TEST(MessageFlattened, NestingIsBounded)
{
	BMessage message('deep');
	for (int level = 0; level < 40; level++) {
		// A fresh outer each round, so a message is never added to itself; after the loop 40
		// messages enclose the innermost one.
		BMessage outer('deep');
		outer.AddMessage("inner", &message);
		message = outer;
	}
	std::vector<char> bytes = flatten(message);
	BMessage back;
	// Flattening these 40 levels succeeded, so the bound is in Unflatten. With the 10 levels
	// accepted below, the limit lies somewhere between the two.
	EXPECT_EQ(back.Unflatten(bytes.data(), ssize_t(bytes.size())), B_BAD_DATA);

	BMessage shallow('flat');
	for (int level = 0; level < 10; level++) {
		BMessage outer('flat');
		outer.AddMessage("inner", &shallow);
		shallow = outer;
	}
	bytes = flatten(shallow);
	// back is used again on purpose or not, it makes no difference: a failed Unflatten does not
	// stop a later one from succeeding.
	EXPECT_EQ(back.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
}

} // namespace
