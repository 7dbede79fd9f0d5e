// Time and thread identity on Linux: the monotonic clock and the kernel's thread ids.
#include <OS.h>

#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <sys/syscall.h>

bigtime_t
system_time(void)
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t
snooze(bigtime_t microseconds)
{
	if (microseconds < 0)
		return B_BAD_VALUE;
	struct timespec left;
	left.tv_sec = time_t(microseconds / 1000000);
	left.tv_nsec = long(microseconds % 1000000) * 1000;
	// A signal cuts the sleep short; the caller asked for the whole of it.
	while (nanosleep(&left, &left) != 0) {
		if (errno != EINTR)
			return B_ERROR;
	}
	return B_OK;
}

thread_id
find_thread(const char* name)
{
	if (name != NULL)
		return B_NAME_NOT_FOUND;
	return thread_id(syscall(SYS_gettid));
}
