// Shared-memory XRGB8888 buffers the compositor reads, and a pair of them drawn into in turn.
#ifndef SAVERHOST_WAYLAND_SHM_BUFFERS_H
#define SAVERHOST_WAYLAND_SHM_BUFFERS_H

#include <PixelBuffer.h>
#include <SupportDefs.h>

#include <array>
#include <cstddef>
#include <memory>

struct wl_buffer;
struct wl_shm;

namespace saverhost {

// Pixels that the compositor reads from our memory: one wl_buffer of XRGB8888, which is the
// kits' B_RGB32 layout byte for byte, in a memory file of its own.
class ShmBuffer {
public:
	// Throws Failure when the memory cannot be had.
	ShmBuffer(wl_shm* shm, int32 width, int32 height);
	~ShmBuffer();
	ShmBuffer(const ShmBuffer&) = delete;
	ShmBuffer& operator=(const ShmBuffer&) = delete;

	wl_buffer* Buffer() const { return fBuffer; }
	int32 Width() const { return fPixels.Width(); }
	int32 Height() const { return fPixels.Height(); }
	uint32_t* Row(int32 y) { return fPixels.Row32(y); }
	host::PixelBuffer& Pixels() { return fPixels; }

	// Between an attach and the compositor's release the buffer is the compositor's to read.
	bool Busy() const { return fBusy; }
	void MarkBusy() { fBusy = true; }

private:
	static void HandleRelease(void* data, wl_buffer* buffer);

	size_t fBytes = 0;
	void* fMemory = nullptr;
	host::PixelBuffer fPixels; // the shared memory, which the buffer does not own
	wl_buffer* fBuffer = nullptr;
	bool fBusy = false;
};

// Two buffers taken in turn: the next frame is drawn into one while the compositor shows the
// other.
class ShmBufferPair {
public:
	explicit ShmBufferPair(wl_shm* shm) :
		fShm(shm)
	{
	}

	// A buffer of this size that the compositor does not hold, made anew when the size has
	// changed; nullptr while the compositor holds both.
	ShmBuffer* Free(int32 width, int32 height);

private:
	wl_shm* fShm;
	std::array<std::unique_ptr<ShmBuffer>, 2> fBuffers;
};

} // namespace saverhost

#endif
