// BScreenSaver's defaults: what an add-on gets for the hooks it leaves alone.
#include <Message.h>
#include <ScreenSaver.h>

#include <gtest/gtest.h>

namespace {

// Overrides only what it must, as a minimal add-on does.
class PlainSaver : public BScreenSaver {
public:
	PlainSaver(BMessage* message, image_id image) :
		BScreenSaver(message, image)
	{
	}
};

TEST(ScreenSaver, DefaultsDoNothingAndSaveNothing)
{
	BMessage state;
	PlainSaver saver(&state, 3);
	// Calls go through the base type, as a host that knows only BScreenSaver would make them.
	BScreenSaver& base = saver;
	EXPECT_EQ(base.InitCheck(), B_OK);
	EXPECT_EQ(base.StartSaver(NULL, true), B_OK);
	EXPECT_EQ(base.TickSize(), 50000);
	EXPECT_EQ(base.LoopOnCount(), 0);
	EXPECT_EQ(base.LoopOffCount(), 0);

	BMessage into;
	EXPECT_EQ(base.SaveState(&into), B_ERROR);
	EXPECT_TRUE(into.IsEmpty());
	base.SupplyInfo(&into);
	EXPECT_TRUE(into.IsEmpty());
	base.Draw(NULL, 0);
	base.StopSaver();
	base.StopConfig();

	base.SetTickSize(1000000);
	EXPECT_EQ(base.TickSize(), 1000000);
	base.SetLoop(5, 10);
	EXPECT_EQ(base.LoopOnCount(), 5);
	EXPECT_EQ(base.LoopOffCount(), 10);
}

TEST(ScreenSaver, DeletingThroughTheBaseRunsTheAddOnsDestructor)
{
	// Static because a local class cannot use its function's automatic variables.
	static int destroyed = 0;
	class Counted : public BScreenSaver {
	public:
		Counted() :
			BScreenSaver(NULL, 1)
		{
		}
		~Counted() override { destroyed++; }
	};
	BScreenSaver* saver = new Counted;
	// The count reaches 1 only because the base destructor is virtual; without that, deleting
	// through the base pointer would be undefined and the override above would not compile.
	delete saver;
	EXPECT_EQ(destroyed, 1);
}

} // namespace
