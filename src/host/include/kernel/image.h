// Loaded images (add-ons) and their symbols.
#ifndef _IMAGE_H
#define _IMAGE_H

#include <OS.h>
#include <limits.h>
#include <sys/types.h>

#ifndef MAXPATHLEN
#define MAXPATHLEN 1024
#endif

typedef int32 image_id;

typedef enum { B_APP_IMAGE = 1, B_LIBRARY_IMAGE, B_ADD_ON_IMAGE, B_SYSTEM_IMAGE } image_type;

typedef struct {
	image_id id;
	image_type type;
	int32 sequence;
	int32 init_order;
	void (*init_routine)();
	void (*term_routine)();
	dev_t device;
	ino_t node;
	char name[MAXPATHLEN]; // the path of the image's file
	void* text;
	void* data;
	int32 text_size;
	int32 data_size;
	int32 api_version;
	int32 abi;
} image_info;

#define B_SYMBOL_TYPE_DATA 0x1
#define B_SYMBOL_TYPE_TEXT 0x2
#define B_SYMBOL_TYPE_ANY 0x5

#ifdef __cplusplus
extern "C" {
#endif

// Loads the image at path; a positive id on success, a negative error otherwise.
image_id load_add_on(const char* path);
status_t unload_add_on(image_id image);
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);
// Fails with B_BAD_IMAGE_ID for an id that is not a loaded image, B_BAD_VALUE for a size that is
// not this structure's.
status_t _get_image_info(image_id image, image_info* info, size_t size);

#ifdef __cplusplus
}
#endif

#define get_image_info(image, info) _get_image_info((image), (info), sizeof(*(info)))

#endif // _IMAGE_H
