#ifndef SAVERHOST_PRESENTER_H
#define SAVERHOST_PRESENTER_H

#include "RgbFrame.h"

#include <SupportDefs.h>

namespace saverhost {

struct RunSize {
	int32 width = 0;
	int32 height = 0;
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
	RunSize size;

	static PresenterAnswer Go() { return {Kind::Go, {}}; }
	static PresenterAnswer Hold() { return {Kind::Hold, {}}; }
	static PresenterAnswer End() { return {Kind::End, {}}; }
	static PresenterAnswer RestartAt(RunSize size) { return {Kind::Restart, size}; }
};

// Where the frames of one run go: files, a window, a monitor. The runner asks and the presenter
// answers; a presenter never calls into the runner, the saver or the view.
// - Present() gets each frame as soon as Draw has returned; the frame is valid only during the
//   call. It shows or stores the frame and returns without waiting for the output.
// - Wait(timeout) comes before every frame: it spends at most timeout microseconds on the
//   output's own business (its events, or simply time) and answers. Wait(0) only looks.
// - Finish() completes the output after the last frame; it throws Failure when it cannot.
// One presenter serves one runner; a run on several monitors has a runner and a presenter each.
class Presenter {
public:
	virtual ~Presenter() = default;

	virtual void Present(const RgbFrame& frame, int32 index, bigtime_t tickSize) = 0;
	virtual PresenterAnswer Wait(bigtime_t timeout) = 0;
	virtual void Finish() = 0;
};

} // namespace saverhost

#endif
