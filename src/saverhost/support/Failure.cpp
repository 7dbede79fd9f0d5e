// The errno text for failure messages.
#include "support/Failure.h"

#include <cstring>

namespace saverhost {

std::string
systemError(int error)
{
	return std::strerror(error);
}

} // namespace saverhost
