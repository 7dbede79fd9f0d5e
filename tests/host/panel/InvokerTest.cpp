// Invokers and controls: whom a target names, a copy posted to the target's own thread, and the
// fields and defaults a control adds.
#include <Control.h>
#include <Handler.h>
#include <Invoker.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <DrawingLog.h>

#include "PanelWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using paneltest::Recorder;

// A looper, running or not, with a recorder in it; quit on the way out.
class LooperWithRecorder {
public:
	explicit LooperWithRecorder(bool run) :
		looper(new BLooper("target"))
	{
		// The looper must know the recorder before it can be a target, because an invoker refuses
		// a handler that belongs to no looper.
		looper->AddHandler(&recorder);
		if (run)
			looper->Run();
	}
	~LooperWithRecorder()
	{
		// Quit() must be called with the looper locked, and it destroys the looper, so nothing
		// here deletes it. It runs in the destructor's body, while the recorder member still
		// exists for messages that are being handled.
		looper->Lock();
		looper->Quit();
	}

	BLooper* looper;
	Recorder recorder;
};

// Names for the objects a case uses. The cases are built before any fixture exists, so they cannot
// hold pointers to its loopers and handlers.
enum class Who { Nobody, LooseHandler, Handler, Looper, OtherLooper };

struct TargetCase {
	const char* what;
	Who handler;
	Who looper;
	status_t status;
	Who target; // what Target() names afterwards
};

// Turns the names in a case into this fixture's own objects. Neither looper runs, since choosing a
// target posts no message.
class InvokerTarget : public testing::TestWithParam<TargetCase> {
protected:
	BHandler* handlerOf(Who who)
	{
		switch (who) {
			case Who::LooseHandler:
				return &fLoose;
			case Who::Handler:
				return &fHome.recorder;
			case Who::Looper:
				return fHome.looper;
			case Who::OtherLooper:
				return fOther.looper;
			// Nobody maps to NULL, so the same lookup serves for the argument passed in and for
			// the target expected afterwards.
			default:
				return NULL;
		}
	}
	BLooper* looperOf(Who who)
	{
		// Any name that is not a looper gives NULL, which leaves SetTarget() to find the looper
		// from the handler.
		return who == Who::Looper ? fHome.looper : who == Who::OtherLooper ? fOther.looper : NULL;
	}

	LooperWithRecorder fHome{false};
	LooperWithRecorder fOther{false};
	BHandler fLoose{"loose"};
};

TEST_P(InvokerTarget, NamesTheHandlerAndItsLooperOrNothing)
{
	const TargetCase& test = GetParam();
	BInvoker invoker;
	// A target set before: a failed call must not leave it in place.
	ASSERT_EQ(invoker.SetTarget(fOther.looper), B_OK);

	EXPECT_EQ(invoker.SetTarget(handlerOf(test.handler), looperOf(test.looper)), test.status);
	// A marker that is neither NULL nor a real looper: Target() has to overwrite it even when
	// there is no target, or the next check fails.
	BLooper* looper = reinterpret_cast<BLooper*>(1);
	EXPECT_EQ(invoker.Target(&looper), handlerOf(test.target));
	// Each case that succeeds with a target names something in fHome, either its recorder or the
	// looper itself, so one looper is right for both.
	EXPECT_EQ(looper, test.target == Who::Nobody ? NULL : fHome.looper);
	EXPECT_EQ(invoker.IsTargetLocal(), test.target != Who::Nobody);
}

// The lambda makes each case's text part of the test's name, so the texts must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InvokerTarget,
	testing::Values(
		TargetCase{"handler_in_a_looper", Who::Handler, Who::Nobody, B_OK, Who::Handler},
		TargetCase{"handler_and_its_looper", Who::Handler, Who::Looper, B_OK, Who::Handler},
		TargetCase{"looper_alone", Who::Nobody, Who::Looper, B_OK, Who::Looper},
		TargetCase{
			"handler_in_no_looper", Who::LooseHandler, Who::Nobody, B_BAD_VALUE, Who::Nobody},
		TargetCase{"handler_and_another_looper", Who::Handler, Who::OtherLooper,
			B_MISMATCHED_VALUES, Who::Nobody},
		TargetCase{"nothing", Who::Nobody, Who::Nobody, B_OK, Who::Nobody}),
	[](const testing::TestParamInfo<TargetCase>& param) { return std::string(param.param.what); });

