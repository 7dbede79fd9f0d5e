// An add-on's option file is its own data beside it: what it says of each number (the bounds
// and the default) must be what the add-on itself does, or XScreenSaver's slider and the
// host's panel would disagree.
#include "addon/AddOnImage.h"
#include "run/MainScreen.h"
#include "addon/OptionFile.h"
#include "run/PanelSession.h"

#include <Autolock.h>
#include <Message.h>
#include <Slider.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace saverhost {
namespace {

std::filesystem::path
builtAddOn(const char* relative)
{
	const char* build = std::getenv("KIV_BUILD_DIR");
	return std::filesystem::path(build != nullptr ? build : "build") / relative;
}

class AddOnDataTest : public testing::TestWithParam<const char*> {};

TEST_P(AddOnDataTest, TheOptionFileSaysWhatTheAddOnDoes)
{
	const std::filesystem::path path = builtAddOn(GetParam());
	const OptionFile options = readOptionFile(optionFileOf(path));
	showOnMainScreen(makePicture(64, 48), B_RGB32);
	AddOnImage image(path);
	BMessage none;
	std::unique_ptr<BScreenSaver> saver = image.Instantiate(&none);
	BMessage defaults;
	ASSERT_EQ(saver->SaveState(&defaults), B_OK);

	int numbers = 0;
	{
		PanelSession panel(*saver, 300, 200);
		BAutolock lock(panel.Window());
		for (const AddOnOption& option : options.options) {
			if (!option.number)
				continue;
			numbers++;
			SCOPED_TRACE(option.entry);
			ASSERT_TRUE(option.wholeNumber);
			int32 byDefault = 0;
			ASSERT_EQ(defaults.FindInt32(option.entry.c_str(), &byDefault), B_OK);
			EXPECT_EQ(std::to_string(byDefault), option.byDefault);
			auto* slider = dynamic_cast<BSlider*>(panel.Window()->FindView(option.entry.c_str()));
			ASSERT_NE(slider, nullptr) << "no slider for it on the panel";
			int32 lowest = 0, highest = 0;
			slider->GetLimits(&lowest, &highest);
			EXPECT_EQ(std::to_string(lowest), option.low);
			EXPECT_EQ(std::to_string(highest), option.high);
		}
	}
	EXPECT_GT(numbers, 0);
}

INSTANTIATE_TEST_SUITE_P(BothAddOns, AddOnDataTest,
	testing::Values("add-ons/Kiv_Tunnel", "tests/saverhost-fixtures/Solid_Colour"));

} // namespace
} // namespace saverhost
