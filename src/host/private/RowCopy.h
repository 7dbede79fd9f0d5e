// Copies of many pixel rows, split into bands over a few threads of the kits' own when the rows
// are large enough that one thread's copy would be bound by what one core moves. The threads
// start with the first large copy and end with the process. The result is the plain copy's.
#ifndef KIV_HOST_ROW_COPY_H
#define KIV_HOST_ROW_COPY_H

#include <SupportDefs.h>

#include <stddef.h>

namespace host {

// rows rows of rowBytes bytes each, from rows fromStride apart to rows toStride apart; the two
// areas must not overlap.
void copyRows(
	uint8* to, size_t toStride, const uint8* from, size_t fromStride, size_t rowBytes, int32 rows);

// From this many bytes on the copy is shared out; below, one memcpy is quicker than waking
// threads.
constexpr size_t kBandedCopyFrom = size_t(2) << 20;

} // namespace host

#endif // KIV_HOST_ROW_COPY_H