TEST(Invoker, PostsACopyThatIsHandledOnTheTargetsThread)
{
	LooperWithRecorder target(true);
	// Allocated on the heap because the invoker takes ownership of it. The pointer is kept only to
	// compare with Message() later.
	BMessage* message = new BMessage('test');
	message->AddInt32("n", 1);
	BInvoker invoker(message, &target.recorder);
	ASSERT_EQ(invoker.Invoke(), B_OK);
	BMessage other('othr');
	// A message passed to Invoke() is sent in place of the invoker's own for that one call. It can
	// live on the stack because a copy is posted.
	ASSERT_EQ(invoker.Invoke(&other), B_OK);
	ASSERT_TRUE(target.recorder.waitFor(2));

	// Index 0 and 1 are valid only because waitFor(2) was asserted first. The order received is
	// the order of the two Invoke() calls.
	std::vector<BMessage> received = target.recorder.messages();
	EXPECT_EQ(received[0].what, uint32('test'));
	int32 n = 0;
	EXPECT_EQ(received[0].FindInt32("n", &n), B_OK);
	EXPECT_EQ(n, 1);
	EXPECT_EQ(received[1].what, uint32('othr'));
	for (thread_id thread : target.recorder.threads()) {
		EXPECT_EQ(thread, target.looper->Thread());
		// find_thread(NULL) is the calling thread, here the test's, so this rules out a handler
		// that was called directly from Invoke().
		EXPECT_NE(thread, find_thread(NULL));
	}
	// The invoker's own message stays its own, untouched.
	EXPECT_EQ(invoker.Message(), message);
	EXPECT_EQ(invoker.Command(), uint32('test'));
}

TEST(Invoker, NeedsAMessageAndATarget)
{
	LooperWithRecorder target(true);
	// Each half is left out in turn: first a message with no target, then a target with no
	// message. Both give B_BAD_VALUE.
	BInvoker noTarget(new BMessage('test'), NULL);
	EXPECT_EQ(noTarget.Invoke(), B_BAD_VALUE);
	BInvoker noMessage(NULL, &target.recorder);
	EXPECT_EQ(noMessage.Invoke(), B_BAD_VALUE);
	EXPECT_EQ(noMessage.Command(), 0u);
}

// The invoker owns its message: replacing or dropping it deletes the one before (the leak
// checker sees any that is not).
TEST(Invoker, OwnsItsMessage)
{
	BInvoker invoker(new BMessage('one'), NULL);
	ASSERT_EQ(invoker.SetMessage(new BMessage('two')), B_OK);
	EXPECT_EQ(invoker.Command(), uint32('two'));
	// Setting the message it already holds must keep it alive. If the old one were deleted first,
	// Command() on the next line would read freed memory.
	ASSERT_EQ(invoker.SetMessage(invoker.Message()), B_OK);
	EXPECT_EQ(invoker.Command(), uint32('two'));
	ASSERT_EQ(invoker.SetMessage(NULL), B_OK);
	EXPECT_EQ(invoker.Message(), nullptr);
}

