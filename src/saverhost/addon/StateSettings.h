// --set NAME=VALUE put into an add-on's state, and warnings for settings it likely never read.
#ifndef SAVERHOST_STATE_SETTINGS_H
#define SAVERHOST_STATE_SETTINGS_H

#include <Message.h>

#include <string>
#include <vector>

namespace saverhost {

// NAME=VALUE, as --set gives it.
struct Setting {
	std::string name;
	std::string value;
};

// Puts each NAME=VALUE into the state message, in place of what it held for NAME: typed as the
// message already holds NAME, else an int32 for a whole number, a bool for true or false, a
// string otherwise. Throws BadUsage for a value that the type NAME holds cannot take.
void applySettings(BMessage& state, const std::vector<Setting>& settings);

// One line for each NAME=VALUE the add-on likely never read: a name its SaveState (kept) does not
// give, or a type other than the one it gives for NAME. An add-on writes back the entries it reads,
// so either is most likely a slip; the host cannot be sure, so these are warnings.
std::vector<std::string> unreadSettings(
	const std::vector<Setting>& settings, const BMessage& handed, const BMessage& kept);

// One line for each stored entry that the add-on keeps under another type (a speed stored as a
// string where SaveState gives an int32): such an entry went unread, and the next save replaces
// it with what the add-on keeps.
std::vector<std::string> mistypedStoredEntries(const BMessage& stored, const BMessage& kept);

} // namespace saverhost

#endif
