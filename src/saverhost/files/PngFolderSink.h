// A run written as a folder of PNGs, one per frame, numbered from frame-00000.png.
#ifndef SAVERHOST_PNG_FOLDER_SINK_H
#define SAVERHOST_PNG_FOLDER_SINK_H

#include "files/FrameSink.h"

#include <filesystem>

namespace saverhost {

// One PNG per frame, frame-00000.png and up, holding exactly the frame's pixels.
class PngFolderSink : public FrameSink {
public:
	// Creates the folder; throws Failure when it cannot.
	explicit PngFolderSink(std::filesystem::path folder);

	void Frame(const host::PixelBuffer& frame, int32 index, bigtime_t tickSize) override;
	void Finish() override {}

	static std::filesystem::path FileFor(const std::filesystem::path& folder, int32 index);

private:
	std::filesystem::path fFolder;
};

} // namespace saverhost

#endif
