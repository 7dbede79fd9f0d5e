// Controls: a label, a value, an enabled state, and an invoker whose target defaults to the window.
#include <Control.h>

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <stdlib.h>
#include <string.h>

namespace {

// Keeps a label, a value and an enabled flag, and asks for a redraw when a setter changes what is
// shown. Once attached, the control takes its parent's colours and, if it has no target yet, the
// window as its target. Invoke sends a stamped copy of the message, so the stored one can serve
// again.
const type_code kPointerType = 'PNTR';

} // namespace

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
	uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL),
	fLabel(label != NULL ? strdup(label) : NULL),
	fValue(B_CONTROL_OFF),
	fEnabled(true)
{
}

BControl::~BControl()
{
	free(fLabel);
}

void
BControl::AttachedToWindow()
{
	if (Parent() != NULL) {
		SetViewColor(Parent()->ViewColor());
		SetLowColor(Parent()->ViewColor());
	}
	// A target set before attaching is kept; the window is only the fallback.
	if (Target() == NULL)
		SetTarget(Window());
}

void
BControl::MakeFocus(bool focused)
{
	if (focused == IsFocus())
		return;
	BView::MakeFocus(focused);
	Invalidate();
}

void
BControl::SetLabel(const char* label)
{
	free(fLabel);
	fLabel = label != NULL ? strdup(label) : NULL;
	Invalidate();
}

const char*
BControl::Label() const
{
	return fLabel;
}

void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

void
BControl::SetValueNoUpdate(int32 value)
{
	fValue = value;
}

int32
BControl::Value() const
{
	return fValue;
}

void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	Invalidate();
}

bool
BControl::IsEnabled() const
{
	return fEnabled;
}

status_t
BControl::Invoke(BMessage* message)
{
	if (message == NULL)
		message = Message();
	if (message == NULL)
		return B_BAD_VALUE;
	// The fields go into a copy: added to the stored message, they would pile up with each
	// invocation.
	BMessage copy(*message);
	copy.AddInt64("when", system_time());
	// AddData takes the address of the bytes to store, so the pointer itself needs a variable.
	BControl* source = this;
	copy.AddData("source", kPointerType, &source, sizeof(source));
	copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}
