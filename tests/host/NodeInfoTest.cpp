// Tracker icons: in the file's attribute, or else in its own resources; neither is an error.
#include <Bitmap.h>
#include <File.h>
#include <NodeInfo.h>
#include <image.h>

#include "BitmapPrivate.h"
#include "IconSource.h"
#include "Resources.h"
#include "StorageFixture.h"

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A large icon whose pixels count up from seed, and the mini icon beside it.
iconsource::Icon
countingIcon(uint8 seed)
{
	iconsource::Icon icon;
	// The cast wraps at 256, so the pattern repeats every 256 pixels: with seed 1, pixel 254 is
	// 255 and pixel 255 is 0.
	for (int32 i = 0; i < 32 * 32; i++)
		icon.large.push_back(uint8(seed + i));
	// Steps by 3 instead of 1, so the mini icon cannot be mistaken for a piece of the large one.
	for (int32 i = 0; i < 16 * 16; i++)
		icon.mini.push_back(uint8(seed + 3 * i));
	return icon;
}

// The bitmap's pixels without its row padding.
std::vector<uint8>
pixelsOf(const BBitmap& bitmap)
{
	std::vector<uint8> pixels;
	const host::PixelBuffer& rows = *host::pixelsOf(&bitmap);
	// Copied row by row through RowBits, because a row in memory may be longer than the bitmap is
	// wide.
	for (int32 y = 0; y < rows.Height(); y++)
		pixels.insert(pixels.end(), rows.RowBits(y), rows.RowBits(y) + rows.Width());
	return pixels;
}

class NodeInfoTest : public StorageTest {
protected:
	// The icon the Tracker would show for the file, or the status why not.
	status_t trackerIcon(
		const std::string& path, std::vector<uint8>* pixels, icon_size which = B_LARGE_ICON)
	{
		// Declared before info, which reads through it, so it is destroyed after it.
		BFile file;
		status_t status = file.SetTo(path.c_str(), B_READ_ONLY);
		if (status != B_OK)
			return status;
		BNodeInfo info(&file);
		// The icon size is its side in pixels and a BRect includes both edges, so 32 gives a last
		// coordinate of 31.
		float last = float(which - 1);
		BBitmap icon(BRect(0, 0, last, last), B_CMAP8);
		status = info.GetTrackerIcon(&icon, which);
		// On failure pixels stays as it was, which the test of files without icons relies on.
		if (status == B_OK)
			*pixels = pixelsOf(icon);
		return status;
	}

	std::string copyWithoutAttributes(const std::string& from, const std::string& name)
	{
		std::string to = fFolder + "/" + name;
		std::filesystem::copy_file(from, to);
		// listxattr returns the size of the name list, so 0 means that no attribute came along.
		// Otherwise an icon found in the copy would prove nothing about its resources.
		EXPECT_EQ(listxattr(to.c_str(), NULL, 0), 0);
		return to;
	}
};

