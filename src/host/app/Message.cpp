// Messages: named fields of typed values, and their flattened form.
//
// The flattened form, every integer little-endian:
//
//   uint32 magic        'KMSG' (the bytes 4B 4D 53 47 read as a little-endian word: 0x47534D4B)
//   uint32 version      1
//   uint32 what
//   uint32 field count
//   per field, in the order the fields were added:
//     uint32 type code
//     uint32 name length  1 to 255 bytes, no terminating NUL, no NUL inside
//     bytes  name
//     uint32 item count   at least 1
//     per item: uint32 size, then that many bytes
//
// A string item holds its terminating NUL; a message item is itself a flattened message. Items of
// the fixed-size types (bool, integers, floats, points, rects) have exactly the size of the type.
#include <Message.h>

#include <Point.h>
#include <Rect.h>

#include <stdio.h>
#include <string.h>

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// The magic and the version open each flattened message, nested ones included, and unflatten
// refuses any other value for either.
const uint32 kFlatMagic = 0x47534D4B;
const uint32 kFlatVersion = 1;
// Four uint32 values: magic, version, what and field count.
const size_t kFlatHeaderSize = 16;
const size_t kMaxNameLength = 255;
// Messages within messages are unflattened by recursion; a bound keeps the stack safe.
const int kMaxNesting = 32;

// One name with all its values. Each item is the raw bytes of one value, held in a string that may
// contain NULs, so its size counts and not a terminator. A field in a message has at least one
// item, which lets callers use items.front() after a field is found.
struct Field {
	std::string name;
	type_code type;
	std::vector<std::string> items;
};

// The size every item of a fixed-size type has; 0 for the types whose items vary.
size_t
fixedSizeOf(type_code type)
{
	// AddData and unflatten both hold items against this size, so a value of a fixed-size type has
	// the right length whichever way it came in.
	switch (type) {
		case B_BOOL_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_CHAR_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_POINT_TYPE:
			return 8;
		case B_RECT_TYPE:
			return 16;
		default:
			return 0;
	}
}

void
putUint32(std::string& out, uint32 value)
{
	// Shifting instead of copying memory gives the same bytes on any host: 0x01020304 is written
	// as 04 03 02 01.
	char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff),
		char((value >> 24) & 0xff)};
	out.append(bytes, 4);
}

// Reads the flattened form front to back; every read checks what is left before it takes.
class Reader {
public:
	// The bytes are borrowed, not copied: data must outlive the reader and every pointer that
	// readBytes hands out.
	Reader(const uint8* data, size_t size) :
		fData(data),
		fLeft(size)
	{
	}

	bool readUint32(uint32* value)
	{
		if (fLeft < 4)
			return false;
		*value = uint32(fData[0]) | uint32(fData[1]) << 8 | uint32(fData[2]) << 16
			| uint32(fData[3]) << 24;
		fData += 4;
		fLeft -= 4;
		return true;
	}

	bool readBytes(size_t length, const uint8** bytes)
	{
		// The length is compared with what is left, never added to the pointer first, so a huge
		// length from the input cannot wrap around.
		if (length > fLeft)
			return false;
		*bytes = fData;
		fData += length;
		fLeft -= length;
		return true;
	}

	size_t left() const { return fLeft; }

private:
	const uint8* fData;
	size_t fLeft;
};

} // namespace

// The fields behind a BMessage, in the order they were added, with no name twice: AddData appends
// to a field it finds and unflatten refuses a repeated name. The what code stays in the BMessage
// and is passed in or out where the flattened form needs it.
class BMessage::Private {
public:
	// unique_ptr keeps every item where it is while other fields come and go, so the pointers
	// FindData hands out stay valid until that field changes.
	std::vector<std::unique_ptr<Field>> fields;

	// A linear search that returns the field itself, not a copy, so AddData can append to it even
	// though this method is const.
	Field* find(const char* name) const
	{
		for (const std::unique_ptr<Field>& field : fields) {
			if (field->name == name)
				return field.get();
		}
		return NULL;
	}

