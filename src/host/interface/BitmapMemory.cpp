// The calling thread's source of bitmap memory, the scopes that register it, and the loans' ids.
#include "BitmapMemory.h"

#include "BitmapPrivate.h"

#include <atomic>

namespace {

// Registered by BitmapMemoryScope alone: the one way a bitmap made on this thread finds it.
thread_local host::BitmapMemorySource* tSource = NULL;

std::atomic<host::LentMemoryId> sLastId{host::kNotLent};

} // namespace

namespace host {

LentMemoryId
nextLentMemoryId()
{
	return sLastId.fetch_add(1) + 1;
}

BitmapMemoryScope::BitmapMemoryScope(BitmapMemorySource* source) :
	fPrevious(tSource)
{
	tSource = source;
}

BitmapMemoryScope::~BitmapMemoryScope()
{
	tSource = fPrevious;
}

std::optional<LentBitmapMemory>
askBitmapSource(int32 width, int32 height, color_space space, int32 bytesPerRow)
{
	if (tSource == NULL)
		return std::nullopt;
	// Out of reach while it is asked: bitmaps it makes have memory of their own, and a scope it
	// opens and closes changes nothing of the one asked.
	struct Asking {
		BitmapMemorySource* source = tSource;
		Asking() { tSource = NULL; }
		~Asking() { tSource = source; }
	} asking;
	try {
		return asking.source->Lend(width, height, space, bytesPerRow);
	} catch (...) {
		// A source that cannot lend refuses: the bitmap takes memory of its own.
		return std::nullopt;
	}
}

} // namespace host
