// The kits' status for an errno value.
#ifndef KIV_HOST_ERRNO_STATUS_H
#define KIV_HOST_ERRNO_STATUS_H

#include <SupportDefs.h>

namespace host {

status_t statusFromErrno(int error);

} // namespace host

#endif // KIV_HOST_ERRNO_STATUS_H
