// Constants of the interface kit shared by views, windows and controls.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <GraphicsDefs.h>
#include <OS.h>

// Wrapping the number in a struct keeps a plain int32 from converting silently to a screen id.
struct screen_id {
	int32 id;
};
extern const screen_id B_MAIN_SCREEN_ID;

enum alignment { B_ALIGN_LEFT, B_ALIGN_RIGHT, B_ALIGN_CENTER };

enum orientation { B_HORIZONTAL, B_VERTICAL };

enum border_style { B_PLAIN_BORDER, B_FANCY_BORDER, B_NO_BORDER };

// B_RETURN and B_ENTER are both 0x0a, so a switch that lists both as cases does not compile.
enum {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c
};

// One bit per button, so a mask can hold several: primary with secondary is 0x03.
enum {
	B_PRIMARY_MOUSE_BUTTON = 0x01,
	B_SECONDARY_MOUSE_BUTTON = 0x02,
	B_TERTIARY_MOUSE_BUTTON = 0x04
};

enum { B_ENTERED_VIEW, B_INSIDE_VIEW, B_EXITED_VIEW, B_OUTSIDE_VIEW };

#endif // _INTERFACE_DEFS_H
