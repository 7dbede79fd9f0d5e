// A rectangle of a window that draws itself and takes input; views form a tree under the window.
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BMessage;
class BWindow;

// Resizing modes: how a view follows its parent's size.
#define _rule_(top, left, bottom, right) (((top) << 12) | ((left) << 8) | ((bottom) << 4) | (right))
enum { _VIEW_TOP_ = 1, _VIEW_LEFT_ = 2, _VIEW_BOTTOM_ = 3, _VIEW_RIGHT_ = 4, _VIEW_CENTER_ = 5 };
enum {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_ALL_SIDES = _rule_(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, _VIEW_RIGHT_),
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
	B_FOLLOW_LEFT = _rule_(0, _VIEW_LEFT_, 0, _VIEW_LEFT_),
	B_FOLLOW_RIGHT = _rule_(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_),
	B_FOLLOW_LEFT_RIGHT = _rule_(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_),
	B_FOLLOW_H_CENTER = _rule_(0, _VIEW_CENTER_, 0, _VIEW_CENTER_),
	B_FOLLOW_TOP = _rule_(_VIEW_TOP_, 0, _VIEW_TOP_, 0),
	B_FOLLOW_BOTTOM = _rule_(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0),
	B_FOLLOW_TOP_BOTTOM = _rule_(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0),
	B_FOLLOW_V_CENTER = _rule_(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0)
};

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000UL,
	B_WILL_DRAW = 0x20000000UL,
	B_PULSE_NEEDED = 0x10000000UL,
	B_NAVIGABLE_JUMP = 0x08000000UL,
	B_FRAME_EVENTS = 0x04000000UL,
	B_NAVIGABLE = 0x02000000UL,
	B_SUBPIXEL_PRECISE = 0x01000000UL,
	B_DRAW_ON_CHILDREN = 0x00800000UL
};

class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView(); // deletes the children as well

	// Hooks.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	virtual void MessageReceived(BMessage* message);
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focused = true);
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);

	// The tree: a child belongs to its parent from AddChild on and is deleted with it.
	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	BView* Parent() const;
	BWindow* Window() const;
	BView* FindView(const char* name) const;
	bool IsFocus() const;
	bool IsHidden() const;
	virtual void Show();
	virtual void Hide();

	// Geometry: Frame() in the parent's coordinates, Bounds() in the view's own.
	BRect Bounds() const;
	BRect Frame() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	uint32 ResizingMode() const;
	uint32 Flags() const;
	virtual void SetFlags(uint32 flags);
	BPoint ConvertToParent(BPoint point) const;
	BPoint ConvertFromParent(BPoint point) const;
	BRect ConvertToParent(BRect rect) const;
	BRect ConvertFromParent(BRect rect) const;
	BPoint ConvertToWindow(BPoint point) const;
	BPoint ConvertFromWindow(BPoint point) const;
	BRect ConvertToWindow(BRect rect) const;
	BRect ConvertFromWindow(BRect rect) const;

	// Drawing state.
	virtual void SetViewColor(rgb_color color);
	void SetViewColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color ViewColor() const;
	virtual void SetHighColor(rgb_color color);
	void SetHighColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color HighColor() const;
	virtual void SetLowColor(rgb_color color);
	void SetLowColor(uchar red, uchar green, uchar blue, uchar alpha = 255);
	rgb_color LowColor() const;
	virtual void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void MovePenTo(BPoint point);
	void MovePenTo(float x, float y);
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Drawing, in the view's coordinates, clipped to the view.
	void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
	void StrokeRect(BRect rect, pattern stroke = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, pattern stroke = B_SOLID_HIGH);
	void StrokeLine(BPoint end, pattern stroke = B_SOLID_HIGH);
	void FillTriangle(BPoint a, BPoint b, BPoint c, pattern fill = B_SOLID_HIGH);
	void StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern stroke = B_SOLID_HIGH);
	void FillEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
	void DrawString(const char* string, BPoint where);
	void DrawString(const char* string);
	void DrawString(const char* string, int32 length, BPoint where);
	// Bitmaps go at the pen, or with their top left at the point.
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
	// Queued only: the bitmap is read when the queue is flushed, at the latest by Sync.
	void DrawBitmapAsync(const BBitmap* bitmap);
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where);
	void Invalidate();
	void Invalidate(BRect rect);
	// Flush starts the queued drawing; Sync returns once it is done.
	void Flush() const;
	void Sync() const;

	class Private;

private:
	friend class BWindow;
	Private* fView;
};

#endif // _VIEW_H
