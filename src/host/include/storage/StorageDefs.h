// Lengths of paths, file names and attribute names, and BFile's open modes.
#ifndef _STORAGE_DEFS_H
#define _STORAGE_DEFS_H

#include <fcntl.h>
#include <limits.h>

#ifndef B_PATH_NAME_LENGTH
#define B_PATH_NAME_LENGTH 1024
#endif
#define B_FILE_NAME_LENGTH 256
// 256 - 1 = 255; B_MIME_TYPE_LENGTH derives from it: 255 - 15 = 240.
#define B_ATTR_NAME_LENGTH (B_FILE_NAME_LENGTH - 1)

// Open modes of BFile.
#define B_READ_ONLY O_RDONLY
#define B_WRITE_ONLY O_WRONLY
#define B_READ_WRITE O_RDWR
#define B_FAIL_IF_EXISTS O_EXCL
#define B_CREATE_FILE O_CREAT
#define B_ERASE_FILE O_TRUNC
#define B_OPEN_AT_END O_APPEND

#endif // _STORAGE_DEFS_H
