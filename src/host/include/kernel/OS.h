// Threads and time, as the kernel kit offers them.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 sem_id;

#define B_INFINITE_TIMEOUT (INT64_MAX)

#ifdef __cplusplus
extern "C" {
#endif

// Microseconds since an arbitrary, steady point in time.
bigtime_t system_time(void);
status_t snooze(bigtime_t microseconds);
// The calling thread's id when name is NULL; other names are not looked up.
thread_id find_thread(const char* name);

#ifdef __cplusplus
}
#endif

#endif // _OS_H
