// The errors the person hears about in one line: a failure, or a request the add-on cannot take.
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

// A request the program cannot carry out as asked, found only once the add-on is loaded: a
// setting or a panel's control or tab that does not exist, a value it refuses. main prints it
// and exits with kExitUsage.
class BadUsage : public Failure {
public:
	explicit BadUsage(const std::string& message) :
		Failure(message)
	{
	}
};

// The errno text of a failed system call, for messages.
std::string systemError(int error);

} // namespace saverhost

#endif