	status_t findItem(
		const char* name, type_code type, int32 index, const std::string** item) const;
	size_t flattenedSize(uint32 code) const;
	void flatten(uint32 code, std::string& out) const;
	static status_t unflatten(
		const uint8* data, size_t size, int depth, uint32* whatFound, Private* into);
};

// The order of the checks decides the error: an unknown name comes before a wrong type, and a
// wrong type before a bad index. B_ANY_TYPE accepts whatever type the field has. The item still
// belongs to the field, and *item is set on success alone.
status_t
BMessage::Private::findItem(
	const char* name, type_code type, int32 index, const std::string** item) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	Field* field = find(name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (type != B_ANY_TYPE && field->type != type)
		return B_BAD_TYPE;
	if (index < 0 || size_t(index) >= field->items.size())
		return B_BAD_INDEX;
	*item = &field->items[size_t(index)];
	return B_OK;
}

// Must add up exactly what flatten writes, as callers size their buffers by it. The code needs no
// look, since it takes four bytes whatever its value. A message with one int32 named "speed" takes
// 16 + (12 + 5) + (4 + 4) = 41 bytes.
size_t
BMessage::Private::flattenedSize(uint32) const
{
	size_t size = kFlatHeaderSize;
	for (const std::unique_ptr<Field>& field : fields) {
		// The 12 bytes are the type code, the name length and the item count.
		size += 12 + field->name.size();
		for (const std::string& item : field->items)
			size += 4 + item.size();
	}
	return size;
}

// Appends to out, and writes fields and items in stored order, so equal content added in the same
// order gives equal bytes.
void
BMessage::Private::flatten(uint32 code, std::string& out) const
{
	putUint32(out, kFlatMagic);
	putUint32(out, kFlatVersion);
	putUint32(out, code);
	putUint32(out, uint32(fields.size()));
	for (const std::unique_ptr<Field>& field : fields) {
		putUint32(out, field->type);
		putUint32(out, uint32(field->name.size()));
		out.append(field->name);
		putUint32(out, uint32(field->items.size()));
		for (const std::string& item : field->items) {
			putUint32(out, uint32(item.size()));
			out.append(item);
		}
	}
}

