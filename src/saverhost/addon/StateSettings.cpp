// NAME=VALUE typed as the state already holds it or as its text reads, and the unread ones found.
#include "addon/StateSettings.h"

#include "support/Failure.h"
#include "addon/StatePrinter.h"
#include "support/Suggestion.h"
#include "support/TextNumbers.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace saverhost {

namespace {

// Only these exact spellings count: "True", "yes" and "1" are no truth values.
std::optional<bool>
truthIn(std::string_view text)
{
	if (text == "true")
		return true;
	if (text == "false")
		return false;
	return std::nullopt;
}

// Digits with an optional minus: a whole number, whether or not an int32 holds it.
bool
looksWhole(std::string_view text)
{
	// At most one minus is dropped, so "-12" is whole, while "-" leaves nothing and "--5" keeps a
	// dash; neither of those is whole. "+5" is not whole either.
	if (!text.empty() && text[0] == '-')
		text.remove_prefix(1);
	return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Never returns, which is why callers use the optional they tested straight after calling it.
[[noreturn]] void
refuse(const Setting& setting, const std::string& why)
{
	throw BadUsage("--set " + setting.name + "=" + setting.value + ": " + why);
}

// The type only serves the message: level=abc over an int32 entry says that level is stored as
// int32, which 'abc' is not.
template <class Number>
Number
numberOrRefuse(const Setting& setting, type_code type)
{
	const std::optional<Number> value = numberIn<Number>(setting.value);
	if (!value)
		refuse(setting,
			setting.name + " is stored as " + stateTypeName(type) + ", which '" + setting.value
				+ "' is not");
	return *value;
}

// Adds a value and does not replace one, so applySettings must remove the name first, or the entry
// would end up holding both values.
void
addTyped(BMessage& state, const Setting& setting, type_code type)
{
	const char* name = setting.name.c_str();
	status_t status = B_OK;
	switch (type) {
		case B_BOOL_TYPE: {
			const std::optional<bool> value = truthIn(setting.value);
			if (!value)
				refuse(setting, setting.name + " is stored as bool: give true or false");
			status = state.AddBool(name, *value);
			break;
		}
		case B_INT8_TYPE:
			status = state.AddInt8(name, numberOrRefuse<int8>(setting, type));
			break;
		case B_INT16_TYPE:
			status = state.AddInt16(name, numberOrRefuse<int16>(setting, type));
			break;
		case B_INT32_TYPE:
			status = state.AddInt32(name, numberOrRefuse<int32>(setting, type));
			break;
		case B_INT64_TYPE:
			status = state.AddInt64(name, numberOrRefuse<int64>(setting, type));
			break;
		case B_FLOAT_TYPE:
			status = state.AddFloat(name, numberOrRefuse<float>(setting, type));
			break;
		case B_DOUBLE_TYPE:
			status = state.AddDouble(name, numberOrRefuse<double>(setting, type));
			break;
		case B_STRING_TYPE:
			status = state.AddString(name, setting.value.c_str());
			break;
		// Points, rects, nested messages and other types have no text form here.
		default:
			refuse(setting,
				setting.name + " is stored as " + stateTypeName(type)
					+ ", which --set cannot give");
	}
	if (status != B_OK)
		throw std::bad_alloc();
}

// The type a value has on its own: int32, bool or string.
type_code
typeOfValue(const Setting& setting)
{
	// Tested first so that 3000000000, too large for an int32, is refused and does not slip
	// through as a string.
	if (looksWhole(setting.value)) {
		if (!numberIn<int32>(setting.value))
			refuse(setting,
				"a whole number from " + std::to_string(INT32_MIN) + " to "
					+ std::to_string(INT32_MAX) + " is expected, as an int32 holds");
		return B_INT32_TYPE;
	}
	if (truthIn(setting.value))
		return B_BOOL_TYPE;
	// Everything else is text, even "2.5": a float comes only from an entry already stored as one.
	return B_STRING_TYPE;
}

} // namespace

// Settings apply in order, each seeing the ones before it: level=5 then level=7 leaves 7, but
// level=5 then level=high is refused, as level is an int32 by then. A refusal throws with the
// earlier settings already in state.
void
applySettings(BMessage& state, const std::vector<Setting>& settings)
{
	for (const Setting& setting : settings) {
		type_code stored = 0;
		// The type must be read before RemoveName, which drops it along with all the entry's
		// values; an entry of several values ends up with one.
		const bool held = state.GetInfo(setting.name.c_str(), &stored) == B_OK;
		const type_code type = held ? stored : typeOfValue(setting);
		state.RemoveName(setting.name.c_str());
		addTyped(state, setting, type);
	}
}

// Compares each setting with kept, the state the saver writes back. A name absent there was not
// understood; a name kept under another type than in handed was not read. Settings that pass both
// tests give no line.
std::vector<std::string>
unreadSettings(const std::vector<Setting>& settings, const BMessage& handed, const BMessage& kept)
{
	std::vector<std::string> keptNames;
	const char* name = nullptr;
	type_code type = 0;
	for (int32 field = 0; kept.GetInfo(B_ANY_TYPE, field, &name, &type) == B_OK; field++)
		keptNames.push_back(name);
	std::vector<std::string> lines;
	for (const Setting& setting : settings) {
		const std::string given = "--set " + setting.name + "=" + setting.value + ": ";
		type_code keptType = 0;
		if (kept.GetInfo(setting.name.c_str(), &keptType) != B_OK) {
			std::string list;
			for (const std::string& keptName : keptNames)
				list += (list.empty() ? "" : ", ") + keptName;
			// Without a near enough name the question is left out, as the list is when the add-on
			// keeps nothing.
			const std::optional<std::string> meant = closestName(setting.name, keptNames);
			lines.push_back(given + "the add-on keeps no entry " + setting.name
				+ (list.empty() ? "" : " (it keeps: " + list + ")")
				+ (meant ? "; did you mean " + *meant + "?" : ""));
			continue;
		}
		type_code handedType = 0;
		if (handed.GetInfo(setting.name.c_str(), &handedType) == B_OK && handedType != keptType)
			lines.push_back(given + "the add-on keeps " + setting.name + " as "
				+ stateTypeName(keptType) + ", so the " + stateTypeName(handedType)
				+ " given goes unread");
	}
	return lines;
}

// An int32 level that the add-on keeps as float gives a line. An entry the add-on does not keep at
// all gives none here; CreateSaver warns separately when no entry is shared.
std::vector<std::string>
mistypedStoredEntries(const BMessage& stored, const BMessage& kept)
{
	std::vector<std::string> lines;
	const char* name = nullptr;
	type_code storedType = 0;
	for (int32 field = 0; stored.GetInfo(B_ANY_TYPE, field, &name, &storedType) == B_OK; field++) {
		type_code keptType = 0;
		if (kept.GetInfo(name, &keptType) == B_OK && keptType != storedType)
			lines.push_back(std::string("the stored entry ") + name + " is "
				+ stateTypeName(storedType) + ", but the add-on keeps it as "
				+ stateTypeName(keptType) + ", so it goes unread");
	}
	return lines;
}

} // namespace saverhost
