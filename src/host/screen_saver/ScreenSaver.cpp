// The screen-saver base: hooks that do nothing until an add-on overrides them.
#include <ScreenSaver.h>

#include <Message.h>

namespace {

// A bigtime_t counts microseconds, so the default tick is 50 ms, or 20 ticks a second.
const bigtime_t kDefaultTickSize = 50000;

} // namespace

// Both arguments are unnamed and unused: a subclass that wants settings back from the message has
// to read them itself.
BScreenSaver::BScreenSaver(BMessage*, image_id) :
	fTickSize(kDefaultTickSize),
	fLoopOnCount(0),
	fLoopOffCount(0),
	_reserved()
{
}

BScreenSaver::~BScreenSaver()
{
}

status_t
BScreenSaver::InitCheck()
{
	return B_OK;
}

// Succeeds without touching the view, so an add-on with nothing to prepare need not override it.
status_t
BScreenSaver::StartSaver(BView*, bool)
{
	return B_OK;
}

void
BScreenSaver::StopSaver()
{
}

void
BScreenSaver::Draw(BView*, int32)
{
}

void
BScreenSaver::DirectConnected(direct_buffer_info*)
{
}

void
BScreenSaver::DirectDraw(int32)
{
}

void
BScreenSaver::StartConfig(BView*)
{
}

void
BScreenSaver::StopConfig()
{
}

void
BScreenSaver::SupplyInfo(BMessage*) const
{
}

void
BScreenSaver::ModulesChanged(const BMessage*)
{
}

// There is nothing of the base's own to store.
status_t
BScreenSaver::SaveState(BMessage*) const
{
	return B_ERROR;
}

void
BScreenSaver::SetTickSize(bigtime_t tickSize)
{
	fTickSize = tickSize;
}

bigtime_t
BScreenSaver::TickSize() const
{
	return fTickSize;
}

// Both counts are replaced together; to change one, pass the other's current value back in.
void
BScreenSaver::SetLoop(int32 onCount, int32 offCount)
{
	fLoopOnCount = onCount;
	fLoopOffCount = offCount;
}

int32
BScreenSaver::LoopOnCount() const
{
	return fLoopOnCount;
}

int32
BScreenSaver::LoopOffCount() const
{
	return fLoopOffCount;
}

void
BScreenSaver::_ReservedScreenSaver1()
{
}
void
BScreenSaver::_ReservedScreenSaver2()
{
}
void
BScreenSaver::_ReservedScreenSaver3()
{
}
void
BScreenSaver::_ReservedScreenSaver4()
{
}
void
BScreenSaver::_ReservedScreenSaver5()
{
}
void
BScreenSaver::_ReservedScreenSaver6()
{
}
void
BScreenSaver::_ReservedScreenSaver7()
{
}
void
BScreenSaver::_ReservedScreenSaver8()
{
}