// Every count is held against the bytes that remain before anything is reserved for it, so a
// forged count can neither wrap an offset nor make a large allocation.
status_t
BMessage::Private::unflatten(
	const uint8* data, size_t size, int depth, uint32* whatFound, Private* into)
{
	// The outermost message has depth 0, so 32 levels may lie inside it and the 33rd is refused.
	if (depth > kMaxNesting)
		return B_BAD_DATA;
	Reader reader(data, size);
	uint32 magic, version, fieldCount;
	if (!reader.readUint32(&magic) || magic != kFlatMagic || !reader.readUint32(&version)
		|| version != kFlatVersion || !reader.readUint32(whatFound)
		|| !reader.readUint32(&fieldCount))
		return B_BAD_DATA;
	// The smallest field: type, a one-byte name with its length, the count and one empty item.
	if (fieldCount > reader.left() / 17)
		return B_BAD_DATA;

	// Names seen so far, pointing into data: one lookup each, so a file of many fields is read in
	// time proportional to its size.
	std::unordered_set<std::string_view> names;
	names.reserve(fieldCount);
	for (uint32 f = 0; f < fieldCount; f++) {
		uint32 type, nameLength;
		const uint8* name;
		// The length is checked before the name is taken, so a name of 0 or 256 bytes fails
		// without reading it.
		if (!reader.readUint32(&type) || !reader.readUint32(&nameLength) || nameLength == 0
			|| nameLength > kMaxNameLength || !reader.readBytes(nameLength, &name))
			return B_BAD_DATA;
		// Names are handed out and looked up as C strings; one with a NUL inside would be cut
		// short and could no longer be found.
		if (memchr(name, '\0', nameLength) != NULL)
			return B_BAD_DATA;
		std::unique_ptr<Field> field(new (std::nothrow) Field);
		if (!field)
			return B_NO_MEMORY;
		field->name.assign(reinterpret_cast<const char*>(name), nameLength);
		field->type = type;
		// B_ANY_TYPE is a wildcard in lookups and cannot be a stored type. A failed emplace means
		// the name was seen before, which is refused because find would reach the first field
		// alone.
		if (type == B_ANY_TYPE
			|| !names.emplace(reinterpret_cast<const char*>(name), nameLength).second)
			return B_BAD_DATA;

		uint32 itemCount;
		// Each item needs at least its four-byte size, so the count cannot exceed a quarter of the
		// bytes left.
		if (!reader.readUint32(&itemCount) || itemCount == 0 || itemCount > reader.left() / 4)
			return B_BAD_DATA;
		field->items.reserve(itemCount);
		size_t fixedSize = fixedSizeOf(type);
		for (uint32 i = 0; i < itemCount; i++) {
			uint32 itemSize;
			const uint8* item;
			if (!reader.readUint32(&itemSize) || !reader.readBytes(itemSize, &item))
				return B_BAD_DATA;
			if (fixedSize != 0 && itemSize != fixedSize)
				return B_BAD_DATA;
			// FindString returns a pointer straight into the item, so the terminating NUL has to
			// be part of the stored bytes.
			if (type == B_STRING_TYPE && (itemSize == 0 || item[itemSize - 1] != '\0'))
				return B_BAD_DATA;
			if (type == B_MESSAGE_TYPE) {
				// The nested message is parsed just to prove it valid and then thrown away. The
				// field keeps its flattened bytes, and FindMessage parses them again on request.
				Private nested;
				uint32 nestedWhat;
				status_t status = unflatten(item, itemSize, depth + 1, &nestedWhat, &nested);
				if (status != B_OK)
					return status;
			}
			field->items.emplace_back(reinterpret_cast<const char*>(item), itemSize);
		}
		// Fields reach into one by one, so after an error it may hold some of them. Unflatten
		// therefore passes a temporary.
		into->fields.push_back(std::move(field));
	}
	// Bytes after the last field are refused too, so an accepted message flattens back to exactly
	// its input.
	return reader.left() == 0 ? B_OK : B_BAD_DATA;
}

BMessage::BMessage() :
	what(0),
	fData(new Private)
{
}

BMessage::BMessage(uint32 command) :
	what(command),
	fData(new Private)
{
}

BMessage::BMessage(const BMessage& other) :
	what(other.what),
	fData(new Private)
{
	// A constructor that throws gets no destructor call.
	try {
		*this = other;
	} catch (...) {
		delete fData;
		throw;
	}
}

BMessage&
BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	// The copy is built in full before anything changes: if memory runs out here, this message
	// keeps its old fields and code. The swap cannot fail, and the old fields are freed with the
	// local vector.
	std::vector<std::unique_ptr<Field>> copy;
	copy.reserve(other.fData->fields.size());
	for (const std::unique_ptr<Field>& field : other.fData->fields)
		copy.push_back(std::make_unique<Field>(*field));
	fData->fields.swap(copy);
	what = other.what;
	return *this;
}

BMessage::~BMessage()
{
	delete fData;
}

// Adds one value, making the field when the name is new and appending to it otherwise. The data is
// copied. On any failure the message stays as it was.
status_t
BMessage::AddData(
	const char* name, type_code type, const void* data, ssize_t numBytes, bool isFixedSize, int32)
{
	if (name == NULL || name[0] == '\0' || strlen(name) > kMaxNameLength || numBytes < 0
		|| (data == NULL && numBytes > 0) || type == B_ANY_TYPE)
		return B_BAD_VALUE;
	// The flattened form stores an item's size as a uint32, so a larger value could not be
	// written.
	if (uint64(numBytes) > UINT32_MAX)
		return B_BAD_VALUE;
	size_t fixedSize = fixedSizeOf(type);
	if (fixedSize != 0 && size_t(numBytes) != fixedSize)
		return B_BAD_VALUE;

	Field* field = fData->find(name);
	if (field != NULL) {
		if (field->type != type)
			return B_BAD_TYPE;
		// Later values are compared with the first one alone. Callers whose values vary in length,
		// such as AddString and AddMessage, pass false.
		if (isFixedSize && !field->items.empty() && field->items.front().size() != size_t(numBytes))
			return B_BAD_VALUE;
	}
	try {
		if (field == NULL) {
			std::unique_ptr<Field> created = std::make_unique<Field>();
			created->name = name;
			created->type = type;
			// The field joins the list while still empty; the handler below takes it out again if
			// storing its first value fails.
			fData->fields.push_back(std::move(created));
			field = fData->fields.back().get();
		}
		field->items.emplace_back(static_cast<const char*>(data), size_t(numBytes));
	} catch (const std::bad_alloc&) {
		// A field made for this value alone goes again.
		if (field != NULL && field->items.empty())
			fData->fields.pop_back();
		return B_NO_MEMORY;
	}
	return B_OK;
}

