// The drawing record that tests ask a view to keep.
#include "DrawingLog.h"

#include "ViewPrivate.h"

namespace host {

// Collects a view's draw calls under a lock, so that one thread can draw while another reads or
// clears them. The free functions reach the log through its view, which makes it when recording is
// first turned on; reading, clearing or turning off never creates one.
void
DrawingLog::add(const DrawCall& call)
{
	std::lock_guard<std::mutex> guard(fLock);
	fCalls.push_back(call);
}

std::vector<DrawCall>
DrawingLog::calls() const
{
	std::lock_guard<std::mutex> guard(fLock);
	return fCalls;
}

void
DrawingLog::clear()
{
	std::lock_guard<std::mutex> guard(fLock);
	fCalls.clear();
}

void
recordDrawing(BView* view, bool on)
{
	DrawingLog* log = BView::Private::of(view)->drawingLog(on);
	if (log != NULL)
		log->setOn(on);
}

std::vector<DrawCall>
drawCalls(const BView* view)
{
	DrawingLog* log = BView::Private::of(view)->drawingLog(false);
	return log != NULL ? log->calls() : std::vector<DrawCall>();
}

void
clearDrawCalls(BView* view)
{
	DrawingLog* log = BView::Private::of(view)->drawingLog(false);
	if (log != NULL)
		log->clear();
}

} // namespace host

host::DrawingLog*
BView::Private::drawingLog(bool make)
{
	host::DrawingLog* log = fLog.load(std::memory_order_acquire);
	if (log != NULL || !make)
		return log;
	host::DrawingLog* made = new host::DrawingLog;
	// On failure the exchange loads the winner's pointer into log, so both threads return the same
	// one.
	if (fLog.compare_exchange_strong(log, made, std::memory_order_acq_rel))
		return made;
	// Another thread made one first.
	delete made;
	return log;
}
