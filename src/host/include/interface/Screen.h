// A screen: its frame, its colour space and a copy of what it shows.
#ifndef _SCREEN_H
#define _SCREEN_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BWindow;

class BScreen {
public:
	BScreen(screen_id id = B_MAIN_SCREEN_ID);
	BScreen(BWindow* window);
	~BScreen();

	bool IsValid();
	status_t SetToNext();

	color_space ColorSpace();
	BRect Frame();
	screen_id ID();

	// Copies the screen (or the part in bounds, screen coordinates) into a bitmap of the screen's
	// colour space; the cursor is drawn into the copy when drawCursor is true.
	status_t ReadBitmap(BBitmap* bitmap, bool drawCursor = true, BRect* bounds = NULL);
	status_t GetBitmap(BBitmap** bitmap, bool drawCursor = true, BRect* bounds = NULL);

	const color_map* ColorMap();
	uint8 IndexForColor(rgb_color color);
	uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ColorForIndex(uint8 index);

	status_t WaitForRetrace();

	BScreen(const BScreen&) = delete;
	BScreen& operator=(const BScreen&) = delete;

private:
	class Private;
	Private* fScreen;
};

#endif // _SCREEN_H
