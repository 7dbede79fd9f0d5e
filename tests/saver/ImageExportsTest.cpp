// The add-on image as the host sees it before loading it.
#include "ElfSymbols.h"

#include <elf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

std::string
addOnPath()
{
	const char* build = std::getenv("KIV_BUILD_DIR");
	return std::string(build != NULL ? build : "build") + "/add-ons/Kiv_Tunnel";
}

// The maps are compared whole: an extra symbol, a missing one or a changed type each fails the
// test.
TEST(AddOnImage, ExportsExactlyTheEntryAndTheVersion)
{
	ElfDynamic image = readElfDynamic(addOnPath());
	std::map<std::string, int> expected
		= {{"instantiate_screen_saver", STT_FUNC}, {"saverVersionID", STT_OBJECT}};
	EXPECT_EQ(image.exported, expected);
}

// Needed libraries are searched for one by one, so their order does not matter and further ones
// are allowed. The soname must match exactly, without a folder or suffix.
TEST(AddOnImage, NamesItselfAndNeedsTheKits)
{
	ElfDynamic image = readElfDynamic(addOnPath());
	EXPECT_EQ(image.soname, "Kiv_Tunnel");
	for (const char* library : {"libbe.so", "libscreensaver.so", "libroot.so"}) {
		EXPECT_NE(std::find(image.needed.begin(), image.needed.end(), library), image.needed.end())
			<< library;
	}
}

} // namespace
