// The test-support allocator: counting, and failing exactly the allocation asked for.
#include "CountingAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

// The compiler may drop an allocation whose block nobody looks at; these are looked at.
template <typename Pointer>
Pointer
kept(Pointer pointer)
{
	// The empty assembly takes the pointer as an input and claims to touch memory, so the compiler
	// must assume that the block is used and cannot remove the allocation.
	asm volatile("" : : "g"(pointer) : "memory");
	return pointer;
}

// Plain and array new, each with and without nothrow, must add exactly one apiece.
TEST(CountingAllocator, CountsEveryForm)
{
	uint64_t before = testsupport::allocationCount();
	std::unique_ptr<int> one(kept(new int(1)));
	std::unique_ptr<int[]> many(kept(new int[4]));
	std::unique_ptr<int> quiet(kept(new (std::nothrow) int(2)));
	std::unique_ptr<int[]> quietMany(kept(new (std::nothrow) int[3]));
	EXPECT_EQ(testsupport::allocationCount() - before, 4u);
}

TEST(CountingAllocator, FailsTheNthAllocationOnceInEveryForm)
{
	{
		// The second allocation from here fails, and only that one: the first and third go
		// through, so the failure does not repeat.
		testsupport::ScopedAllocationFailure failure(2);
		std::unique_ptr<int> first(kept(new int(1)));
		EXPECT_FALSE(testsupport::allocationFailed());
		EXPECT_THROW(std::unique_ptr<int> second(kept(new int(2))), std::bad_alloc);
		EXPECT_TRUE(testsupport::allocationFailed());
		std::unique_ptr<int> third(kept(new int(3)));
		EXPECT_EQ(*third, 3);
	}
	{
		testsupport::ScopedAllocationFailure failure(1);
		EXPECT_THROW(std::unique_ptr<int[]> array(kept(new int[8])), std::bad_alloc);
	}
	{
		testsupport::ScopedAllocationFailure failure(1);
		// The nothrow forms report the failure as a null pointer instead of throwing. Deleting
		// null does nothing, so the cleanup is harmless.
		int* none = kept(new (std::nothrow) int(4));
		EXPECT_EQ(none, nullptr);
		delete none;
	}
	{
		testsupport::ScopedAllocationFailure failure(1);
		int* none = kept(new (std::nothrow) int[2]);
		EXPECT_EQ(none, nullptr);
		delete[] none;
	}
	// Off by default and after the scope.
	std::unique_ptr<int> fine(kept(new int(5)));
	EXPECT_FALSE(testsupport::allocationFailed());
}

TEST(CountingAllocator, CanceledFailureNeverHappens)
{
	testsupport::failAllocation(1);
	// Zero disarms the failure set just before, so the allocation that would have been the first
	// succeeds.
	testsupport::failAllocation(0);
	std::unique_ptr<int> fine(kept(new int(6)));
	EXPECT_FALSE(testsupport::allocationFailed());
}

} // namespace
