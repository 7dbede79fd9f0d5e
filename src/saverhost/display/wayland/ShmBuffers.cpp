// Buffers in a memfd mapped here and shared as a wl_shm pool; the compositor's release tracked.
#include "display/wayland/ShmBuffers.h"

#include "support/Failure.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace saverhost {

namespace {

std::string
sizeText(int32 width, int32 height)
{
	return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int32 width, int32 height)
{
	// The pool's size and stride are ints in the protocol.
	if (width <= 0 || height <= 0 || width > INT_MAX / 4 / height)
		throw Failure("a " + sizeText(width, height) + " buffer does not fit a Wayland surface");
	// The check above keeps this within INT_MAX, so the int32_t cast for the pool below loses
	// nothing. At a height of 1080 the widest buffer allowed is 536870911 / 1080 = 497102 pixels.
	fBytes = size_t(width) * 4 * size_t(height);
	const int fd = memfd_create("saverhost-frame", MFD_CLOEXEC);
	if (fd < 0)
		throw Failure("cannot make the memory of a Wayland buffer: " + systemError(errno));
	if (ftruncate(fd, off_t(fBytes)) != 0) {
		// close may change errno, so the cause is kept first. A constructor that throws runs no
		// destructor, so the descriptor must be closed here.
		const int error = errno;
		close(fd);
		throw Failure(
			"cannot make a " + sizeText(width, height) + " Wayland buffer: " + systemError(error));
	}
	void* memory = mmap(nullptr, fBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
	if (memory == MAP_FAILED) {
		const int error = errno;
		close(fd);
		throw Failure(
			"cannot map a " + sizeText(width, height) + " Wayland buffer: " + systemError(error));
	}
	fMemory = memory;
	fPixels = host::PixelBuffer::Wrap(memory, width, height, B_RGB32, width * 4);
	wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(fBytes));
	fBuffer = wl_shm_pool_create_buffer(
		pool, 0, width, height, fPixels.BytesPerRow(), WL_SHM_FORMAT_XRGB8888);
	// The buffer keeps what it needs of the pool and of the file.
	wl_shm_pool_destroy(pool);
	close(fd);
	// The listener holds this object's address, so the object must not move; ShmBufferPair keeps
	// it behind a pointer.
	static const wl_buffer_listener listener = {HandleRelease};
	wl_buffer_add_listener(fBuffer, &listener, this);
}

ShmBuffer::~ShmBuffer()
{
	// The proxy goes first, so no later release event can reach a destroyed object.
	wl_buffer_destroy(fBuffer);
	munmap(fMemory, fBytes);
}

void
ShmBuffer::HandleRelease(void* data, wl_buffer*)
{
	static_cast<ShmBuffer*>(data)->fBusy = false;
}

ShmBuffer*
ShmBufferPair::Free(int32 width, int32 height)
{
	for (std::unique_ptr<ShmBuffer>& buffer : fBuffers) {
		if (buffer != nullptr && buffer->Busy())
			continue;
		// The new buffer is made before the old one is dropped, so a Failure leaves the old one in
		// place. A busy buffer of the wrong size is passed over until its release.
		if (buffer == nullptr || buffer->Width() != width || buffer->Height() != height)
			buffer = std::make_unique<ShmBuffer>(fShm, width, height);
		return buffer.get();
	}
	return nullptr;
}

} // namespace saverhost
