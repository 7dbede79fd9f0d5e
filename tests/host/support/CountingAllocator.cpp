// The replaced global allocation functions. They sit on malloc and free, like the library's own,
// so that sanitizers still see every block.
#include "CountingAllocator.h"

#include <stdlib.h>

#include <atomic>
#include <new>

namespace {

std::atomic<uint64_t> gCount(0);
// The count at which the one failure happens; 0 for none.
std::atomic<uint64_t> gFailAt(0);
std::atomic<bool> gFailed(false);

// NULL when this allocation is the one to fail.
void*
allocate(size_t size)
{
	uint64_t number = gCount.fetch_add(1, std::memory_order_relaxed) + 1;
	uint64_t failAt = gFailAt.load(std::memory_order_relaxed);
	if (failAt != 0 && number == failAt && gFailAt.compare_exchange_strong(failAt, 0)) {
		gFailed.store(true);
		return NULL;
	}
	return malloc(size == 0 ? 1 : size);
}

void*
allocateOrThrow(size_t size)
{
	void* block = allocate(size);
	if (block == NULL)
		throw std::bad_alloc();
	return block;
}

} // namespace

namespace testsupport {

uint64_t
allocationCount()
{
	return gCount.load();
}

void
failAllocation(uint64_t nth)
{
	gFailed.store(false);
	gFailAt.store(nth == 0 ? 0 : gCount.load() + nth);
}

bool
allocationFailed()
{
	return gFailed.load();
}

} // namespace testsupport

void*
operator new(size_t size)
{
	return allocateOrThrow(size);
}

void*
operator new[](size_t size)
{
	return allocateOrThrow(size);
}

void*
operator new(size_t size, const std::nothrow_t&) noexcept
{
	return allocate(size);
}

void*
operator new[](size_t size, const std::nothrow_t&) noexcept
{
	return allocate(size);
}

void
operator delete(void* block) noexcept
{
	free(block);
}

void
operator delete[](void* block) noexcept
{
	free(block);
}

void
operator delete(void* block, size_t) noexcept
{
	free(block);
}

void
operator delete[](void* block, size_t) noexcept
{
	free(block);
}

void
operator delete(void* block, const std::nothrow_t&) noexcept
{
	free(block);
}

void
operator delete[](void* block, const std::nothrow_t&) noexcept
{
	free(block);
}
