// What a host sees of the saver: the speed it saves, the bitmaps it hands the view each frame,
// and a speed set the way a person sets it, on the panel.
#ifndef KIV_TESTS_SAVER_PROBE_H
#define KIV_TESTS_SAVER_PROBE_H

#include "DrawCalls.h"
#include "Kiv_Tunnel.h"

#include <Bitmap.h>
#include <Message.h>
#include <Slider.h>
#include <View.h>

#include <DrawingLog.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The speed a SaveState into an empty message stores; -1000 when it stores none.
inline int32
savedSpeed(const Kiv_SS& saver)
{
	BMessage into;
	saver.SaveState(&into);
	int32 speed = -1000;
	into.FindInt32("speed", &speed);
	return speed;
}

// The bitmap a full run's frame queues for the view; NULL when the frame queued none.
inline const BBitmap*
queuedBitmap(const std::vector<host::DrawCall>& calls)
{
	for (const host::DrawCall& call : calls) {
		if (call.op == host::DrawCall::Op::DrawBitmapAsync)
			return call.bitmap;
	}
	return NULL;
}

// A bitmap's pixel memory, row padding included.
inline std::vector<uint8>
bytesOf(const BBitmap* bitmap)
{
	const uint8* bits = static_cast<const uint8*>(bitmap->Bits());
	return std::vector<uint8>(bits, bits + bitmap->BitsLength());
}

// Draws a frame of a full run and returns the pixels it queued; empty when it queued nothing.
inline std::vector<uint8>
drawFrame(Kiv_SS& saver, BView* view, int32 frame)
{
	const BBitmap* queued = queuedBitmap(drawCallsOf(saver, view, frame));
	return queued != NULL ? bytesOf(queued) : std::vector<uint8>();
}

// A saver that holds no run draws nothing, whatever the frame.
inline void
expectDrawsNothing(Kiv_SS& saver, BView* view)
{
	for (int32 frame : {0, 1}) {
		EXPECT_TRUE(drawCallsOf(saver, view, frame).empty()) << "frame " << frame;
	}
}

// Moves the slider of a fresh panel to the speed and hands its message to the panel, as the
// window does when a person lets go of the slider.
inline void
setSpeedOnPanel(Kiv_SS& saver, int32 speed)
{
	BView host(BRect(0, 0, 300, 200), "preferences", B_FOLLOW_NONE, 0);
	saver.StartConfig(&host);
	ASSERT_EQ(host.CountChildren(), 1);
	BView* panel = host.ChildAt(0);
	BSlider* slider = dynamic_cast<BSlider*>(panel->FindView("speed"));
	ASSERT_NE(slider, nullptr);
	slider->SetValue(speed);
	BMessage message(kMsgSpeed);
	panel->MessageReceived(&message);
}

#endif // KIV_TESTS_SAVER_PROBE_H
