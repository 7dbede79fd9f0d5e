// Bitmaps in lent memory: a source's memory is taken only in the bitmap's exact layout, held until
// the bitmap goes, and lent only on the thread whose scope lends it.
#include <Bitmap.h>

#include "AllocationFaults.h"
#include "BitmapMemory.h"
#include "BitmapPrivate.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Memory for one bitmap, zero-filled, in the layout it is made with. The test holds the bytes, so
// that their address stays unused after the loan; the bitmap holds a token that shows when it
// lets go.
struct Lent {
	std::shared_ptr<std::vector<uint8>> bytes;
	std::shared_ptr<int> token;
	host::LentBitmapMemory memory;
};

// The pixel buffer only wraps the vector's bytes, so those bytes must outlive whoever uses the
// memory. The token is stored twice, beside the memory and inside it, and shows the loan's end
// only when both copies are gone.
Lent
lend(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	// Whole rows are allocated, padding included: 3 rows of 12 bytes make 36.
	auto bytes = std::make_shared<std::vector<uint8>>(size_t(bytesPerRow) * size_t(height), 0);
	auto token = std::make_shared<int>(0);
	host::PixelBuffer pixels
		= host::PixelBuffer::Wrap(bytes->data(), width, height, space, bytesPerRow);
	return Lent{
		bytes, token, host::LentBitmapMemory{std::move(pixels), token, host::nextLentMemoryId()}};
}

// A source that records what it is asked and lends the memory made by offer, once.
struct Lender : host::BitmapMemorySource {
	struct Asked {
		int32 width, height;
		color_space space;
		int32 bytesPerRow;
	};
	std::vector<Asked> asked;
	// Grows with each loan and never shrinks, so no later allocation can land on an earlier
	// lentAddress and make an address comparison match by chance.
	std::vector<std::shared_ptr<std::vector<uint8>>> held;
	// Weak, so that watching the loan does not prolong it.
	std::weak_ptr<int> lentKeep; // the last loan's
	uint8* lentAddress = NULL;
	host::LentMemoryId lentId = host::kNotLent;
	// Has to be set before the first bitmap is made in the scope: calling an empty std::function
	// throws.
	std::function<std::optional<Lent>(int32, int32, color_space, int32)> offer;

	std::optional<host::LentBitmapMemory> Lend(
		int32 width, int32 height, color_space space, int32 bytesPerRow) override
	{
		// Noted before offer runs, so requests that are refused or that throw are counted too.
		asked.push_back(Asked{width, height, space, bytesPerRow});
		std::optional<Lent> lent = offer(width, height, space, bytesPerRow);
		if (!lent)
			return std::nullopt;
		held.push_back(lent->bytes);
		lentKeep = lent->token;
		lentAddress = lent->bytes->data();
		// The id is read while the memory is still here; the return below moves it out.
		lentId = lent->memory.id;
		// The local Lent, with its own copy of the token, dies on return. From then on the
		// caller's copy alone keeps lentKeep from expiring.
		return std::move(lent->memory);
	}
};

Lender
exactLender()
{
	Lender lender;
	lender.offer = [](int32 width, int32 height, color_space space, int32 bytesPerRow) {
		return std::optional<Lent>(lend(width, height, space, bytesPerRow));
	};
	return lender;
}

TEST(BitmapMemory, AnExactOfferIsTheBitmapsMemoryUntilItIsDeleted)
{
	Lender lender = exactLender();
	// Declared outside the scope because the bitmap has to outlive it.
	BBitmap* bitmap;
	{
		host::BitmapMemoryScope scope(&lender);
		bitmap = new BBitmap(BRect(0, 0, 4, 2), B_RGB16);
	}
	ASSERT_EQ(lender.asked.size(), 1u);
	// Five 16-bit pixels, padded to three words.
	EXPECT_EQ(lender.asked[0].width, 5);
	// BRect edges are inclusive, so 0 to 2 is three rows, and 0 to 4 above is five columns.
	EXPECT_EQ(lender.asked[0].height, 3);
	EXPECT_EQ(lender.asked[0].space, B_RGB16);
	EXPECT_EQ(lender.asked[0].bytesPerRow, 12);
	EXPECT_EQ(bitmap->InitCheck(), B_OK);
	EXPECT_EQ(bitmap->Bits(), lender.lentAddress);
	EXPECT_EQ(bitmap->BytesPerRow(), 12);
	// Three rows of 12 bytes, padding counted.
	EXPECT_EQ(bitmap->BitsLength(), 36);
	EXPECT_TRUE(BBitmap::Private::of(bitmap)->lent);
	EXPECT_NE(lender.lentId, host::kNotLent);
	EXPECT_EQ(BBitmap::Private::of(bitmap)->lentIn, lender.lentId) << "the loan it lies in";
	// The scope is over; the bitmap still holds its memory.
	EXPECT_FALSE(lender.lentKeep.expired());
	delete bitmap;
	EXPECT_TRUE(lender.lentKeep.expired());
}

