// An atan series estimate whose error bound says where truncation is sure, and the depth terms.
#include "QuadrantRow.h"

#include "PixelTerms.h"

namespace tunnel {

// Error budget of the angle estimate, with tau = theta * R / pi exact (theta the true angle):
// - The octant reduction leaves |u| <= 3/7; the alternating atan series cut after u^21 errs by
//   at most (3/7)^23 / 23 < 1.5e-10, and the one rounded division and the Horner rounding (fused
//   or not) add less than 1e-14: |theta' - theta| < 2^-32.
// - libm's atan2 is taken to err by less than 2^-40 (real libraries stay within a few ulp,
//   about 1e-15).
// - The division by pi and the product with R add a relative 2^-52 to either value, and the
//   real pi differs from kPi by a relative 4e-17 (this matters for the mirror R - tau).
// So both computed terms lie within R * 2^-33 of tau. Whenever the estimate is farther than
// R * 2^-31 from every integer, tau, the literal value and every mirror (R - tau, -tau) stay
// strictly between the same two integers and truncate alike; otherwise libm must decide.
// ThreadSanitizer's runtime is not ready when the clones' resolver runs at load time.
#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void
computeQuadrantRow(int32_t Y, int32_t count, Geometry g, int32_t* angleTerm, int32_t* depthTerm)
{
	const double ay = Y;
	const double rowPixels = g.rowPixels;
	const double margin = rowPixels * 0x1p-31;
	// Branch-free so that the loop vectorizes.
	for (int32_t X = 0; X < count; X++) {
		const double ax = X;
		// atan(a / b) = pi/2 - atan(b / a) = pi/4 + atan((a - b) / (a + b)); these exact integer
		// tests keep |u| <= 3/7, and every numerator and denominator is an exact integer.
		const bool flat = 5.0 * ay <= 2.0 * ax;
		const bool steep = 5.0 * ax <= 2.0 * ay;
		const double numerator = flat ? ay : (steep ? ax : ay - ax);
		const double denominator = flat ? ax : (steep ? ay : ay + ax);
		// The centre gives 0 / 1 here, an integer term and so uncertain, as it must be.
		const double u = numerator / (denominator == 0.0 ? 1.0 : denominator);
		const double base = flat ? 0.0 : (steep ? kPi / 2 : kPi / 4);
		const double sign = steep ? -1.0 : 1.0;

		const double w = u * u;
		double series = 1.0 / 21;
		series = series * w - 1.0 / 19;
		series = series * w + 1.0 / 17;
		series = series * w - 1.0 / 15;
		series = series * w + 1.0 / 13;
		series = series * w - 1.0 / 11;
		series = series * w + 1.0 / 9;
		series = series * w - 1.0 / 7;
		series = series * w + 1.0 / 5;
		series = series * w - 1.0 / 3;
		series = series * w + 1.0;
		const double theta = base + sign * (u * series);

		const double term = theta / kPi * rowPixels;
		const int32_t truncated = static_cast<int32_t>(term);
		const double fraction = term - truncated; // exact, and >= 0 in this quadrant
		const bool certain = fraction > margin && fraction < 1.0 - margin;
		angleTerm[X] = certain ? truncated : kUncertainTerm;
		depthTerm[X] = tunnel::depthTerm(X * X + Y * Y, g);
	}
}

} // namespace tunnel
