// The calling thread's lender of bitmap memory, and the scopes that set it.
#include "BitmapMemory.h"

#include "BitmapPrivate.h"

#include <utility>

namespace {

thread_local host::BitmapMemoryLender tLender;

} // namespace

namespace host {

LendBitmapMemory::LendBitmapMemory(BitmapMemoryLender lender) :
	fPrevious(std::move(tLender))
{
	tLender = std::move(lender);
}

LendBitmapMemory::~LendBitmapMemory()
{
	tLender = std::move(fPrevious);
}

std::optional<LentBitmapMemory>
askBitmapLender(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	if (!tLender)
		return std::nullopt;
	// Out of reach while it is asked: bitmaps it makes have memory of their own, and a scope it
	// opens and closes changes nothing of the one asked.
	struct Asking {
		BitmapMemoryLender lender = std::move(tLender);
		~Asking() { tLender = std::move(lender); }
	} asking;
	try {
		return asking.lender(width, height, space, bytesPerRow);
	} catch (...) {
		// A lender that cannot lend refuses: the bitmap takes memory of its own.
		return std::nullopt;
	}
}

} // namespace host
