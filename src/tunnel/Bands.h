// A task's items split into ordered bands of whole grains, one per thread or per turn.
#ifndef TUNNEL_BANDS_H
#define TUNNEL_BANDS_H

#include <algorithm>
#include <cstddef>

namespace tunnel {

// Items [begin, end) of a task split into bands.
struct Band {
	size_t begin;
	size_t end;
};

// Band `band` of `bands` over `total` items: the bands are in order, cover every item once,
// differ by at most one grain in size and start at multiples of grain (so that two threads
// never write one cache line). With fewer grains than bands the last bands are empty.
inline Band
bandOf(size_t total, int bands, int band, size_t grain = 1)
{
	const size_t grains = (total + grain - 1) / grain;
	const auto edge
		= [&](int b) { return std::min(total, grains * size_t(b) / size_t(bands) * grain); };
	return {edge(band), band + 1 == bands ? total : edge(band + 1)};
}

} // namespace tunnel

#endif
