// The kernel kit: add-on images, time and thread ids.
#include <OS.h>
#include <image.h>

#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <string>
#include <thread>

namespace {

// Loads the test add-on through the kernel kit and checks what its image id gives while loaded and
// after unloading, then tries refused loads, thread ids and sleeping. The tests share no state and
// need no order among themselves. Within the add-on test the order matters: symbols are used
// before unload_add_on, and the stale id is tried after it. realPath brings the configured path
// into the resolved form that image_info reports, and gives the path back unchanged when it cannot
// be resolved.
std::string
realPath(const char* path)
{
	char resolved[PATH_MAX];
	return realpath(path, resolved) != NULL ? resolved : path;
}

TEST(Image, LoadedAddOnGivesItsSymbolsAndItsPath)
{
	image_id image = load_add_on(KIV_TEST_ADDON);
	ASSERT_GT(image, 0);

	void* function = NULL;
	ASSERT_EQ(
		get_image_symbol(image, "kiv_test_addon_answer", B_SYMBOL_TYPE_TEXT, &function), B_OK);
	EXPECT_EQ(reinterpret_cast<int (*)()>(function)(), 42);
	void* value = NULL;
	ASSERT_EQ(get_image_symbol(image, "kivTestAddOnValue", B_SYMBOL_TYPE_DATA, &value), B_OK);
	EXPECT_EQ(*static_cast<int*>(value), 7);
	EXPECT_EQ(
		get_image_symbol(image, "no_such_symbol", B_SYMBOL_TYPE_ANY, &value), B_MISSING_SYMBOL);

	image_info info;
	ASSERT_EQ(get_image_info(image, &info), B_OK);
	EXPECT_EQ(info.id, image);
	EXPECT_EQ(info.type, B_ADD_ON_IMAGE);
	EXPECT_EQ(std::string(info.name), realPath(KIV_TEST_ADDON));
	EXPECT_NE(info.text, nullptr);
	EXPECT_GT(info.text_size, 0);

	ASSERT_EQ(unload_add_on(image), B_OK);
	EXPECT_EQ(get_image_info(image, &info), B_BAD_IMAGE_ID);
	EXPECT_EQ(unload_add_on(image), B_BAD_IMAGE_ID);
	EXPECT_EQ(get_image_symbol(image, "kiv_test_addon_answer", B_SYMBOL_TYPE_ANY, &function),
		B_BAD_IMAGE_ID);

	// A new load of the same file is a new image.
	image_id again = load_add_on(KIV_TEST_ADDON);
	ASSERT_GT(again, image);
	EXPECT_EQ(unload_add_on(again), B_OK);
}

TEST(Image, OnlyLoadedImagesHaveInformation)
{
	image_info info;
	// Every byte gets the pattern 0x5a, so a write to name by one of the failing calls shows in
	// the check after the loop.
	memset(&info, 0x5a, sizeof(info));
	for (image_id id : {0, -1, 12345, INT32_MAX, INT32_MIN})
		EXPECT_EQ(get_image_info(id, &info), B_BAD_IMAGE_ID) << id;
	// The information is left alone on failure.
	EXPECT_EQ(static_cast<unsigned char>(info.name[0]), 0x5a);
}

TEST(Image, FilesThatAreNoImagesAreRefused)
{
	EXPECT_EQ(load_add_on("/nonexistent/Kiv_Tunnel"), B_ENTRY_NOT_FOUND);
	EXPECT_LT(load_add_on(""), 0);
	EXPECT_LT(load_add_on(NULL), 0);
	EXPECT_EQ(load_add_on("/tmp"), B_IS_A_DIRECTORY);

	std::string path = testing::TempDir() + "not-an-image";
	std::ofstream(path) << "plain text, not an ELF image\n";
	EXPECT_EQ(load_add_on(path.c_str()), B_NOT_AN_EXECUTABLE);
	remove(path.c_str());
}

TEST(KernelThreads, ThreadIdsAreTheCallersOwn)
{
	thread_id here = find_thread(NULL);
	thread_id there = -1;
	std::thread other([&] { there = find_thread(NULL); });
	// The join makes the other thread's write to there complete before it is read, so no lock is
	// needed.
	other.join();
	EXPECT_GT(here, 0);
	EXPECT_GT(there, 0);
	EXPECT_NE(here, there);
	EXPECT_EQ(find_thread(NULL), here);
	EXPECT_LT(find_thread("some name"), 0);
}

TEST(Kernel, SnoozeSleepsAtLeastAsLongAsAsked)
{
	bigtime_t before = system_time();
	ASSERT_EQ(snooze(15000), B_OK);
	bigtime_t after = system_time();
	// Only the lower bound is checked, in microseconds: a busy machine may wake the thread much
	// later.
	EXPECT_GE(after - before, 15000);
	EXPECT_EQ(snooze(-1), B_BAD_VALUE);
}

} // namespace
