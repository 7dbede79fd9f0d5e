// Byte streams: positioned reads and writes carry the stream's own position.
#include <DataIO.h>

#include <stdio.h>

// Gives streams their default behaviour: plain Read() and Write() fail, and the positioned class
// builds them from ReadAt() and WriteAt() at Position(). The position then moves by the bytes
// actually transferred, so a short transfer resumes where it stopped and a failed one leaves it in
// place.
BDataIO::BDataIO()
{
}

BDataIO::~BDataIO()
{
}

ssize_t
BDataIO::Read(void*, size_t)
{
	return B_ERROR;
}

ssize_t
BDataIO::Write(const void*, size_t)
{
	return B_ERROR;
}

BPositionIO::BPositionIO()
{
}

BPositionIO::~BPositionIO()
{
}

ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return ssize_t(position);
	ssize_t got = ReadAt(position, buffer, size);
	if (got > 0)
		Seek(got, SEEK_CUR);
	return got;
}

ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return ssize_t(position);
	ssize_t put = WriteAt(position, buffer, size);
	if (put > 0)
		Seek(put, SEEK_CUR);
	return put;
}

status_t
BPositionIO::SetSize(off_t)
{
	return B_ERROR;
}

// The end's position, found by seeking there and back.
status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == NULL)
		return B_BAD_VALUE;
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t here = Position();
	if (here < 0)
		return status_t(here);
	off_t end = self->Seek(0, SEEK_END);
	// Restored before the end is checked, so a failed seek to the end still goes through the
	// restoring step.
	self->Seek(here, SEEK_SET);
	if (end < 0)
		return status_t(end);
	*size = end;
	return B_OK;
}
