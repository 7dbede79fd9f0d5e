// An output written piece by piece: a recording too long to hold in memory.
#ifndef SAVERHOST_OUTPUT_WRITER_H
#define SAVERHOST_OUTPUT_WRITER_H

#include "support/AtomicFile.h"
#include "support/OutputFile.h"

#include <cstdint>
#include <memory>
#include <span>

namespace saverhost {

// Takes the bytes of target as they come, with sizes written over later: a regular file through
// an AtomicWriter, so that a failed or stopped run leaves the old file; a stream (which cannot
// seek) through an unnamed temporary file in $TMPDIR (else /tmp), copied to it by Commit. Nothing
// of it is left without Commit. Every call throws Failure naming the target.
class OutputWriter {
public:
	OutputWriter(const OutputFile& target, const char* what);
	~OutputWriter();
	OutputWriter(const OutputWriter&) = delete;
	OutputWriter& operator=(const OutputWriter&) = delete;

	void Write(std::span<const char> bytes);
	void WriteAt(uint64_t offset, std::span<const char> bytes);
	uint64_t Size() const { return fSize; }
	void Commit();

private:
	const OutputFile& fTarget;
	const char* fWhat;
	std::unique_ptr<AtomicWriter> fFile;
	int fSpool = -1;
	uint64_t fSize = 0;
};

} // namespace saverhost

#endif
