// Fault injection for tests: making a chosen allocation of bitmap pixel memory fail.
#ifndef KIV_HOST_ALLOCATION_FAULTS_H
#define KIV_HOST_ALLOCATION_FAULTS_H

#include <SupportDefs.h>

namespace host {

// The nth bitmap pixel allocation from now on fails (1: the next one), once; 0 turns it off.
void failBitmapAllocation(int32 nth);
// Bitmap pixel allocations made so far in the process, failed ones included.
int64 bitmapAllocationCount();

} // namespace host

#endif // KIV_HOST_ALLOCATION_FAULTS_H
