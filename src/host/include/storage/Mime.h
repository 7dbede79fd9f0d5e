// Icon sizes and the room a MIME type string takes.
#ifndef _MIME_H
#define _MIME_H

#include <StorageDefs.h>

// Icon sizes: a large icon is 32 x 32, a mini icon 16 x 16, both B_CMAP8.
enum icon_size { B_LARGE_ICON = 32, B_MINI_ICON = 16 };

// Room for a MIME type string with its NUL, as BNodeInfo::GetType fills it.
#define B_MIME_TYPE_LENGTH (B_ATTR_NAME_LENGTH - 15)

#endif // _MIME_H