TEST_F(NodeInfoTest, AttachedIconIsFoundInTheAttributeAndInsideAPlainCopy)
{
	std::string path = file("addon", std::string(100, 'x'));
	iconsource::Icon icon = countingIcon(1);
	bool attributes = false;
	ASSERT_EQ(iconsource::attach(path.c_str(), icon, &attributes), B_OK);
	// Asserted because the attribute is read directly further down; without it the rest of the
	// test has no meaning.
	ASSERT_TRUE(attributes);

	std::vector<uint8> pixels;
	ASSERT_EQ(trackerIcon(path, &pixels), B_OK);
	EXPECT_EQ(pixels, icon.large);
	ASSERT_EQ(trackerIcon(path, &pixels, B_MINI_ICON), B_OK);
	EXPECT_EQ(pixels, icon.mini);

	// The attribute is the Tracker's: 'ICON' and 1024 bytes.
	std::vector<uint8> raw(2048);
	// 1028 bytes are 4 of type and 32 * 32 of pixels. The buffer is larger than that, so a longer
	// attribute would show in the result.
	ASSERT_EQ(getxattr(path.c_str(), "user.BEOS:L:STD_ICON", raw.data(), raw.size()), 1028);
	// 'ICON' stored as a little-endian word reads backwards in memory.
	EXPECT_EQ(memcmp(raw.data(), "NOCI", 4), 0);

	// A copy that lost the attribute still has the icon, from the file's own resources; and
	// GetIcon, which reads the attribute only, has none.
	std::string copy = copyWithoutAttributes(path, "copy");
	ASSERT_EQ(trackerIcon(copy, &pixels), B_OK);
	EXPECT_EQ(pixels, icon.large);
	BFile file(copy.c_str(), B_READ_ONLY);
	BNodeInfo info(&file);
	BBitmap bitmap(BRect(0, 0, 31, 31), B_CMAP8);
	EXPECT_EQ(info.GetIcon(&bitmap, B_LARGE_ICON), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeInfoTest, AttributeComesBeforeTheResources)
{
	std::string path = file("both");
	bool attributes;
	ASSERT_EQ(iconsource::attach(path.c_str(), countingIcon(1), &attributes), B_OK);
	BFile file(path.c_str(), B_READ_WRITE);
	BNodeInfo info(&file);
	BBitmap other(BRect(0, 0, 31, 31), B_CMAP8);
	// One flat colour makes the two sources disagree: the attribute will hold 9 everywhere, while
	// the resources still hold the counting pattern.
	memset(other.Bits(), 9, size_t(other.BitsLength()));
	ASSERT_EQ(info.SetIcon(&other, B_LARGE_ICON), B_OK);

	std::vector<uint8> pixels;
	ASSERT_EQ(trackerIcon(path, &pixels), B_OK);
	EXPECT_EQ(pixels, std::vector<uint8>(1024, 9));
}

TEST_F(NodeInfoTest, FileWithNoIconHasNone)
{
	std::vector<uint8> pixels;
	EXPECT_EQ(trackerIcon(file("plain"), &pixels), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(trackerIcon(file("empty", ""), &pixels), B_ENTRY_NOT_FOUND);
	EXPECT_TRUE(pixels.empty());
}

TEST_F(NodeInfoTest, DamagedResourcesAreNoIcon)
{
	// A trailer that promises more than the file holds, and one with a bad version.
	auto trailer = [](uint32 count, uint32 length, uint32 version) {
		std::string bytes;
		// Each word is appended lowest byte first, 12 bytes for the three.
		for (uint32 value : {count, length, version})
			for (int shift = 0; shift < 32; shift += 8)
				bytes += char(value >> shift);
		// The length of 8 takes in the literal's terminating zero, so the whole trailer is 20
		// bytes.
		return bytes + std::string("KIVRSRC", 8);
	};
	// The file is 70 bytes long, 50 of filler and 20 of trailer, but the trailer claims 100000.
	std::string promise = file("promise", std::string(50, 'x') + trailer(1, 100000, 1));
	std::string badVersion = file("version", std::string(50, 'x') + trailer(0, 0, 2));
	std::vector<uint8> pixels;
	// Damage is reported just like a missing icon, so a caller has one case to handle.
	EXPECT_EQ(trackerIcon(promise, &pixels), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(trackerIcon(badVersion, &pixels), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeInfoTest, BitmapsOfAnotherSizeOrSpaceAreRefused)
{
	std::string path = file("icon");
	bool attributes;
	ASSERT_EQ(iconsource::attach(path.c_str(), countingIcon(1), &attributes), B_OK);
	BFile file(path.c_str(), B_READ_ONLY);
	BNodeInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	BBitmap mini(BRect(0, 0, 15, 15), B_CMAP8);
	BBitmap rgb(BRect(0, 0, 31, 31), B_RGB32);
	// One thing is wrong at a time: first the size with the right colour space, then the colour
	// space with the right size. The 24 further down is neither of the two icon sizes.
	EXPECT_EQ(info.GetTrackerIcon(&mini, B_LARGE_ICON), B_BAD_VALUE);
	EXPECT_EQ(info.GetTrackerIcon(&rgb, B_LARGE_ICON), B_BAD_VALUE);
	EXPECT_EQ(info.GetTrackerIcon(NULL, B_LARGE_ICON), B_BAD_VALUE);
	EXPECT_EQ(info.GetTrackerIcon(&mini, icon_size(24)), B_BAD_VALUE);

	BNodeInfo unset;
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	// Never opened, so SetTo has no node to take and must refuse it.
	BFile closed;
	EXPECT_EQ(unset.SetTo(&closed), B_BAD_VALUE);
}

TEST_F(NodeInfoTest, AttachingAgainReplacesTheResourcesAndKeepsTheFile)
{
	std::string contents = "the file's own bytes";
	std::string path = file("again", contents);
	bool attributes;
	ASSERT_EQ(iconsource::attach(path.c_str(), countingIcon(1), &attributes), B_OK);
	off_t once = off_t(std::filesystem::file_size(path));
	ASSERT_EQ(iconsource::attach(path.c_str(), countingIcon(2), &attributes), B_OK);
	// Both icons have the same size, so equal lengths mean that the old resources were replaced
	// and not added to.
	EXPECT_EQ(off_t(std::filesystem::file_size(path)), once);

	std::string copy = copyWithoutAttributes(path, "again-copy");
	std::vector<uint8> pixels;
	ASSERT_EQ(trackerIcon(copy, &pixels), B_OK);
	// Read through the copy, which has no attribute, so this is the icon in the resources and it
	// must be the second one.
	EXPECT_EQ(pixels, countingIcon(2).large);

	int fd = open(path.c_str(), O_RDWR);
	ASSERT_GE(fd, 0);
	// An empty list takes the resources off again, trailer included, which leaves just the 20
	// bytes the file began with.
	EXPECT_EQ(host::writeResources(fd, {}), B_OK);
	close(fd);
	EXPECT_EQ(std::filesystem::file_size(path), contents.size());
}

// The add-on's road: an image with its icon attached still loads, and knows its own path.
TEST_F(NodeInfoTest, IconOfALoadedAddOnIsFoundThroughItsImage)
{
	// Works on a copy, so the built add-on that other tests load stays unchanged.
	std::string addOn = fFolder + "/Addon.so";
	std::filesystem::copy_file(KIV_TEST_ADDON, addOn);
	bool attributes;
	ASSERT_EQ(iconsource::attach(addOn.c_str(), countingIcon(5), &attributes), B_OK);
	std::string copy = copyWithoutAttributes(addOn, "Copied.so");

	// The first path has both the attribute and the resources, the second only the resources, so
	// both ways to the icon are taken.
	for (const std::string& path : {addOn, copy}) {
		image_id image = load_add_on(path.c_str());
		ASSERT_GT(image, 0) << path;
		image_info imageInfo;
		ASSERT_EQ(get_image_info(image, &imageInfo), B_OK);
		std::vector<uint8> pixels;
		// The path comes from the image's information and not from the loop, the way code inside
		// an add-on would find its own file.
		EXPECT_EQ(trackerIcon(imageInfo.name, &pixels), B_OK) << path;
		EXPECT_EQ(pixels, countingIcon(5).large);
		EXPECT_EQ(unload_add_on(image), B_OK);
	}
}

} // namespace
