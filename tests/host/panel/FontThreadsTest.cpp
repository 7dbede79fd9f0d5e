// The font engine from many threads at once: measuring and rendering fill the caches while a
// window's thread draws text, and every thread sees the same glyphs.
#include <Font.h>
#include <TextView.h>
#include <Window.h>

#include <FontEngine.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const char* const kTexts[]
	= {"Kiv Tunnel v1.0", "Speed:", "caf\xC3\xA9 \xE2\x82\xAC 42", "Credits", "Config"};

// What one thread saw: the width and the summed coverage of each text at each size.
std::vector<double>
measureAll(int first)
{
	std::vector<double> seen;
	for (int step = 0; step < 24; step++) {
		// Each thread starts at another size, so that they fill the caches in another order.
		BFont font(step % 2 == 0 ? be_plain_font : be_bold_font);
		font.SetSize(8 + float((step + first) % 24) / 2);
		for (const char* text : kTexts) {
			seen.push_back(font.StringWidth(text));
			double ink = 0;
			host::renderString(font, text, 100, 0, 30, [&](const host::GlyphImage& glyph) {
				for (int32 i = 0; i < glyph.rows * glyph.width; i++)
					ink += glyph.coverage[i];
			});
			seen.push_back(ink);
		}
	}
	return seen;
}

TEST(FontThreads, MeasuringAndDrawingAgreeAcrossThreads)
{
	// A window whose thread draws text over and over while the others measure.
	paneltest::PanelWindow window(BRect(0, 0, 199, 99));
	BTextView* text = new BTextView(
		BRect(0, 0, 199, 99), "text", BRect(0, 0, 199, 99), B_FOLLOW_NONE, B_WILL_DRAW);
	window.window()->Lock();
	window.host()->AddChild(text);
	text->MakeFocus(true);
	window.window()->Unlock();
	ASSERT_TRUE(window.show());

	const int threads = 6;
	std::vector<std::vector<double>> seen(threads);
	std::vector<std::thread> workers;
	for (int i = 0; i < threads; i++)
		workers.emplace_back([&seen, i] { seen[size_t(i)] = measureAll(i * 5); });
	for (int i = 0; i < 200; i++)
		window.press(char('a' + i % 26));
	for (std::thread& worker : workers)
		worker.join();
	ASSERT_TRUE(window.settle());

	// Measured again with no other thread about, each order gives what it gave under load.
	for (int i = 0; i < threads; i++) {
		std::vector<double> again = measureAll(i * 5);
		ASSERT_FALSE(again.empty());
		EXPECT_EQ(seen[size_t(i)], again) << "thread " << i;
	}

	window.window()->Lock();
	EXPECT_EQ(text->TextLength(), 200);
	window.window()->Unlock();
}

} // namespace
