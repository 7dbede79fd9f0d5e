// The kits' bytes of function keys by X keysym, the numbers the X display hands over and the
// xkbcommon ones the Wayland display does; keys that type text have none.
#include "display/FunctionKeys.h"

#include <InterfaceDefs.h>

#include <X11/keysym.h>

#include <gtest/gtest.h>

using saverhost::FunctionKeyBytes;

TEST(FunctionKeys, EachFunctionKeyAndItsKeypadTwinGiveTheKitsByte)
{
	struct Case {
		unsigned long keysym;
		int byte;
	};
	const Case cases[] = {
		{XK_Left, B_LEFT_ARROW},
		{XK_KP_Left, B_LEFT_ARROW},
		{XK_Right, B_RIGHT_ARROW},
		{XK_KP_Up, B_UP_ARROW},
		{XK_Down, B_DOWN_ARROW},
		{XK_Home, B_HOME},
		{XK_KP_End, B_END},
		{XK_Page_Up, B_PAGE_UP},
		{XK_KP_Page_Down, B_PAGE_DOWN},
		{XK_Return, B_ENTER},
		{XK_KP_Enter, B_ENTER},
		{XK_Escape, B_ESCAPE},
		{XK_Tab, B_TAB},
		{XK_BackSpace, B_BACKSPACE},
	};
	for (const Case& c : cases)
		EXPECT_EQ(FunctionKeyBytes(uint32_t(c.keysym)), std::string(1, char(c.byte)))
			<< "keysym 0x" << std::hex << c.keysym;
}

TEST(FunctionKeys, KeysThatTypeTextOrNothingHaveNone)
{
	for (const unsigned long keysym : {XK_a, XK_space, XK_KP_5, XK_Shift_L})
		EXPECT_EQ(FunctionKeyBytes(uint32_t(keysym)), "") << "keysym 0x" << std::hex << keysym;
}
