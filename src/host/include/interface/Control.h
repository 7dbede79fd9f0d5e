// A view that holds an integer value, has a label, and invokes its message when the user acts.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <View.h>

enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

class BControl : public BView, public BInvoker {
public:
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode, uint32 flags);
	virtual ~BControl();

	// Takes the parent's view colour, and targets the window when no target was set before.
	virtual void AttachedToWindow();
	virtual void MakeFocus(bool focused = true);

	virtual void SetLabel(const char* label);
	const char* Label() const;

	// Stores the value and redraws the control when it changed; sends nothing.
	virtual void SetValue(int32 value);
	int32 Value() const;

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

	// Adds "when" (B_INT64_TYPE), "source" (the control's address, type 'PNTR') and "be:value"
	// to the copy it posts.
	virtual status_t Invoke(BMessage* message = NULL);

protected:
	void SetValueNoUpdate(int32 value);

private:
	char* fLabel;
	int32 fValue;
	bool fEnabled;
};

#endif // _CONTROL_H
