// The interface of an output to the runner: frames in, answers out, and the memory it lends.
#ifndef SAVERHOST_PRESENTER_H
#define SAVERHOST_PRESENTER_H

#include "pictures/Rgb32.h"
#include "support/PixelSize.h"

#include <BitmapMemory.h>

#include <SupportDefs.h>

namespace saverhost {

// A frame as the view shows it: its pixels, and the loan of the output's they lie in
// (host::kNotLent: memory of the kits' own), so that the output knows its memory without looking
// at addresses. Valid only as long as the pixels are.
struct Frame {
	Frame(const host::PixelBuffer& framePixels, host::LentMemoryId memory = host::kNotLent) :
		pixels(framePixels),
		lentIn(memory)
	{
	}

	const host::PixelBuffer& pixels;
	host::LentMemoryId lentIn;
};

// What an output says when the runner asks whether the run goes on.
struct PresenterAnswer {
	enum class Kind {
		Go,     // ready for the next frame once its tick has come
		Hold,   // nothing drawn now would be seen: draw nothing and ask again
		End,    // the output is gone, or a person ended the run there
		Restart // the output changed size: stop, and run again at size
	};
	Kind kind = Kind::Go;
	PixelSize size;

	static PresenterAnswer Go() { return {Kind::Go, {}}; }
	static PresenterAnswer Hold() { return {Kind::Hold, {}}; }
	static PresenterAnswer End() { return {Kind::End, {}}; }
	static PresenterAnswer RestartAt(PixelSize size) { return {Kind::Restart, size}; }
};

// Where the frames of one run go: files, a window, a monitor. The runner asks and the presenter
// answers; a presenter never calls into the runner, the saver or the view.
// - Present() gets each frame as soon as Draw has returned; the frame is valid only during the
//   call. It shows or stores the frame and returns without waiting for the output.
// - Wait(timeout) comes before every frame: it spends at most timeout microseconds on the
//   output's own business (its events, or simply time) and answers. Wait(0) only looks.
// - Finish() completes the output after the last frame; it throws Failure when it cannot.
// - MemoryFor(size) is the output's source of memory it shows as it is (an X window's
//   shared-memory images, host::BitmapMemorySource) for a run of that size: the runner draws the
//   view's canvas and the saver's bitmaps there, so that a frame lying in it (Frame::lentIn) is
//   shown without a pass over its pixels. That memory is written without asking: once such a
//   frame was presented, Wait answers Go only when the output has finished reading it. The source
//   is the presenter's, valid until the next MemoryFor or the presenter's end; none where there is
//   none.
// One presenter serves one runner; a run on several monitors has a runner and a presenter each.
class Presenter {
public:
	virtual ~Presenter() = default;

	virtual void Present(const Frame& frame, int32 index, bigtime_t tickSize) = 0;
	virtual PresenterAnswer Wait(bigtime_t timeout) = 0;
	virtual void Finish() = 0;
	virtual host::BitmapMemorySource* MemoryFor(PixelSize) { return nullptr; }
};

} // namespace saverhost

#endif
