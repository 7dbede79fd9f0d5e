// A piecewise output: an atomic replacement, or a spool copied to a stream at the end.
#include "support/OutputWriter.h"

#include "support/Failure.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace saverhost {

namespace {

// Unnamed, so that nothing is left behind however the program ends.
int
openSpool(const OutputFile& target)
{
	const char* folder = std::getenv("TMPDIR");
	if (folder == nullptr || folder[0] == '\0')
		folder = "/tmp";
	// O_TMPFILE takes a folder, not a file name, and the file is gone once its descriptor closes.
	// It is opened for reading too, because Commit reads the bytes back.
	const int descriptor = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
	if (descriptor < 0)
		throw Failure(target.Name() + ": cannot make a temporary file in " + folder
			+ " to gather the output in: " + systemError(errno));
	return descriptor;
}

void
writeSpool(int spool, const OutputFile& target, uint64_t offset, std::span<const char> bytes)
{
	size_t done = 0;
	while (done < bytes.size()) {
		const ssize_t written
			= ::pwrite(spool, bytes.data() + done, bytes.size() - done, off_t(offset + done));
		if (written < 0 && errno == EINTR)
			continue;
		// A write of zero bytes sets no errno, so it is reported as a full disk instead of being
		// tried forever.
		if (written <= 0)
			throw Failure(target.Name() + ": cannot gather the output in a temporary file: "
				+ systemError(written < 0 ? errno : ENOSPC));
		done += size_t(written);
	}
}

} // namespace

// Exactly one of fFile and fSpool is set here, and the other methods choose their path by fFile.
// target is held by reference and what as a bare pointer, so both must outlive the writer.
OutputWriter::OutputWriter(const OutputFile& target, const char* what) :
	fTarget(target),
	fWhat(what)
{
	if (target.IsStream())
		fSpool = openSpool(target);
	else
		fFile = std::make_unique<AtomicWriter>(target.Path());
}

OutputWriter::~OutputWriter()
{
	if (fSpool >= 0)
		::close(fSpool);
}

void
OutputWriter::Write(std::span<const char> bytes)
{
	WriteAt(fSize, bytes);
}

void
OutputWriter::WriteAt(uint64_t offset, std::span<const char> bytes)
{
	if (fFile) {
		if (offset == fSize)
			fFile->Write(bytes);
		else
			fFile->WriteAt(offset, bytes);
	} else {
		writeSpool(fSpool, fTarget, offset, bytes);
	}
	// The size is the furthest end written, not a sum: at size 100, four bytes at offset 4 leave
	// it 100, and four at offset 98 make it 102.
	if (offset + bytes.size() > fSize)
		fSize = offset + bytes.size();
}

void
OutputWriter::Commit()
{
	if (fFile) {
		fFile->Commit();
		return;
	}
	// In pieces, so that the copy takes no more memory than the run did.
	std::vector<char> piece(size_t(1) << 20);
	for (uint64_t done = 0; done < fSize;) {
		const ssize_t got = ::pread(fSpool, piece.data(), piece.size(), off_t(done));
		if (got < 0 && errno == EINTR)
			continue;
		// Reading nothing before fSize is reached means the spool is shorter than what was
		// written, reported as EIO.
		if (got <= 0)
			throw Failure(fTarget.Name()
				+ ": cannot read back the gathered output: " + systemError(got < 0 ? errno : EIO));
		fTarget.Write({piece.data(), size_t(got)}, fWhat);
		done += uint64_t(got);
	}
}

} // namespace saverhost
