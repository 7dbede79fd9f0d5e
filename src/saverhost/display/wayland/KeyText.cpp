// The key map compiled by libxkbcommon, modifiers kept in its state, keys read as UTF-8 or codes.
#include "display/wayland/KeyText.h"

#include "display/FunctionKeys.h"

#include <xkbcommon/xkbcommon.h>

namespace saverhost {

namespace {

// X keeps evdev codes 8 higher, and so does a key map.
constexpr uint32_t kEvdevOffset = 8;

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
	std::string bytes = FunctionKeyBytes(xkb_state_key_get_one_sym(fState, code));
	if (!bytes.empty())
		return bytes;
	char text[64];
	const int length = xkb_state_key_get_utf8(fState, code, text, sizeof text);
	if (length > 0 && size_t(length) < sizeof text)
		bytes.assign(text, size_t(length));
	return bytes;
}

} // namespace saverhost
