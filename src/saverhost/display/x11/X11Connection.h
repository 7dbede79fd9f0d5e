// A connection to an X server: its screen, whether shared memory works, errors taken not fatal.
#ifndef SAVERHOST_X11_CONNECTION_H
#define SAVERHOST_X11_CONNECTION_H

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace saverhost {

// How frames travel to the server: through shared memory when the server offers it and sits
// on this machine, or always as plain image requests.
enum class X11Transfer { Best, Plain };

// One connection to an X server: the display, its default screen and what the server offers.
// Opening fails with a Failure that names the display.
class X11Connection {
public:
	explicit X11Connection(const char* name = nullptr, X11Transfer transfer = X11Transfer::Best);
	~X11Connection();
	X11Connection(const X11Connection&) = delete;
	X11Connection& operator=(const X11Connection&) = delete;

	Display* Dpy() const { return fDisplay; }
	int ScreenNumber() const { return fScreen; }
	Window Root() const { return RootWindow(fDisplay, fScreen); }
	int Fd() const { return ConnectionNumber(fDisplay); }
	std::string Name() const;

	// Width, height and depth of the root window as the server reports them now.
	int32_t ScreenWidth() const;
	int32_t ScreenHeight() const;
	int ScreenDepth() const { return DefaultDepth(fDisplay, fScreen); }

	// Whether the shared-memory extension is there and may work (a local connection).
	bool HasShm() const { return fHasShm; }

	Atom Intern(const char* name) const { return XInternAtom(fDisplay, name, False); }

	// An error that the server sent back for an earlier request.
	struct Error {
		int code = 0;
		XID resource = 0;
		explicit operator bool() const { return code != 0; }
	};
	// Waits for the server to answer everything asked so far and hands over the first error
	// since the last call, or none. While the connection is open X errors end up here instead
	// of ending the program, so that a window that goes away is noticed, not fatal.
	Error TakeError();

private:
	Display* fDisplay = nullptr;
	int fScreen = 0;
	bool fHasShm = false;
};

} // namespace saverhost

#endif
