// The calls one Draw of the saver makes on its view, for the tests and the fuzzer alike, and
// their operations in order.
#ifndef KIV_TESTS_DRAW_CALLS_H
#define KIV_TESTS_DRAW_CALLS_H

#include "../host/support/DrawOps.h"
#include "Kiv_Tunnel.h"

#include <View.h>

#include <DrawingLog.h>

#include <vector>

inline std::vector<host::DrawCall>
drawCallsOf(Kiv_SS& saver, BView* view, int32 frame)
{
	host::recordDrawing(view, true);
	host::clearDrawCalls(view);
	saver.Draw(view, frame);
	std::vector<host::DrawCall> calls = host::drawCalls(view);
	host::recordDrawing(view, false);
	host::clearDrawCalls(view);
	return calls;
}

#endif
