// What the panel looks like, checked the way a person would look at it: labels inked in their
// tabs, the bar filled up to the value and no further, the credits centred with the title
// larger, and only the selected page on show.
#include "PanelViews.h"

#include <Autolock.h>
#include <Message.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using paneltest::inkBounds;
using paneltest::PanelWindow;
using paneltest::Picture;

const rgb_color kSliderFill = {0, 0, 255, 255};
const rgb_color kPanelGrey = {216, 216, 216, 255};

// Rows of ink with blank rows between them: the lines of text a person would read.
struct Band {
	int32 top;
	int32 bottom;
	BRect ink;
	int32 tallestStroke; // the longest unbroken run of ink down any one column
};

std::vector<Band>
bandsIn(const Picture& picture, BRect area, int threshold)
{
	std::vector<Band> bands;
	bool inBand = false;
	for (int32 y = int32(area.top); y <= int32(area.bottom) + 1; y++) {
		bool inked = y <= int32(area.bottom)
			&& inkBounds(picture, BRect(area.left, y, area.right, y), threshold).IsValid();
		if (inked && !inBand)
			bands.push_back(Band{y, y, BRect(), 0});
		if (inked)
			bands.back().bottom = y;
		inBand = inked;
	}
	for (Band& band : bands) {
		band.ink
			= inkBounds(picture, BRect(area.left, band.top, area.right, band.bottom), threshold);
		for (int32 x = int32(band.ink.left); x <= int32(band.ink.right); x++) {
			int32 run = 0;
			for (int32 y = band.top; y <= band.bottom; y++) {
				run = picture.inked(x, y, threshold) ? run + 1 : 0;
				band.tallestStroke = std::max(band.tallestStroke, run);
			}
		}
	}
	return bands;
}

class PanelPicture : public testing::Test {
protected:
	void SetUp() override { open(NULL); }

	void open(BMessage* state)
	{
		fSaver = std::make_unique<Kiv_SS>(state, 0);
		fWindow = std::make_unique<PanelWindow>(BRect(0, 0, 300, 200));
		fWindow->window()->Lock();
		fSaver->StartConfig(fWindow->host());
		fViews = PanelViews::of(fWindow->host());
		fWindow->window()->Unlock();
		ASSERT_TRUE(fViews.complete());
		ASSERT_TRUE(fWindow->show());
	}

	void TearDown() override
	{
		fWindow.reset();
		fSaver.reset();
	}

	Picture show(int32 tab)
	{
		fWindow->window()->Lock();
		fViews.tabs->Select(tab);
		fWindow->window()->Unlock();
		fWindow->render();
		return fWindow->picture();
	}

	std::unique_ptr<Kiv_SS> fSaver;
	std::unique_ptr<PanelWindow> fWindow;
	PanelViews fViews;
};

TEST_F(PanelPicture, TabLabelsAreInkedWithinTheirTabs)
{
	for (int32 selected : {0, 1}) {
		Picture picture = show(selected);
		BAutolock lock(fWindow->window());
		BTabView* tabs = fViews.tabs;
		for (int32 i = 0; i < 2; i++) {
			BRect tab = tabs->ConvertToWindow(tabs->TabFrame(i));
			BRect label = tab.InsetByCopy(3, 5);
			BRect ink = inkBounds(picture, label);
			ASSERT_TRUE(ink.IsValid()) << tabs->TabAt(i)->Label();
			EXPECT_NEAR(ink.Width() + 1, tabs->StringWidth(tabs->TabAt(i)->Label()), 3);
			EXPECT_NEAR((ink.left + ink.right) / 2, (tab.left + tab.right) / 2, 2);
		}
		// Nothing is written in the row right of the tabs.
		BRect rest = tabs->ConvertToWindow(tabs->TabFrame(1));
		rest.left = rest.right + 2;
		rest.right = picture.width() - 1;
		rest.InsetBy(0, 2);
		EXPECT_FALSE(inkBounds(picture, rest).IsValid());
	}
}

struct FillCase {
	const char* what;
	int32 stored;   // the saver's speed when the panel opens
	float fraction; // of the bar that the fill should cover
};

class PanelFill : public PanelPicture, public testing::WithParamInterface<FillCase> {
protected:
	void SetUp() override
	{
		BMessage state;
		state.AddInt32("speed", GetParam().stored);
		open(&state);
	}
};

