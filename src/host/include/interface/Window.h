// A window: a looper whose thread handles the input and messages of the views inside it.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

class BView;

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
	B_NO_BORDER_WINDOW = 19
};

enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000004,
	B_NOT_V_RESIZABLE = 0x00000008,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000
};

#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	// Deletes the views inside the window.
	virtual ~BWindow();

	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* FindView(BPoint point) const; // the innermost view under a point in window coordinates
	BView* CurrentFocus() const;

	BRect Bounds() const;
	BRect Frame() const;
	const char* Title() const;
	void SetTitle(const char* title);
	void ResizeTo(float width, float height);

	// Show starts the window's thread the first time.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;

	// Routes input messages (B_MOUSE_DOWN, B_MOUSE_MOVED, B_MOUSE_UP with "where" in window
	// coordinates; B_KEY_DOWN, B_KEY_UP with "bytes") to the views' hooks.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	virtual void MessageReceived(BMessage* message);
	virtual bool QuitRequested();
	virtual void Quit();

	// Redraws what was invalidated, on the calling thread; call it with the window locked.
	void UpdateIfNeeded();

	class Private;

private:
	Private* fWindow;
};

#endif // _WINDOW_H
