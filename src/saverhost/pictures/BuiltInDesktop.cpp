// The built-in desktop painted on an 800 x 600 grid: tabbed windows, icons, a terminal, swatches.
#include "pictures/BuiltInDesktop.h"

#include "pictures/TextPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace saverhost {

namespace {

// Paints a picture of a desktop from rectangles and text, at whatever size is asked for. One
// Canvas serves all the drawing helpers: they give positions on the grid, and it rounds them to
// pixels of the picture it refers to. Within a helper later shapes cover earlier ones, so shadows
// and fills come before borders and text.
constexpr uint32_t kDesktopBlue = 0x336698;
constexpr uint32_t kTabYellow = 0xffcb00;
constexpr uint32_t kFrameGrey = 0xd8d8d8;
constexpr uint32_t kShadow = 0x606060;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;

// Coordinates are given on an 800 x 600 desktop and scaled to the real one.
class Canvas {
public:
	Canvas(host::PixelBuffer& picture) :
		fPicture(picture),
		fScaleX(picture.Width() / 800.0),
		fScaleY(picture.Height() / 600.0)
	{
	}

	// Positions are rounded, not widths, so shapes that share a grid coordinate also share the
	// pixel edge. On a picture 1024 wide the scale is 1.28 and X(150) is 192.
	int32_t X(double x) const { return int32_t(std::lround(x * fScaleX)); }
	int32_t Y(double y) const { return int32_t(std::lround(y * fScaleY)); }
	// Takes the smaller scale so that text does not outgrow the tighter direction: at 1600 x 600
	// the scales are 2 and 1, and size 14 stays 14 pixels.
	int32_t Size(double size) const
	{
		return int32_t(std::lround(size * std::min(fScaleX, fScaleY)));
	}

	void Fill(double left, double top, double right, double bottom, uint32_t color)
	{
		fillRect(fPicture, X(left), Y(top), X(right), Y(bottom), color);
	}

	void Frame(double left, double top, double right, double bottom, uint32_t color)
	{
		// The border is one pixel thick at every scale. The right and bottom edges are exclusive,
		// and a rectangle that rounds to nothing is still given one pixel each way.
		const int32_t l = X(left), t = Y(top), r = std::max(X(right), l + 1),
					  b = std::max(Y(bottom), t + 1);
		fillRect(fPicture, l, t, r, t + 1, color);
		fillRect(fPicture, l, b - 1, r, b, color);
		fillRect(fPicture, l, t, l + 1, b, color);
		fillRect(fPicture, r - 1, t, r, b, color);
	}

	void Text(std::string_view text, double x, double baseline, double size, uint32_t color,
		TextPainter::Weight weight = TextPainter::Weight::Plain)
	{
		// Text under 4 pixels is left out: size 12 on a 200 x 150 picture would be 3.
		const int32_t pixels = Size(size);
		if (pixels >= 4)
			fText.Draw(fPicture, text, X(x), Y(baseline), pixels, color, weight);
	}

	int32_t TextWidth(std::string_view text, double size, TextPainter::Weight weight)
	{
		// Measures at one pixel or more, even for text too small to be drawn, so that tabs and
		// labels can still be laid out.
		return fText.Width(text, std::max(Size(size), 1), weight);
	}

