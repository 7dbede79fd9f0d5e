// Which of the monitors a display lists each get a saver of their own.
#ifndef SAVERHOST_MONITOR_AREAS_H
#define SAVERHOST_MONITOR_AREAS_H

#include "pictures/DesktopPart.h"

#include <vector>

namespace saverhost {

// The monitors that get a saver of their own, from the ones a display lists, in its order.
// Empty and repeated areas go (mirrored monitors show one part once); a monitor wholly tiled
// by the monitors that lie inside it is shown by those parts (an output split into client
// monitors); of the rest, one lying wholly inside another is not a monitor of its own.
std::vector<DesktopArea> ownMonitors(const std::vector<DesktopArea>& listed);

} // namespace saverhost

#endif
