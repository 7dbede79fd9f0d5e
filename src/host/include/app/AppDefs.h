// The application kit's message codes.
#ifndef _APP_DEFS_H
#define _APP_DEFS_H

// Each code packs four characters into one integer, so it fits BMessage::what and can be a case
// label.
enum {
	B_QUIT_REQUESTED = '_QRQ',
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_UP = '_MUP',
	B_MOUSE_MOVED = '_MMV',
	B_KEY_DOWN = '_KYD',
	B_KEY_UP = '_KYU',
	B_VALUE_CHANGED = '_VCH'
};

enum { B_CONTROL_INVOKED = 'CIVK', B_CONTROL_MODIFIED = 'CMOD', B_MESSAGE_NOT_UNDERSTOOD = 'MNOT' };

#endif // _APP_DEFS_H