	// Turns a measured width back into grid units, as the drawing calls scale what they are given.
	// A picture without width gives 0 rather than a division by zero.
	double Unscale(int32_t pixels) const { return fScaleX > 0 ? pixels / fScaleX : 0; }

private:
	host::PixelBuffer& fPicture;
	TextPainter fText;
	double fScaleX;
	double fScaleY;
};

// A window with its title in a yellow tab above the frame, as the desktop of the platform draws
// it; the content rectangle is left for the caller.
void
drawWindow(Canvas& canvas, double left, double top, double right, double bottom,
	std::string_view title, uint32_t content)
{
	const double tabHeight = 20;
	// The title starts 20 units into the tab, so the added 24 leave 4 units free after it.
	const double tabWidth
		= canvas.Unscale(canvas.TextWidth(title, 12, TextPainter::Weight::Bold)) + 24;
	// Drawn first: the window then covers all of the shadow but a strip at the right and bottom.
	canvas.Fill(left + 4, top + 4, right + 4, bottom + 4, kShadow);
	canvas.Fill(left, top - tabHeight, left + tabWidth, top, kTabYellow);
	canvas.Frame(left, top - tabHeight, left + tabWidth, top + 1, kBlack);
	canvas.Fill(left + 6, top - 15, left + 16, top - 5, kFrameGrey);
	canvas.Frame(left + 6, top - 15, left + 16, top - 5, kShadow);
	canvas.Text(title, left + 20, top - 5.5, 12, kBlack, TextPainter::Weight::Bold);
	// The body covers the lowest line of the tab's outline, and the frame drawn next puts the
	// window's own top border there.
	canvas.Fill(left, top, right, bottom, kFrameGrey);
	canvas.Frame(left, top, right, bottom, kBlack);
	canvas.Fill(left + 5, top + 5, right - 5, bottom - 5, content);
	canvas.Frame(left + 5, top + 5, right - 5, bottom - 5, kShadow);
}

// The body spans x + 8 to x + 40, so its middle is x + 24, and the label is centred on that.
void
drawIcon(Canvas& canvas, double x, double y, std::string_view label, uint32_t body, uint32_t detail)
{
	canvas.Fill(x + 8, y, x + 40, y + 28, body);
	canvas.Frame(x + 8, y, x + 40, y + 28, kBlack);
	canvas.Fill(x + 14, y + 6, x + 34, y + 12, detail);
	canvas.Fill(x + 14, y + 16, x + 26, y + 22, detail);
	const double width = canvas.Unscale(canvas.TextWidth(label, 11, TextPainter::Weight::Plain));
	// The label's box has 2 units to spare on each side: for an icon at x = 20 with a label 30
	// units wide it runs from 27 to 61.
	canvas.Fill(x + 24 - width / 2 - 2, y + 32, x + 24 + width / 2 + 2, y + 46, kWhite);
	canvas.Text(label, x + 24 - width / 2, y + 43, 11, kBlack);
}

void
drawTextWindow(Canvas& canvas, const std::string& addOnName)
{
	drawWindow(canvas, 150, 70, 520, 330, "ReadMe", kWhite);
	canvas.Text(addOnName, 165, 98, 18, 0x203080, TextPainter::Weight::Bold);
	static constexpr std::array<std::string_view, 6> lines = {
		"The screen saver starts once the",
		"desktop has been left alone for a",
		"while, and draws on a copy of it.",
		"",
		"Move the mouse to come back.",
		"Settings: Screen Saver preferences.",
	};
	double baseline = 144;
	// The empty string takes its 20 units like the others, which makes the gap between the
	// paragraphs.
	for (std::string_view line : lines) {
		canvas.Text(line, 165, baseline, 14, kBlack, TextPainter::Weight::Plain);
		baseline += 20;
	}
}

void
drawTerminal(Canvas& canvas, const std::string& addOnName)
{
	drawWindow(canvas, 420, 360, 770, 560, "Terminal", 0x101010);
	// Needs a name of its own: lines holds only views, and a temporary string would be gone before
	// the loop reads it.
	const std::string loading = "Loading " + addOnName + " ...";
	const std::array<std::string_view, 6> lines = {
		"$ saverhost run",
		loading,
		"300 frames drawn",
		"$ ls /boot/home",
		"config  Desktop  mail",
		"$ _",
	};
	double baseline = 388;
	for (std::string_view line : lines) {
		canvas.Text(line, 435, baseline, 13, 0x40ff40);
		baseline += 19;
	}
}

void
drawColourWindow(Canvas& canvas)
{
	drawWindow(canvas, 560, 60, 760, 290, "Colors", kWhite);
	static constexpr std::array<uint32_t, 12> swatches = {
		0xe02020,
		0xf08020,
		0xf0e020,
		0x60c020,
		0x20a060,
		0x20c0c0,
		0x2060e0,
		0x4020c0,
		0xa020c0,
		0xe020a0,
		0x804020,
		0x808080,
	};
	// Three columns, filled row by row: swatch 7 is in column 1 and row 2, so its corner is at
	// 633, 179.
	for (size_t i = 0; i < swatches.size(); i++) {
		const double left = 575 + double(i % 3) * 58;
		const double top = 75 + double(i / 3) * 52;
		canvas.Fill(left, top, left + 50, top + 44, swatches[i]);
		canvas.Frame(left, top, left + 50, top + 44, kBlack);
	}
}

void
drawDeskbar(Canvas& canvas)
{
	canvas.Fill(0, 576, 800, 600, kFrameGrey);
	// A Fill, not a Frame, so this light edge scales with the picture; at a quarter of the height
	// both its sides round to 144 and it has no rows left.
	canvas.Fill(0, 576, 800, 577, kWhite);
	canvas.Fill(4, 580, 90, 596, 0x4060a0);
	canvas.Text("Be", 12, 593, 13, kWhite, TextPainter::Weight::Bold);
	canvas.Text("12:00", 740, 593, 12, kBlack);
}

void
drawIcons(Canvas& canvas)
{
	drawIcon(canvas, 20, 20, "Home", 0xf0c040, 0xa07010);
	drawIcon(canvas, 20, 90, "Disk", 0xb0b0b0, 0x404040);
	drawIcon(canvas, 20, 160, "Mail", 0xffffff, 0x2060e0);
	drawIcon(canvas, 20, 230, "People", 0x80c0ff, 0x204080);
	drawIcon(canvas, 20, 300, "Trash", 0x909090, 0x303030);
}

} // namespace

host::PixelBuffer
paintBuiltInDesktop(int32_t width, int32_t height, const std::string& addOnName)
{
	host::PixelBuffer picture = makePicture(width, height, kDesktopBlue);
	Canvas canvas(picture);
	drawIcons(canvas);
	drawTextWindow(canvas, addOnName);
	drawColourWindow(canvas);
	drawTerminal(canvas, addOnName);
	drawDeskbar(canvas);
	return picture;
}

} // namespace saverhost
