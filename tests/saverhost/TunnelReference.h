// The tunnel's frames worked out from its definition, to hold the program's output against.
#ifndef SAVERHOST_TESTS_TUNNEL_REFERENCE_H
#define SAVERHOST_TESTS_TUNNEL_REFERENCE_H

#include "TunnelOracle.h"

#include <cstdint>
#include <vector>

// The tunnel's frames worked out from its definition, straight and slow, to hold the program's
// output against: texture is the screen copy, rowPixels wide and height rows; the turn and the
// forward motion both move by speed.
inline std::vector<uint32_t>
referenceTunnelFrame(const std::vector<uint32_t>& texture, int32_t rowPixels, int32_t height,
	int64_t frame, int32_t speed)
{
	const std::vector<int64_t> sources
		= tunnel::test::literalSources({rowPixels, height}, frame, speed, speed);
	std::vector<uint32_t> out(sources.size());
	for (size_t k = 0; k < out.size(); k++)
		out[k] = texture[size_t(sources[k])];
	return out;
}

#endif
