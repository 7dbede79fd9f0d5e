// What a key of the compositor's keyboard types: UTF-8 text, or the kits' function-key code.
#ifndef SAVERHOST_WAYLAND_KEY_TEXT_H
#define SAVERHOST_WAYLAND_KEY_TEXT_H

#include <cstdint>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace saverhost {

// What a key of the compositor's keyboard types, through its key map (libxkbcommon): UTF-8
// text, or the kits' code of a function key (arrows, Home, Enter, ...). Keys are the evdev
// codes a Wayland keyboard sends.
class KeyText {
public:
	KeyText();
	~KeyText();
	KeyText(const KeyText&) = delete;
	KeyText& operator=(const KeyText&) = delete;

	// The key map in the text form the compositor hands over; false, keeping none, when it
	// cannot be read.
	bool SetKeymap(const std::string& text);
	// The modifiers and group as the compositor reports them.
	void SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
	// Empty without a key map or for a key that types nothing.
	std::string BytesOf(uint32_t key) const;

private:
	void Drop();

	xkb_context* fContext = nullptr;
	xkb_keymap* fKeymap = nullptr;
	xkb_state* fState = nullptr;
};

} // namespace saverhost

#endif
