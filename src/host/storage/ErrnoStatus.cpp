// The errno values the storage kit meets, each mapped to the kits' status; B_ERROR for others.
#include "ErrnoStatus.h"

#include <errno.h>

namespace host {

status_t
statusFromErrno(int error)
{
	switch (error) {
		case 0:
			return B_OK;
		case ENOENT:
			return B_ENTRY_NOT_FOUND;
		case EACCES:
		case EPERM:
			return B_PERMISSION_DENIED;
		case EISDIR:
			return B_IS_A_DIRECTORY;
		case ENOTDIR:
			return B_NOT_A_DIRECTORY;
		case EEXIST:
			return B_FILE_EXISTS;
		case ENAMETOOLONG:
			return B_NAME_TOO_LONG;
		case EMFILE:
		case ENFILE:
			return B_NO_MORE_FDS;
		case ENOMEM:
			return B_NO_MEMORY;
		case EROFS:
			return B_READ_ONLY_DEVICE;
		case ENOSPC:
			return B_DEVICE_FULL;
		case EINVAL:
			return B_BAD_VALUE;
		case EBADF:
			return B_FILE_ERROR;
		case EIO:
			return B_IO_ERROR;
		case E2BIG:
		case ERANGE:
			return B_BAD_VALUE;
		default:
			return B_ERROR;
	}
}

} // namespace host