status_t
BMessage::AddBool(const char* name, bool value)
{
	// Stored as one byte of 0 or 1, whatever size bool has on the host.
	uint8 byte = value ? 1 : 0;
	return AddData(name, B_BOOL_TYPE, &byte, 1);
}

status_t
BMessage::AddInt8(const char* name, int8 value)
{
	return AddData(name, B_INT8_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddInt16(const char* name, int16 value)
{
	return AddData(name, B_INT16_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return AddData(name, B_INT32_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return AddData(name, B_INT64_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddFloat(const char* name, float value)
{
	return AddData(name, B_FLOAT_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddDouble(const char* name, double value)
{
	return AddData(name, B_DOUBLE_TYPE, &value, sizeof(value));
}

status_t
BMessage::AddString(const char* name, const char* value)
{
	if (value == NULL)
		return B_BAD_VALUE;
	// The terminating NUL is stored with the text, so "abc" becomes an item of 4 bytes and an
	// empty string one of 1.
	return AddData(name, B_STRING_TYPE, value, ssize_t(strlen(value) + 1), false);
}

status_t
BMessage::AddPoint(const char* name, BPoint value)
{
	// Copied into a plain array so that the item is exactly the 8 bytes of two floats, independent
	// of how BPoint is laid out.
	float coordinates[2] = {value.x, value.y};
	return AddData(name, B_POINT_TYPE, coordinates, sizeof(coordinates));
}

status_t
BMessage::AddRect(const char* name, BRect value)
{
	float edges[4] = {value.left, value.top, value.right, value.bottom};
	return AddData(name, B_RECT_TYPE, edges, sizeof(edges));
}

status_t
BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (message == NULL)
		return B_BAD_VALUE;
	// Flattening takes a snapshot, so later changes to the added message do not show here. It also
	// makes adding a message to itself work, since the bytes are complete before the field is
	// made.
	std::string flat;
	try {
		message->fData->flatten(message->what, flat);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	return AddData(name, B_MESSAGE_TYPE, flat.data(), ssize_t(flat.size()), false);
}

status_t
BMessage::FindData(
	const char* name, type_code type, int32 index, const void** data, ssize_t* numBytes) const
{
	if (data == NULL)
		return B_BAD_VALUE;
	// The caller gets a pointer into the item, not a copy, and must not free it or use it after
	// the field is removed or the message is emptied, assigned or destroyed.
	const std::string* item;
	status_t status = fData->findItem(name, type, index, &item);
	if (status != B_OK)
		return status;
	*data = item->data();
	if (numBytes != NULL)
		*numBytes = ssize_t(item->size());
	return B_OK;
}

status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

namespace {

// One value of a fixed-size type, copied out only once it is known to be there.
template <typename Value>
status_t
findValue(const BMessage& message, const char* name, type_code type, int32 index, Value* value)
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = message.FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	// Keeps the copy below within the item and fills the value completely, even if a type code and
	// a Value of different sizes are paired.
	if (size_t(size) != sizeof(Value))
		return B_BAD_DATA;
	// Copied bytewise because an item's bytes need not be aligned for Value.
	memcpy(value, data, sizeof(Value));
	return B_OK;
}

} // namespace

status_t
BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}

status_t
BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	// Read as a byte and then compared with 0: an unflattened message may hold a value such as 2,
	// which is not a valid bool but counts as true here.
	uint8 byte;
	if (value == NULL)
		return B_BAD_VALUE;
	status_t status = findValue(*this, name, B_BOOL_TYPE, index, &byte);
	if (status == B_OK)
		*value = byte != 0;
	return status;
}

// Defines both overloads of a Find method; the one without an index reads item 0. Type must have
// the size that fixedSizeOf gives for TypeCode, or every lookup ends in B_BAD_DATA.
#define KIV_FIND_VALUE(Method, Type, TypeCode)                                                     \
	status_t BMessage::Method(const char* name, Type* value) const                                 \
	{                                                                                              \
		return findValue(*this, name, TypeCode, 0, value);                                         \
	}                                                                                              \
	status_t BMessage::Method(const char* name, int32 index, Type* value) const                    \
	{                                                                                              \
		return findValue(*this, name, TypeCode, index, value);                                     \
	}

KIV_FIND_VALUE(FindInt8, int8, B_INT8_TYPE)
KIV_FIND_VALUE(FindInt16, int16, B_INT16_TYPE)
KIV_FIND_VALUE(FindInt32, int32, B_INT32_TYPE)
KIV_FIND_VALUE(FindInt64, int64, B_INT64_TYPE)
KIV_FIND_VALUE(FindFloat, float, B_FLOAT_TYPE)
KIV_FIND_VALUE(FindDouble, double, B_DOUBLE_TYPE)

#undef KIV_FIND_VALUE

status_t
BMessage::FindString(const char* name, const char** value) const
{
	return FindString(name, 0, value);
}

status_t
BMessage::FindString(const char* name, int32 index, const char** value) const
{
	if (value == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	*value = static_cast<const char*>(data);
	return B_OK;
}

status_t
BMessage::FindPoint(const char* name, BPoint* value) const
{
	return FindPoint(name, 0, value);
}

status_t
BMessage::FindPoint(const char* name, int32 index, BPoint* value) const
{
	float coordinates[2];
	if (value == NULL)
		return B_BAD_VALUE;
	// Value is deduced as float[2] here, so the size check asks for all 8 bytes at once.
	status_t status = findValue(*this, name, B_POINT_TYPE, index, &coordinates);
	if (status == B_OK)
		value->Set(coordinates[0], coordinates[1]);
	return status;
}

status_t
BMessage::FindRect(const char* name, BRect* value) const
{
	return FindRect(name, 0, value);
}

status_t
BMessage::FindRect(const char* name, int32 index, BRect* value) const
{
	float edges[4];
	if (value == NULL)
		return B_BAD_VALUE;
	status_t status = findValue(*this, name, B_RECT_TYPE, index, &edges);
	// The order left, top, right, bottom has to match the one AddRect stores.
	if (status == B_OK)
		value->Set(edges[0], edges[1], edges[2], edges[3]);
	return status;
}

status_t
BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}

status_t
BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t status = FindData(name, B_MESSAGE_TYPE, index, &data, &size);
	if (status != B_OK)
		return status;
	// Parsed into a message of its own first, so the caller's message is untouched on failure and
	// may even be the one being searched.
	BMessage found;
	status = found.Unflatten(static_cast<const char*>(data), size);
	if (status != B_OK)
		return status;
	*message = found;
	return B_OK;
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	if (name == NULL)
		return B_BAD_VALUE;
	Field* field = fData->find(name);
	if (field == NULL)
		return B_NAME_NOT_FOUND;
	if (typeFound != NULL)
		*typeFound = field->type;
	if (countFound != NULL)
		*countFound = int32(field->items.size());
	return B_OK;
}

// Walks the fields of one type by position: index counts matching fields only. With fields of type
// int32, string, int32, asking for B_INT32_TYPE at index 1 gives the third. The name returned
// points into the field and goes with it.
status_t
BMessage::GetInfo(type_code typeRequested, int32 index, const char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	int32 matching = 0;
	for (const std::unique_ptr<Field>& field : fData->fields) {
		if (typeRequested != B_ANY_TYPE && field->type != typeRequested)
			continue;
		// The counter moves on for every match, so after the loop it tells how many there were.
		if (matching++ != index)
			continue;
		if (nameFound != NULL)
			*nameFound = field->name.c_str();
		if (typeFound != NULL)
			*typeFound = field->type;
		if (countFound != NULL)
			*countFound = int32(field->items.size());
		return B_OK;
	}
	// No match at all is B_BAD_TYPE, also for an empty message; running past the last match is
	// B_BAD_INDEX. Callers that loop until the result is not B_OK stop on either.
	return matching == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

int32
BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const std::unique_ptr<Field>& field : fData->fields) {
		if (type == B_ANY_TYPE || field->type == type)
			count++;
	}
	return count;
}

bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	const std::string* item;
	return fData->findItem(name, type, index, &item) == B_OK;
}

bool
BMessage::IsEmpty() const
{
	return fData->fields.empty();
}

status_t
BMessage::RemoveName(const char* name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	std::vector<std::unique_ptr<Field>>& fields = fData->fields;
	for (auto field = fields.begin(); field != fields.end(); ++field) {
		if ((*field)->name == name) {
			// Erasing ends the search, as names are unique and the iterator is no longer valid.
			// Pointers into the other fields remain good.
			fields.erase(field);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}

status_t
BMessage::MakeEmpty()
{
	fData->fields.clear();
	return B_OK;
}

ssize_t
BMessage::FlattenedSize() const
{
	return ssize_t(fData->flattenedSize(what));
}

status_t
BMessage::Flatten(char* buffer, ssize_t size) const
{
	if (buffer == NULL || size < 0)
		return B_BAD_VALUE;
	// Built in a string first, so a buffer that is too small is refused before a byte is written
	// to it. A larger one is accepted, and the bytes past the flattened form are left alone.
	std::string flat;
	try {
		fData->flatten(what, flat);
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (size_t(size) < flat.size())
		return B_BAD_VALUE;
	memcpy(buffer, flat.data(), flat.size());
	return B_OK;
}

// Replaces the whole message. Any failure leaves it empty with a what of 0, so neither the old
// content nor half of the new can be taken for a result.
status_t
BMessage::Unflatten(const char* buffer, ssize_t size)
{
	if (buffer == NULL || size < 0) {
		what = 0;
		MakeEmpty();
		return B_BAD_VALUE;
	}
	// Parsing goes into a temporary, so buffer may even point into this message: the old fields
	// are released only after the swap, when the input is no longer needed.
	Private parsed;
	uint32 parsedWhat = 0;
	status_t status;
	try {
		status = Private::unflatten(
			reinterpret_cast<const uint8*>(buffer), size_t(size), 0, &parsedWhat, &parsed);
	} catch (const std::bad_alloc&) {
		status = B_NO_MEMORY;
	}
	if (status != B_OK) {
		what = 0;
		MakeEmpty();
		return status;
	}
	fData->fields.swap(parsed.fields);
	what = parsedWhat;
	return B_OK;
}

void
BMessage::PrintToStream() const
{
	// Shows what as four characters, highest byte first, with a dot for each unprintable one:
	// 0x41420043 prints as AB.C.
	char code[5];
	for (int i = 0; i < 4; i++) {
		char c = char((what >> (24 - 8 * i)) & 0xff);
		code[i] = c >= 0x20 && c < 0x7f ? c : '.';
	}
	code[4] = '\0';
	printf("BMessage('%s') {\n", code);
	for (const std::unique_ptr<Field>& field : fData->fields) {
		// Only the first value of a string or int32 field is printed; other types show just their
		// name, type and count.
		printf("\t%s, type 0x%08x, %zu value(s)", field->name.c_str(), unsigned(field->type),
			field->items.size());
		if (field->type == B_STRING_TYPE)
			printf(": \"%s\"", field->items.front().c_str());
		else if (field->type == B_INT32_TYPE) {
			int32 value;
			memcpy(&value, field->items.front().data(), sizeof(value));
			printf(": %d", int(value));
		}
		printf("\n");
	}
	printf("}\n");
}
