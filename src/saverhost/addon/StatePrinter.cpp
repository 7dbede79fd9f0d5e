// The type names and the value text of each kind of field a state message can hold.
#include "addon/StatePrinter.h"

#include <Point.h>
#include <Rect.h>

#include <cinttypes>
#include <cstdio>

namespace saverhost {

namespace {

struct TypeName {
	type_code type;
	const char* name;
};

constexpr TypeName kTypeNames[] = {
	{B_BOOL_TYPE, "bool"},
	{B_INT8_TYPE, "int8"},
	{B_INT16_TYPE, "int16"},
	{B_INT32_TYPE, "int32"},
	{B_INT64_TYPE, "int64"},
	{B_FLOAT_TYPE, "float"},
	{B_DOUBLE_TYPE, "double"},
	{B_STRING_TYPE, "string"},
	{B_POINT_TYPE, "point"},
	{B_RECT_TYPE, "rect"},
	{B_MESSAGE_TYPE, "message"},
};

} // namespace

// Also names types in the messages of StateSettings.cpp. A type outside the table gives its code
// in hex, so the result is never empty.
std::string
stateTypeName(type_code type)
{
	for (const TypeName& known : kTypeNames)
		if (known.type == type)
			return known.name;
	// "type 0x" takes 7 characters, the digits 8 and the terminator 1: exactly 16.
	char code[16];
	std::snprintf(code, sizeof code, "type 0x%08" PRIx32, type);
	return code;
}

namespace {

// Relies on describeState passing a name, type and index that GetInfo has just reported, so the
// status of each Find call is not looked at.
std::string
valueText(const BMessage& state, const char* name, type_code type, int32 index)
{
	// The longest text is a rect: four floats of up to 12 characters, such as -3.40282e+38, with
	// brackets and separators make 56.
	char text[128];
	switch (type) {
		case B_BOOL_TYPE: {
			bool value = false;
			state.FindBool(name, index, &value);
			return value ? "true" : "false";
		}
		case B_INT8_TYPE: {
			int8 value = 0;
			state.FindInt8(name, index, &value);
			// to_string takes the int8 as an int, so 65 prints as "65" and not as the letter A.
			return std::to_string(value);
		}
		case B_INT16_TYPE: {
			int16 value = 0;
			state.FindInt16(name, index, &value);
			return std::to_string(value);
		}
		case B_INT32_TYPE: {
			int32 value = 0;
			state.FindInt32(name, index, &value);
			return std::to_string(value);
		}
		case B_INT64_TYPE: {
			int64 value = 0;
			state.FindInt64(name, index, &value);
			return std::to_string(value);
		}
		case B_FLOAT_TYPE: {
			float value = 0;
			state.FindFloat(name, index, &value);
			// %g keeps six significant digits: 0.1f prints as 0.1, and 1234567 as 1.23457e+06.
			std::snprintf(text, sizeof text, "%g", double(value));
			return text;
		}
		case B_DOUBLE_TYPE: {
			double value = 0;
			state.FindDouble(name, index, &value);
			std::snprintf(text, sizeof text, "%g", value);
			return text;
		}
		case B_STRING_TYPE: {
			const char* value = "";
			state.FindString(name, index, &value);
			// The quotes keep an empty string visible.
			return "\"" + std::string(value) + "\"";
		}
		case B_POINT_TYPE: {
			BPoint value;
			state.FindPoint(name, index, &value);
			std::snprintf(text, sizeof text, "(%g, %g)", double(value.x), double(value.y));
			return text;
		}
		case B_RECT_TYPE: {
			BRect value;
			state.FindRect(name, index, &value);
			std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", double(value.left),
				double(value.top), double(value.right), double(value.bottom));
			return text;
		}
		// Types without a case show only their size. A nested message lands here too, although it
		// has a name in the table: "extra = 40 bytes (message)".
		default: {
			const void* data = nullptr;
			ssize_t size = 0;
			state.FindData(name, type, index, &data, &size);
			return std::to_string(size) + " bytes";
		}
	}
}

} // namespace

std::vector<std::string>
describeState(const BMessage& state)
{
	std::vector<std::string> lines;
	const char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	// Walks the fields by index until GetInfo fails past the last one; an empty message gives no
	// lines.
	for (int32 field = 0; state.GetInfo(B_ANY_TYPE, field, &name, &type, &count) == B_OK; field++) {
		std::string line = std::string(name) + " = ";
		for (int32 index = 0; index < count; index++)
			line += (index > 0 ? ", " : "") + valueText(state, name, type, index);
		lines.push_back(line + " (" + stateTypeName(type) + ")");
	}
	return lines;
}

} // namespace saverhost
