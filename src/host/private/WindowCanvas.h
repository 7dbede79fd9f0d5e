// A window's pixels and input, for the host program.
//
// Every window draws into a canvas of its frame's size: a B_RGB32 pixel buffer (uint32
// 0xAARRGGBB, little-endian B, G, R, A in memory). The alpha byte carries no meaning. Read or
// write it only with the window locked. The canvas is the window's own memory unless the host
// hands it other memory to draw into (useCanvasPixels), such as an image a display lent.
//
// Input reaches the views as messages posted to the window (BLooper::PostMessage, no handler):
//   B_MOUSE_DOWN, B_MOUSE_MOVED, B_MOUSE_UP
//     "where"     B_POINT_TYPE  the pointer in window coordinates
//     "buttons"   B_INT32_TYPE  B_PRIMARY_MOUSE_BUTTON etc. held (0 in the B_MOUSE_UP)
//     "when"      B_INT64_TYPE  system_time() of the event (optional)
//   B_KEY_DOWN, B_KEY_UP
//     "bytes"     B_STRING_TYPE the character the key makes, UTF-8 (B_LEFT_ARROW etc. for keys
//                               that make none)
//     "key"       B_INT32_TYPE  the key's code
//     "modifiers" B_INT32_TYPE  (optional)
// The mouse goes to the innermost view under "where", converted to that view's coordinates; a
// view that took a B_MOUSE_DOWN keeps every move and the up until the buttons are released. Keys
// go to the focus view. After each input message the window redraws what was invalidated.
// A window that was never shown has no thread: then call DispatchMessage(message, window)
// yourself, with the window locked.
//
// A window draws its invalidated views (view colour, Draw, children) when it is first shown and
// after input. A view whose pixels come from elsewhere (the saver's) keeps them when its view
// colour is B_TRANSPARENT_COLOR.
#ifndef KIV_HOST_WINDOW_CANVAS_H
#define KIV_HOST_WINDOW_CANVAS_H

#include <Message.h>
#include <Point.h>
#include <Window.h>

#include "BitmapMemory.h"
#include "PixelBuffer.h"

namespace host {

// The canvas, to be drawn into or read: a bitmap the window was showing in its place (see
// BitmapMemory.h) is copied into it first.
PixelBuffer& canvasOf(BWindow* window);

// What the window shows now, with the window locked: the canvas, or the bitmap drawn over the
// whole of it since, which was not copied (BitmapMemory.h). Valid until the next drawing or
// unlock; its space is the canvas's B_RGB32 unless the bitmap's memory was lent.
const PixelBuffer& shownPixels(BWindow* window);
// The loan that shownPixels lie in (BitmapMemory.h): the shown bitmap's, else the canvas's;
// kNotLent for memory of the kits' own.
LentMemoryId shownMemory(BWindow* window);

// With the window locked: the window draws into the lent memory from now on, which must be
// B_RGB32 and of the window's size (else B_BAD_VALUE and nothing changes). What the canvas showed
// is copied in. The window holds the memory (memory.keep) until it is deleted, resized (it then
// takes memory of its own again) or handed other memory. It writes there without asking: whoever
// lent it (BitmapMemorySource) lets the run go on only once it may be written.
status_t useCanvasPixels(BWindow* window, LentBitmapMemory memory);

// Locks the window, draws every view fully (view colours, Draw, children) and unlocks.
void renderWindow(BWindow* window);

// Input messages with the fields above.
BMessage mouseMessage(uint32 what, BPoint where, int32 buttons);
BMessage keyMessage(uint32 what, const char* bytes, int32 key, int32 modifiers = 0);

} // namespace host

#endif // KIV_HOST_WINDOW_CANVAS_H
