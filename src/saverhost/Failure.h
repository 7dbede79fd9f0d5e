#ifndef SAVERHOST_FAILURE_H
#define SAVERHOST_FAILURE_H

#include <stdexcept>
#include <string>

namespace saverhost {

// A failure the person must hear about: one line that names the file and what went wrong.
// main prints it and exits with kExitFailure.
class Failure : public std::runtime_error {
public:
	explicit Failure(const std::string& message) :
		std::runtime_error(message)
	{
	}
};

// The errno text of a failed system call, for messages.
std::string systemError(int error);

} // namespace saverhost

#endif
