// Add-on images through the dynamic loader. Ids count up from 1 and are never handed out twice
// in a process, so a stale id can never name a later image.
#include <image.h>

#include "ImageFile.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <new>
#include <string>

namespace {

// Each entry owns one dlopen reference, which unload_add_on gives back. Loading the same file
// twice makes two entries with different ids, and the loader counts both references.
struct LoadedImage {
	void* handle;
	std::string path;
	dev_t device;
	ino_t node;
};

struct ImageTable {
	std::mutex lock;
	std::map<image_id, LoadedImage> images;
	// Changed only under lock.
	image_id nextId = 1;
};

ImageTable&
imageTable()
{
	static ImageTable table;
	return table;
}

// Input and output of findSegments: base picks the object, and the rest stays NULL or 0 for a
// segment it lacks.
struct SegmentQuery {
	ElfW(Addr) base;
	void* text;
	void* data;
	int32 textSize;
	int32 dataSize;
};

// Finds the loaded object by its load address and reads its executable and writable segments.
int
findSegments(struct dl_phdr_info* info, size_t, void* context)
{
	SegmentQuery* query = static_cast<SegmentQuery*>(context);
	// Returning 0 makes dl_iterate_phdr go on to the next object; the 1 at the end stops it.
	if (info->dlpi_addr != query->base)
		return 0;
	for (ElfW(Half) i = 0; i < info->dlpi_phnum; i++) {
		const ElfW(Phdr)& header = info->dlpi_phdr[i];
		if (header.p_type != PT_LOAD)
			continue;
		void* start = reinterpret_cast<void*>(info->dlpi_addr + header.p_vaddr);
		// The size in memory, not in the file, so zero-filled data counts too; larger sizes are
		// capped to fit int32.
		int32 size = header.p_memsz > INT32_MAX ? INT32_MAX : int32(header.p_memsz);
		// The first match wins. A segment both executable and writable becomes text, or data if
		// text is already taken.
		if ((header.p_flags & PF_X) != 0 && query->text == NULL) {
			query->text = start;
			query->textSize = size;
		} else if ((header.p_flags & PF_W) != 0 && query->data == NULL) {
			query->data = start;
			query->dataSize = size;
		}
	}
	return 1;
}

#if defined(__x86_64__)
const unsigned char kNativeClass = ELFCLASS64;
const ElfW(Half) kNativeMachine = EM_X86_64;
#elif defined(__i386__)
const unsigned char kNativeClass = ELFCLASS32;
const ElfW(Half) kNativeMachine = EM_386;
#endif

bool
readAt(int descriptor, void* into, size_t length, uint64 offset)
{
	// A short read counts as failure, so callers never look at a half-filled structure.
	return pread(descriptor, into, length, off_t(offset)) == ssize_t(length);
}

// Every part the loader maps or reads must lie inside the file; sums are formed only after
// each term is known to be below the size, so none can wrap.
const char*
problemOf(int descriptor)
{
	struct stat status;
	if (fstat(descriptor, &status) != 0 || status.st_size < 0)
		return NULL;
	const uint64 size = uint64(status.st_size);
	ElfW(Ehdr) header;
	if (!readAt(descriptor, &header, sizeof(header), 0))
		return "too short to be an image";
	if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
		return "not an ELF image";
	// Reading a native header first is harmless: these fields sit at the same offsets in 32-bit
	// and 64-bit files.
	if (header.e_ident[EI_CLASS] != kNativeClass || header.e_ident[EI_DATA] != ELFDATA2LSB
		|| header.e_machine != kNativeMachine)
		return "built for another kind of machine";
	if (header.e_type != ET_DYN)
		return "not a shared object";
	// With 64-byte offset, 9 headers of 56 bytes and a 500-byte file, 504 > 436 is refused.
	if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phoff > size
		|| uint64(header.e_phnum) * sizeof(ElfW(Phdr)) > size - header.e_phoff)
		return "damaged: its program headers lie outside the file";
	for (ElfW(Half) i = 0; i < header.e_phnum; i++) {
		ElfW(Phdr) segment;
		if (!readAt(descriptor, &segment, sizeof(segment),
				header.e_phoff + uint64(i) * sizeof(ElfW(Phdr))))
			return "damaged: its program headers cannot be read";
		if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC)
			continue;
		// Compares the file size of the segment, since memory beyond it is zero-filled and needs
		// no bytes in the file.
		if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
			return "cut short: parts of its code and data are missing";
	}
	return NULL;
}

} // namespace

