// What a full run on a screen of some size takes in memory, so that one too large is refused
// before its screen is made.
#ifndef SAVERHOST_RUN_MEMORY_H
#define SAVERHOST_RUN_MEMORY_H

#include "support/PixelSize.h"

#include <GraphicsDefs.h>

#include <cstdint>
#include <string>

namespace saverhost {

// The memory of a run on a screen of size in space: the main screen, the saver's copy of it and
// its frame in that space, the view's canvas in B_RGB32, and two 32-bit tables a pixel as the
// tunnel keeps. What the picture takes while it is read fits in that.
uint64_t runMemoryNeed(PixelSize size, color_space space);

// Throws Failure naming what (a picture file, the built-in desktop) when that run would not fit in
// the memory there is (MemoryRoom.h).
void checkRunFits(const std::string& what, PixelSize size, color_space space);

} // namespace saverhost

#endif
