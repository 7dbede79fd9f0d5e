// The one line and the one way out for a display that went away under the program.
#ifndef SAVERHOST_DISPLAY_GONE_H
#define SAVERHOST_DISPLAY_GONE_H

namespace saverhost {

// Prints "saverhost: DISPLAY went away" (display: "the X display :10", say) on standard error,
// once for the whole program: true for the first caller, on whatever thread; the others print
// nothing.
bool sayDisplayGone(const char* display) noexcept;

// For a display whose library cannot go on once the connection broke (Xlib): says so as above,
// removes the files being written, as a signal that aborts does (PartialFiles.h), and ends the
// program with status at once, so that no thread runs on into the broken connection or the
// program's teardown. Every thread that finds the display gone comes here; those after the
// first wait for the end it brings.
[[noreturn]] void endForGoneDisplay(const char* display, int status) noexcept;

} // namespace saverhost

#endif
