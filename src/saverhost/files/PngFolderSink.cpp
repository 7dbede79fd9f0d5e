// The frames' folder created up front, each frame written to its numbered PNG as it comes.
#include "files/PngFolderSink.h"

#include "support/Failure.h"
#include "pictures/PictureFiles.h"

#include <cstdio>

namespace saverhost {

PngFolderSink::PngFolderSink(std::filesystem::path folder) :
	fFolder(std::move(folder))
{
	std::error_code error;
	std::filesystem::create_directories(fFolder, error);
	if (error)
		throw Failure(
			fFolder.string() + ": cannot create the folder for the frames: " + error.message());
}

std::filesystem::path
PngFolderSink::FileFor(const std::filesystem::path& folder, int32 index)
{
	char name[32];
	std::snprintf(name, sizeof name, "frame-%05d.png", int(index));
	return folder / name;
}

void
PngFolderSink::Frame(const host::PixelBuffer& frame, int32 index, bigtime_t)
{
	writePng(FileFor(fFolder, index), frame);
}

} // namespace saverhost
