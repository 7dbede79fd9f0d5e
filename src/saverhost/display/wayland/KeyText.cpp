#include "display/wayland/KeyText.h"

#include <InterfaceDefs.h>

#include <xkbcommon/xkbcommon.h>

namespace saverhost {

namespace {

// X keeps evdev codes 8 higher, and so does a key map.
constexpr uint32_t kEvdevOffset = 8;

std::string
functionKeyBytes(xkb_keysym_t symbol)
{
	switch (symbol) {
		case XKB_KEY_Left:
		case XKB_KEY_KP_Left:
			return std::string(1, char(B_LEFT_ARROW));
		case XKB_KEY_Right:
		case XKB_KEY_KP_Right:
			return std::string(1, char(B_RIGHT_ARROW));
		case XKB_KEY_Up:
		case XKB_KEY_KP_Up:
			return std::string(1, char(B_UP_ARROW));
		case XKB_KEY_Down:
		case XKB_KEY_KP_Down:
			return std::string(1, char(B_DOWN_ARROW));
		case XKB_KEY_Home:
		case XKB_KEY_KP_Home:
			return std::string(1, char(B_HOME));
		case XKB_KEY_End:
		case XKB_KEY_KP_End:
			return std::string(1, char(B_END));
		case XKB_KEY_Page_Up:
		case XKB_KEY_KP_Page_Up:
			return std::string(1, char(B_PAGE_UP));
		case XKB_KEY_Page_Down:
		case XKB_KEY_KP_Page_Down:
			return std::string(1, char(B_PAGE_DOWN));
		case XKB_KEY_Return:
		case XKB_KEY_KP_Enter:
			return std::string(1, char(B_ENTER));
		case XKB_KEY_Escape:
			return std::string(1, char(B_ESCAPE));
		case XKB_KEY_Tab:
			return std::string(1, char(B_TAB));
		case XKB_KEY_BackSpace:
			return std::string(1, char(B_BACKSPACE));
		default:
			return {};
	}
}

} // namespace

KeyText::KeyText() :
	fContext(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
}

KeyText::~KeyText()
{
	Drop();
	if (fContext != nullptr)
		xkb_context_unref(fContext);
}

void
KeyText::Drop()
{
	if (fState != nullptr)
		xkb_state_unref(fState);
	if (fKeymap != nullptr)
		xkb_keymap_unref(fKeymap);
	fState = nullptr;
	fKeymap = nullptr;
}

bool
KeyText::SetKeymap(const std::string& text)
{
	Drop();
	if (fContext == nullptr)
		return false;
	fKeymap = xkb_keymap_new_from_buffer(
		fContext, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	if (fKeymap != nullptr)
		fState = xkb_state_new(fKeymap);
	if (fState == nullptr)
		Drop();
	return fState != nullptr;
}

void
KeyText::SetModifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
	if (fState != nullptr)
		xkb_state_update_mask(fState, depressed, latched, locked, 0, 0, group);
}

std::string
KeyText::BytesOf(uint32_t key) const
{
	if (fState == nullptr)
		return {};
	const xkb_keycode_t code = key + kEvdevOffset;
	std::string bytes = functionKeyBytes(xkb_state_key_get_one_sym(fState, code));
	if (!bytes.empty())
		return bytes;
	char text[64];
	const int length = xkb_state_key_get_utf8(fState, code, text, sizeof text);
	if (length > 0 && size_t(length) < sizeof text)
		bytes.assign(text, size_t(length));
	return bytes;
}

} // namespace saverhost