struct Mismatch {
	const char* what;
	int32 dw, dh;      // added to the width and height asked for
	color_space space; // B_NO_COLOR_SPACE: the one asked for
	int32 extraRowBytes;
	bool invalid; // an empty buffer
};

class BitmapMemoryMismatch : public testing::TestWithParam<Mismatch> {};

TEST_P(BitmapMemoryMismatch, IsRefusedAndLetGoAtOnce)
{
	const Mismatch& mismatch = GetParam();
	Lender lender;
	lender.offer = [&](int32 width, int32 height, color_space space, int32 bytesPerRow) {
		if (mismatch.invalid) {
			Lent empty = lend(width, height, space, bytesPerRow);
			// Only the pixels are emptied. The token stays in the offer, so the test can still see
			// it being let go.
			empty.memory.pixels = host::PixelBuffer();
			return std::optional<Lent>(std::move(empty));
		}
		// B_NO_COLOR_SPACE serves as the table's mark for no change, so it cannot itself be
		// offered as a mismatch.
		color_space offered = mismatch.space != B_NO_COLOR_SPACE ? mismatch.space : space;
		int32 rowBytes = bytesPerRow + mismatch.extraRowBytes;
		return std::optional<Lent>(
			lend(width + mismatch.dw, height + mismatch.dh, offered, rowBytes));
	};
	host::BitmapMemoryScope scope(&lender);
	BBitmap bitmap(BRect(0, 0, 7, 3), B_RGB32);
	ASSERT_EQ(lender.asked.size(), 1u);
	EXPECT_EQ(bitmap.InitCheck(), B_OK);
	ASSERT_NE(bitmap.Bits(), nullptr);
	// The refused bytes are still in held, so a different address proves that the bitmap took
	// other memory.
	EXPECT_NE(bitmap.Bits(), lender.lentAddress);
	EXPECT_EQ(bitmap.BytesPerRow(), 32);
	EXPECT_FALSE(BBitmap::Private::of(&bitmap)->lent);
	// Checked while the bitmap is alive: a refused loan must not wait for the bitmap's end.
	EXPECT_TRUE(lender.lentKeep.expired());
}

// The request is 8 x 4 pixels in rows of 32 bytes. The wider case adds 4 bytes to each row so that
// its 9 pixels fit in 36; longer_rows has the same 36 bytes with the width left at 8. B_RGBA32
// also takes 4 bytes a pixel, so in that case the colour space alone differs.
INSTANTIATE_TEST_SUITE_P(Cases, BitmapMemoryMismatch,
	testing::Values(Mismatch{"narrower", -1, 0, B_NO_COLOR_SPACE, 0, false},
		Mismatch{"wider", 1, 0, B_NO_COLOR_SPACE, 4, false},
		Mismatch{"shorter", 0, -1, B_NO_COLOR_SPACE, 0, false},
		Mismatch{"taller", 0, 1, B_NO_COLOR_SPACE, 0, false},
		Mismatch{"other_space", 0, 0, B_RGBA32, 0, false},
		Mismatch{"longer_rows", 0, 0, B_NO_COLOR_SPACE, 4, false},
		Mismatch{"not_valid", 0, 0, B_NO_COLOR_SPACE, 0, true}),
	[](const testing::TestParamInfo<Mismatch>& param) { return std::string(param.param.what); });

TEST(BitmapMemory, WithoutALoanTheBitmapHasMemoryOfItsOwn)
{
	Lender refusing;
	refusing.offer = [](int32, int32, color_space, int32) { return std::optional<Lent>(); };
	Lender throwing;
	throwing.offer = [](int32, int32, color_space, int32) -> std::optional<Lent> {
		throw std::runtime_error("no memory to lend");
	};
	// Would lend if asked, so an unlent bitmap below can only come from not asking.
	Lender viewsOnly = exactLender();

	BBitmap none(BRect(0, 0, 3, 3), B_RGB32);
	EXPECT_EQ(none.InitCheck(), B_OK);
	EXPECT_FALSE(BBitmap::Private::of(&none)->lent);
	{
		host::BitmapMemoryScope scope(&refusing);
		BBitmap refused(BRect(0, 0, 3, 3), B_RGB32);
		EXPECT_EQ(refused.InitCheck(), B_OK);
		EXPECT_FALSE(BBitmap::Private::of(&refused)->lent);
		EXPECT_EQ(refusing.asked.size(), 1u);
	}
	{
		host::BitmapMemoryScope scope(&throwing);
		BBitmap thrown(BRect(0, 0, 3, 3), B_RGB32);
		EXPECT_EQ(thrown.InitCheck(), B_OK);
		EXPECT_FALSE(BBitmap::Private::of(&thrown)->lent);
		// The request was made and its exception stayed inside the constructor.
		EXPECT_EQ(throwing.asked.size(), 1u);
	}
	{
		// A bitmap views draw into is never in memory an output shows; the lender is not asked.
		host::BitmapMemoryScope scope(&viewsOnly);
		BBitmap forViews(BRect(0, 0, 3, 3), B_RGB32, true);
		EXPECT_EQ(forViews.InitCheck(), B_OK);
		EXPECT_FALSE(BBitmap::Private::of(&forViews)->lent);
		EXPECT_TRUE(viewsOnly.asked.empty());
	}
}

