#ifndef _MIME_H
#define _MIME_H

// Icon sizes: a large icon is 32 x 32, a mini icon 16 x 16, both B_CMAP8.
enum icon_size {
	B_LARGE_ICON = 32,
	B_MINI_ICON = 16
};

#endif // _MIME_H
