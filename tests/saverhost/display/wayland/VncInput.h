// A person's keys and pointer on a test's sway, sent through wayvnc's virtual input devices.
#ifndef SAVERHOST_TESTS_WAYLAND_VNC_INPUT_H
#define SAVERHOST_TESTS_WAYLAND_VNC_INPUT_H

#include "ChildProcess.h"
#include "SwayServer.h"

#include <cstdint>
#include <memory>

// A person's keyboard and pointer on the compositor, for a sway that has no input devices:
// Debian's wayvnc adds a virtual keyboard and pointer to the seat when it starts, and this is
// the VNC client whose key and pointer events it passes on, over a local socket of its own.
// The cursor is hidden while the pointer rests, since sway draws it into what the outputs show
// and so into every copy of them. Throws std::runtime_error when wayvnc cannot be started or
// spoken to.
class VncInput {
public:
	explicit VncInput(const SwayServer& sway);
	~VncInput();
	VncInput(const VncInput&) = delete;
	VncInput& operator=(const VncInput&) = delete;

	void MovePointer(int x, int y);
	// Waits until the cursor has gone after the last move.
	void LetPointerRest();
	// The primary button pressed and let go where the pointer is.
	void Click();
	// The key of an X keysym (0x20 space, 0x61 a) pressed and let go.
	void TypeKey(uint32_t keysym);

private:
	void Send(const uint8_t* bytes, size_t count);
	void Receive(uint8_t* bytes, size_t count);
	void Pointer(uint8_t buttons);

	std::unique_ptr<ChildProcess> fServer;
	int fSocket = -1;
	int fX = 0;
	int fY = 0;
};

#endif