TEST(BitmapMemory, ScopesNestAndRestoreTheSourceBefore)
{
	Lender outer = exactLender();
	Lender inner = exactLender();
	// The bitmap is gone when this returns, so each call is a fresh request. A lender that was not
	// asked keeps its old address, which its held bytes still occupy, so the comparison cannot
	// match by accident.
	auto lentFrom = [](Lender& lender) {
		BBitmap bitmap(BRect(0, 0, 1, 1), B_RGB32);
		return bitmap.Bits() == lender.lentAddress;
	};
	{
		host::BitmapMemoryScope outerScope(&outer);
		EXPECT_TRUE(lentFrom(outer));
		{
			host::BitmapMemoryScope innerScope(&inner);
			EXPECT_TRUE(lentFrom(inner));
		}
		EXPECT_TRUE(lentFrom(outer));
		// One loan before the inner scope and one after it.
		EXPECT_EQ(outer.asked.size(), 2u);
		EXPECT_EQ(inner.asked.size(), 1u);
	}
	BBitmap after(BRect(0, 0, 1, 1), B_RGB32);
	EXPECT_FALSE(BBitmap::Private::of(&after)->lent);
	EXPECT_EQ(outer.asked.size(), 2u);
}

TEST(BitmapMemory, ABitmapTheSourceMakesHasMemoryOfItsOwn)
{
	Lender lender = exactLender();
	// Starts as the wrong answer, so the test fails if the inner bitmap is never made.
	bool innerLent = true;
	// Copied before offer is replaced; calling lender.offer from the new function would call
	// itself.
	auto exact = lender.offer;
	lender.offer = [&](int32 width, int32 height, color_space space, int32 bytesPerRow) {
		BBitmap inner(BRect(0, 0, 1, 1), B_RGB32);
		innerLent = BBitmap::Private::of(&inner)->lent;
		return exact(width, height, space, bytesPerRow);
	};
	host::BitmapMemoryScope scope(&lender);
	BBitmap outer(BRect(0, 0, 1, 1), B_RGB32);
	EXPECT_TRUE(BBitmap::Private::of(&outer)->lent);
	EXPECT_FALSE(innerLent);
	// The inner bitmap did not reach the lender. If it had, its request would have run offer again
	// and made another bitmap, without end.
	EXPECT_EQ(lender.asked.size(), 1u);
}

TEST(BitmapMemory, AnInjectedFailureFailsALentBitmapToo)
{
	Lender lender = exactLender();
	host::BitmapMemoryScope scope(&lender);
	// Covers one bitmap only: the next one, made in the same scope, is lent its memory as usual.
	host::failBitmapAllocation(1);
	BBitmap failed(BRect(0, 0, 3, 3), B_RGB32);
	EXPECT_EQ(failed.InitCheck(), B_NO_MEMORY);
	EXPECT_EQ(failed.Bits(), nullptr);
	BBitmap next(BRect(0, 0, 3, 3), B_RGB32);
	EXPECT_EQ(next.Bits(), lender.lentAddress);
}

#ifdef KIV_PIXEL_BOUNDS_CHECKS
TEST(BitmapMemoryDeathTest, MemoryThatIsNotZeroIsAFaultOfTheSource)
{
	// This style runs the test program afresh for the dying child instead of only forking it.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	Lender dirty;
	dirty.offer = [](int32 width, int32 height, color_space space, int32 bytesPerRow) {
		Lent lent = lend(width, height, space, bytesPerRow);
		// Only the last of the 64 bytes is set, so a check that stops early would miss it.
		lent.bytes->back() = 1;
		return std::optional<Lent>(std::move(lent));
	};
	host::BitmapMemoryScope scope(&dirty);
	EXPECT_DEATH(BBitmap(BRect(0, 0, 3, 3), B_RGB32), "not zero");
}
#endif

TEST(BitmapMemoryThreads, AnotherThreadDoesNotBorrowFromThisThreadsSource)
{
	Lender lender = exactLender();
	host::BitmapMemoryScope scope(&lender);
	// Starts true so that only the other thread's answer can make it false. The join comes before
	// the read, so the two threads never touch it at once.
	bool lentThere = true;
	std::thread other([&] {
		BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32);
		lentThere = BBitmap::Private::of(&bitmap)->lent;
	});
	other.join();
	EXPECT_FALSE(lentThere);
	EXPECT_TRUE(lender.asked.empty());
	// The same scope does lend on its own thread, so the refusal above was due to the thread and
	// not to the lender.
	BBitmap here(BRect(0, 0, 3, 3), B_RGB32);
	EXPECT_TRUE(BBitmap::Private::of(&here)->lent);
}

} // namespace
