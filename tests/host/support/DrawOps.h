// The operations of a view's drawing record, in order, for tests where the order is what counts.
#ifndef KIV_TESTS_DRAW_OPS_H
#define KIV_TESTS_DRAW_OPS_H

#include <DrawingLog.h>

#include <vector>

inline std::vector<host::DrawCall::Op>
opsOf(const std::vector<host::DrawCall>& calls)
{
	std::vector<host::DrawCall::Op> ops;
	for (const host::DrawCall& call : calls)
		ops.push_back(call.op);
	return ops;
}

#endif // KIV_TESTS_DRAW_OPS_H
