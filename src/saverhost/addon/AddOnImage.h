// A loaded screen-saver add-on image that makes savers through its entry; unloaded when it goes.
#ifndef SAVERHOST_ADD_ON_IMAGE_H
#define SAVERHOST_ADD_ON_IMAGE_H

#include <ScreenSaver.h>
#include <image.h>

#include <filesystem>
#include <memory>
#include <string>

class BMessage;

namespace saverhost {

// A loaded screen-saver add-on image with its entry resolved; unloaded when it goes. Every
// failure is a Failure naming the file and what went wrong.
class AddOnImage {
public:
	explicit AddOnImage(std::filesystem::path path);
	~AddOnImage();
	AddOnImage(const AddOnImage&) = delete;
	AddOnImage& operator=(const AddOnImage&) = delete;

	const std::filesystem::path& Path() const { return fPath; }
	// The add-on's name: its file name, which also names its settings.
	std::string Name() const { return fPath.filename().string(); }
	image_id Id() const { return fImage; }

	// Creates the saver from the state message through the image's entry. The saver must be
	// deleted before this image goes.
	std::unique_ptr<BScreenSaver> Instantiate(BMessage* state) const;

private:
	std::filesystem::path fPath;
	image_id fImage = -1;
	decltype(&instantiate_screen_saver) fEntry = nullptr;
};

} // namespace saverhost

#endif
