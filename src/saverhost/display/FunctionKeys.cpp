// The kits' byte for each function key, by keysym.
#include "display/FunctionKeys.h"

#include <InterfaceDefs.h>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace saverhost {

// The result is a single byte, or an empty string that tells KeyText::BytesOf to ask for the key's
// text instead. Keypad keys have these navigation keysyms only while they act as navigation keys;
// as digits they have others and take the default.
std::string
FunctionKeyBytes(uint32_t keysym)
{
	switch (keysym) {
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
		// This has to come before any reading as text: xkbcommon reads Return as a carriage
		// return, while B_ENTER is a line feed.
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

} // namespace saverhost
