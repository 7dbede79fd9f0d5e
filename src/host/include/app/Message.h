// A message: a command code and named fields, each holding one or more values of one type.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

class BPoint;
class BRect;

class BMessage {
public:
	uint32 what;

	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	BMessage& operator=(const BMessage& other);
	virtual ~BMessage();

	// Appends a value to the field, creating it; B_BAD_TYPE if the field holds another type.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddString(const char* name, const char* value);
	status_t AddPoint(const char* name, BPoint value);
	status_t AddRect(const char* name, BRect value);
	status_t AddMessage(const char* name, const BMessage* message);

	// Each Find succeeds only for a field of the requested type (B_ANY_TYPE matches any) that has
	// a value at the index: B_NAME_NOT_FOUND, B_BAD_TYPE or B_BAD_INDEX otherwise, and then leaves
	// the output alone.
	status_t FindData(
		const char* name, type_code type, int32 index, const void** data, ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindString(const char* name, const char** value) const;
	status_t FindString(const char* name, int32 index, const char** value) const;
	status_t FindPoint(const char* name, BPoint* value) const;
	status_t FindPoint(const char* name, int32 index, BPoint* value) const;
	status_t FindRect(const char* name, BRect* value) const;
	status_t FindRect(const char* name, int32 index, BRect* value) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;

	// Type and number of values of a named field.
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = NULL) const;
	// The field at position index among those of the type (B_ANY_TYPE: all), in the order added.
	status_t GetInfo(type_code typeRequested, int32 index, const char** nameFound,
		type_code* typeFound, int32* countFound = NULL) const;
	int32 CountNames(type_code type) const;
	bool HasData(const char* name, type_code type, int32 index = 0) const;
	bool IsEmpty() const;

	status_t RemoveName(const char* name);
	status_t MakeEmpty();

	// The message as a self-contained run of bytes, and back. Unflatten checks every length
	// against size and leaves the message empty on B_BAD_DATA.
	ssize_t FlattenedSize() const;
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Unflatten(const char* buffer, ssize_t size);

	void PrintToStream() const;

	class Private;

private:
	Private* fData;
};

#endif // _MESSAGE_H