const char*
host::imageFileProblem(const char* path)
{
	const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
		return NULL;
	const char* problem = problemOf(descriptor);
	close(descriptor);
	return problem;
}

image_id
load_add_on(const char* path)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;
	struct stat status;
	if (stat(path, &status) != 0)
		return B_ENTRY_NOT_FOUND;
	if (S_ISDIR(status.st_mode))
		return B_IS_A_DIRECTORY;

	// Must precede dlopen, which maps the file. A file that cannot be opened passes here and fails
	// there.
	if (host::imageFileProblem(path) != NULL)
		return B_NOT_AN_EXECUTABLE;

	// A name without a slash would send dlopen searching the library directories; the resolved
	// path names exactly this file.
	char resolved[PATH_MAX];
	const char* fullPath = realpath(path, resolved) != NULL ? resolved : path;
	// RTLD_NOW makes unresolved functions fail here instead of at their first call. The table is
	// not yet locked, so the image's constructors may load add-ons themselves.
	void* handle = dlopen(fullPath, RTLD_NOW | RTLD_LOCAL);
	if (handle == NULL)
		return B_NOT_AN_EXECUTABLE;

	ImageTable& table = imageTable();
	std::lock_guard<std::mutex> guard(table.lock);
	// Keeps the increment from overflowing; the last id handed out is INT32_MAX - 1.
	if (table.nextId == INT32_MAX) {
		dlclose(handle);
		return B_ERROR;
	}
	image_id id = table.nextId++;
	try {
		table.images.emplace(id, LoadedImage{handle, fullPath, status.st_dev, status.st_ino});
	} catch (const std::bad_alloc&) {
		// An image the table cannot name could never be unloaded.
		dlclose(handle);
		return B_NO_MEMORY;
	}
	return id;
}

status_t
unload_add_on(image_id image)
{
	void* handle;
	{
		ImageTable& table = imageTable();
		std::lock_guard<std::mutex> guard(table.lock);
		auto found = table.images.find(image);
		if (found == table.images.end())
			return B_BAD_IMAGE_ID;
		handle = found->second.handle;
		// Erased before closing, so of two threads unloading the same id only one gets the handle
		// and the other gets B_BAD_IMAGE_ID.
		table.images.erase(found);
	}
	// Outside the table's lock: the image's destructors may load or unload images themselves.
	return dlclose(handle) == 0 ? B_OK : B_ERROR;
}

status_t
get_image_symbol(image_id image, const char* name, int32, void** location)
{
	if (name == NULL || location == NULL)
		return B_BAD_VALUE;
	ImageTable& table = imageTable();
	// Held through dlsym, so no other thread can unload this id's handle meanwhile.
	std::lock_guard<std::mutex> guard(table.lock);
	auto found = table.images.find(image);
	if (found == table.images.end())
		return B_BAD_IMAGE_ID;
	// Clears any earlier error: a symbol's value may itself be NULL, and only a fresh dlerror
	// tells that from a missing one.
	dlerror();
	void* symbol = dlsym(found->second.handle, name);
	if (symbol == NULL && dlerror() != NULL)
		return B_MISSING_SYMBOL;
	*location = symbol;
	return B_OK;
}

status_t
_get_image_info(image_id image, image_info* info, size_t size)
{
	// The size tells which layout of the structure the caller was built with.
	if (info == NULL || size != sizeof(image_info))
		return B_BAD_VALUE;
	ImageTable& table = imageTable();
	std::lock_guard<std::mutex> guard(table.lock);
	auto found = table.images.find(image);
	if (found == table.images.end())
		return B_BAD_IMAGE_ID;
	const LoadedImage& loaded = found->second;
	// Equal is too long as well, because the terminating NUL needs a byte. On failure info is left
	// untouched.
	if (loaded.path.size() >= sizeof(info->name))
		return B_NAME_TOO_LONG;

	memset(info, 0, sizeof(*info));
	info->id = image;
	info->type = B_ADD_ON_IMAGE;
	info->sequence = image;
	info->device = loaded.device;
	info->node = loaded.node;
	memcpy(info->name, loaded.path.c_str(), loaded.path.size() + 1);

	struct link_map* map = NULL;
	// If the loader gives no link map, the segment fields stay zero and the call still succeeds.
	if (dlinfo(loaded.handle, RTLD_DI_LINKMAP, &map) == 0 && map != NULL) {
		SegmentQuery query = {map->l_addr, NULL, NULL, 0, 0};
		dl_iterate_phdr(findSegments, &query);
		info->text = query.text;
		info->data = query.data;
		info->text_size = query.textSize;
		info->data_size = query.dataSize;
	}
	return B_OK;
}