// A stored speed outside 1 to 8 shows at the nearer end of the bar.
TEST_P(PanelFill, CoversTheBarUpToTheValueAndNotPastIt)
{
	const FillCase& test = GetParam();
	Picture picture = show(1);

	BAutolock lock(fWindow->window());
	BRect bar = fViews.slider->ConvertToWindow(fViews.slider->BarFrame());
	BRect thumb = fViews.slider->ConvertToWindow(fViews.slider->ThumbFrame());
	float thumbX = (thumb.left + thumb.right) / 2;
	EXPECT_NEAR(thumbX, bar.left + test.fraction * (bar.right - bar.left), 1);

	int32 filled = 0;
	for (int32 y = int32(bar.top) + 1; y < int32(bar.bottom); y++) {
		for (int32 x = int32(bar.left) + 1; x < int32(bar.right); x++) {
			bool blue = picture.at(x, y) == kSliderFill;
			EXPECT_EQ(blue, x <= thumbX) << "x " << x << " y " << y;
			filled += blue;
		}
	}
	// Nowhere else in the window is the fill colour.
	int32 everywhere = 0;
	for (int32 y = 0; y < picture.height(); y++) {
		for (int32 x = 0; x < picture.width(); x++)
			everywhere += picture.at(x, y) == kSliderFill;
	}
	EXPECT_EQ(everywhere, filled);
	if (test.fraction == 0) {
		EXPECT_EQ(filled, 0);
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelFill,
	testing::Values(FillCase{"slowest", 1, 0}, FillCase{"four", 4, 3.0f / 7},
		FillCase{"fastest", 8, 1}, FillCase{"stored_twelve", 12, 1}, FillCase{"stored_zero", 0, 0}),
	[](const testing::TestParamInfo<FillCase>& param) { return std::string(param.param.what); });

// Below the bar there is the thumb and nothing else: the slider shows no hash marks, and the
// rest of the Config page is the panel's grey.
TEST_F(PanelPicture, ConfigPageShowsNoHashMarks)
{
	Picture picture = show(1);
	BAutolock lock(fWindow->window());
	BSlider* slider = fViews.slider;
	BRect bar = slider->ConvertToWindow(slider->BarFrame());
	BRect thumb = slider->ConvertToWindow(slider->ThumbFrame());
	BRect marks = slider->ConvertToWindow(slider->HashMarksFrame());

	BRect above(bar.left, marks.top, bar.right, bar.top - 1);
	BRect below(bar.left, bar.bottom + 1, bar.right, marks.bottom);
	EXPECT_FALSE(inkBounds(picture, above).IsValid());
	BRect inkBelow = inkBounds(picture, below);
	ASSERT_TRUE(inkBelow.IsValid()) << "the thumb";
	EXPECT_TRUE(thumb.Contains(inkBelow)) << "ink outside the thumb, as marks would be";

	BRect page = fViews.page->ConvertToWindow(fViews.page->Bounds());
	for (BPoint corner : {page.LeftTop(), page.RightBottom(), BPoint(page.left, bar.bottom + 20)})
		EXPECT_EQ(picture.at(int32(corner.x), int32(corner.y)), kPanelGrey)
			<< corner.x << "," << corner.y;
}

// Four lines of ink (the title, the author, the e-mail address, the home page), each centred on
// the text rectangle's middle, which lies where the content rectangle's does in the view.
TEST_F(PanelPicture, CreditsAreCentredWithTheTitleLarger)
{
	Picture picture = show(0);
	BAutolock lock(fWindow->window());
	BTextView* credits = fViews.credits;
	BRect area = credits->ConvertToWindow(credits->Bounds());
	BRect textRect = credits->TextRect();
	float centre = credits->ConvertToWindow(BPoint((textRect.left + textRect.right) / 2, 0)).x;

	std::vector<Band> bands = bandsIn(picture, area, 128);
	ASSERT_EQ(bands.size(), 4u);
	for (const Band& band : bands)
		EXPECT_NEAR((band.ink.left + band.ink.right) / 2, centre, 2) << "band at " << band.top;

	// The first line is empty: the title starts below a whole line of its own size.
	float firstLine = credits->LineHeight(0);
	EXPECT_GE(bands[0].top, credits->ConvertToWindow(BPoint(0, textRect.top + firstLine)).y);
	EXPECT_GT(credits->LineHeight(1), credits->LineHeight(2));
	for (size_t i = 1; i < bands.size(); i++) {
		EXPECT_GT(bands[0].tallestStroke, bands[i].tallestStroke + 2) << i;
		EXPECT_GT(bands[0].ink.Width(), 0.5 * bands[i].ink.Width()) << i;
	}
	// The empty line between the author and the e-mail address shows as a wider gap.
	EXPECT_GT(bands[2].top - bands[1].bottom, bands[3].top - bands[2].bottom + 8);
}

TEST_F(PanelPicture, OnlyTheSelectedPageShows)
{
	Picture credits = show(0);
	Picture config = show(1);
	BAutolock lock(fWindow->window());
	BRect page = fViews.page->ConvertToWindow(fViews.page->Bounds());
	BRect bar = fViews.slider->ConvertToWindow(fViews.slider->BarFrame());

	auto fillPixels = [](const Picture& picture) {
		int32 count = 0;
		for (int32 y = 0; y < picture.height(); y++)
			for (int32 x = 0; x < picture.width(); x++)
				count += (picture.pixels.Pixel32(x, y) & 0xffffff) == 0x0000ff;
		return count;
	};
	// The slider's speed of 2 fills a seventh of the bar on the Config page and none shows on
	// the Credits page; where the title is on the Credits page, the Config page has no ink.
	EXPECT_EQ(fillPixels(credits), 0);
	EXPECT_GT(fillPixels(config), 0);
	std::vector<Band> creditBands = bandsIn(credits, page, 128);
	ASSERT_FALSE(creditBands.empty());
	BRect title = creditBands[0].ink;
	EXPECT_FALSE(title.Intersects(bar));
	EXPECT_FALSE(inkBounds(config, title).IsValid());
}

} // namespace
