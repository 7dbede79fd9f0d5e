// A test executable linked with kiv_test_support gets a global operator new (all four forms,
// and so the kits' allocations too) that counts, and can be told to fail one allocation.
#ifndef KIV_TESTS_COUNTING_ALLOCATOR_H
#define KIV_TESTS_COUNTING_ALLOCATOR_H

#include <stdint.h>

namespace testsupport {

// Allocations through operator new and new[] so far, in any thread, failed ones included.
uint64_t allocationCount();
// The nth allocation from now on (1: the next) fails: the throwing forms throw std::bad_alloc,
// the nothrow forms return NULL. Once only; 0 cancels.
void failAllocation(uint64_t nth);
// Whether the failure asked for has happened yet.
bool allocationFailed();

// Fails the nth allocation for as long as it lives, and cancels on the way out.
class ScopedAllocationFailure {
public:
	explicit ScopedAllocationFailure(uint64_t nth) { failAllocation(nth); }
	~ScopedAllocationFailure() { failAllocation(0); }

	ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
	ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

} // namespace testsupport

#endif // KIV_TESTS_COUNTING_ALLOCATOR_H
