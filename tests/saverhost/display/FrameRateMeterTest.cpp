// The -fps overlay's numbers.
#include "display/FrameRateMeter.h"

#include <gtest/gtest.h>

using saverhost::FrameRateMeter;

TEST(FrameRateMeter, ReportsFramesPerSecondAndProcessorShareOfTheLastPeriod)
{
	FrameRateMeter meter;
	EXPECT_EQ(meter.Lines(), (std::vector<std::string>{"FPS: -", "Load: -"}));

	// 100 frames 10 ms apart after the first, using a quarter of a processor.
	bigtime_t wall = 5000000;
	bigtime_t processor = 70000;
	meter.Frame(wall, processor);
	for (int i = 1; i <= 99; i++)
		meter.Frame(wall + i * 10000, processor + i * 2500);
	EXPECT_EQ(meter.Lines()[0], "FPS: -") << "reported before a whole second had passed";
	meter.Frame(wall + 1000000, processor + 250000);
	EXPECT_EQ(meter.Lines(), (std::vector<std::string>{"FPS: 100.0", "Load: 25.0%"}));

	// The next period is measured on its own: 3 frames in 1.25 s with a processor busy.
	wall += 1000000;
	processor += 250000;
	for (bigtime_t after : {400000, 800000})
		meter.Frame(wall + after, processor + after);
	EXPECT_EQ(meter.Lines()[0], "FPS: 100.0") << "the last period stays shown until the next ends";
	meter.Frame(wall + 1250000, processor + 1250000);
	EXPECT_EQ(meter.Lines(), (std::vector<std::string>{"FPS: 2.4", "Load: 100.0%"}));
}
