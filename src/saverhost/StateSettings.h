#ifndef SAVERHOST_STATE_SETTINGS_H
#define SAVERHOST_STATE_SETTINGS_H

#include "CommandLine.h"

#include <Message.h>

#include <vector>

namespace saverhost {

// Puts each NAME=VALUE into the state message, in place of what it held for NAME: typed as the
// message already holds NAME, else an int32 for a whole number, a bool for true or false, a
// string otherwise. Throws BadUsage for a value that the type NAME holds cannot take.
void applySettings(BMessage& state, const std::vector<Setting>& settings);

} // namespace saverhost

#endif