TEST(Control, InvokeAddsWhenSourceAndValueToTheCopy)
{
	LooperWithRecorder target(true);
	BMessage* message = new BMessage('ctrl');
	// The control is never attached to a window, so it gets no target by itself and needs the
	// explicit SetTarget() below.
	BControl control(BRect(0, 0, 9, 9), "control", "Label", message, B_FOLLOW_NONE, 0);
	control.SetValue(42);
	ASSERT_EQ(control.SetTarget(&target.recorder), B_OK);
	// Read before Invoke(), so the time stamped into the message can be equal or later but not
	// earlier.
	bigtime_t before = system_time();
	ASSERT_EQ(control.Invoke(), B_OK);
	ASSERT_TRUE(target.recorder.waitFor(1));

	BMessage received = target.recorder.messages()[0];
	EXPECT_EQ(received.what, uint32('ctrl'));
	int64 when = 0;
	EXPECT_EQ(received.FindInt64("when", &when), B_OK);
	EXPECT_GE(when, before);
	int32 value = 0;
	EXPECT_EQ(received.FindInt32("be:value", &value), B_OK);
	EXPECT_EQ(value, 42);
	const void* data = NULL;
	ssize_t size = 0;
	// The sender travels as the raw bytes of its pointer. FindData() hands back memory inside the
	// received message, so that copy has to stay in scope until the bytes are read.
	ASSERT_EQ(received.FindData("source", 'PNTR', &data, &size), B_OK);
	ASSERT_EQ(size, ssize_t(sizeof(BControl*)));
	BControl* source = NULL;
	memcpy(&source, data, sizeof(source));
	EXPECT_EQ(source, &control);
	// The three fields went into the posted copy. If they were added to the control's own message,
	// they would pile up with every invocation.
	EXPECT_TRUE(message->IsEmpty());
}

TEST(Control, AttachingTakesTheParentsColourAndTargetsTheWindowUnlessTargeted)
{
	BWindow* window = new BWindow(BRect(0, 0, 99, 99), "controls", B_TITLED_WINDOW, 0);
	// Outlives the window, which quits at the end of the test body, so the targeted control never
	// points at a destroyed recorder.
	LooperWithRecorder other(false);
	BView* parent = new BView(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
	parent->SetViewColor(10, 20, 30);
	window->AddChild(parent);
	BControl* plain = new BControl(BRect(0, 0, 9, 9), "plain", NULL, NULL, B_FOLLOW_NONE, 0);
	BControl* targeted
		= new BControl(BRect(10, 0, 19, 9), "targeted", NULL, NULL, B_FOLLOW_NONE, 0);
	// Set before attaching: joining the window must fill in a missing target but leave this one
	// alone.
	ASSERT_EQ(targeted->SetTarget(&other.recorder), B_OK);
	window->Lock();
	parent->AddChild(plain);
	parent->AddChild(targeted);

	EXPECT_EQ(plain->ViewColor(), (rgb_color{10, 20, 30, 255}));
	EXPECT_EQ(plain->Target(), window);
	EXPECT_EQ(targeted->Target(), &other.recorder);
	// Needs the lock taken above. It destroys the window together with the parent and both
	// controls, so none of them may be used after it.
	window->Quit();
}

TEST(Control, ChangesRedrawOnlyWhenSomethingChanged)
{
	BControl control(BRect(0, 0, 9, 9), "control", "Label", NULL, B_FOLLOW_NONE, 0);
	host::recordDrawing(&control, true);
	// Counts the redraw requests since the last call and clears the log, so each check below
	// covers only the change just before it.
	auto invalidations = [&] {
		int count = 0;
		for (const host::DrawCall& call : host::drawCalls(&control))
			count += call.op == host::DrawCall::Op::Invalidate;
		host::clearDrawCalls(&control);
		return count;
	};

	control.SetValue(3);
	EXPECT_EQ(invalidations(), 1);
	control.SetValue(3);
	EXPECT_EQ(invalidations(), 0);
	EXPECT_EQ(control.Value(), 3);
	control.SetEnabled(false);
	EXPECT_EQ(invalidations(), 1);
	control.SetEnabled(false);
	EXPECT_EQ(invalidations(), 0);
	EXPECT_FALSE(control.IsEnabled());
	control.SetLabel("Other");
	EXPECT_EQ(invalidations(), 1);
	EXPECT_STREQ(control.Label(), "Other");
	control.SetLabel(NULL);
	EXPECT_EQ(control.Label(), nullptr);
}

} // namespace
