// The base of every screen-saver add-on and the add-on's entry protocol.
#ifndef _SCREEN_SAVER_H
#define _SCREEN_SAVER_H

#include <image.h>
#include <SupportDefs.h>

class BMessage;
class BView;
struct direct_buffer_info;

class BScreenSaver {
public:
	BScreenSaver(BMessage* archive, image_id thisImage);
	virtual ~BScreenSaver();

	// B_OK when the object was made fully; the host does not use it otherwise.
	virtual status_t InitCheck();

	// A run: StartSaver, then Draw once per tick with frames counting from 0, then StopSaver.
	virtual status_t StartSaver(BView* view, bool preview);
	virtual void StopSaver();
	virtual void Draw(BView* view, int32 frame);

	virtual void DirectConnected(direct_buffer_info* info);
	virtual void DirectDraw(int32 frame);

	// The settings panel: StartConfig adds the add-on's views to the host's view.
	virtual void StartConfig(BView* configView);
	virtual void StopConfig();

	virtual void SupplyInfo(BMessage* info) const;
	virtual void ModulesChanged(const BMessage* info);

	// Stores the add-on's settings into the host's state message.
	virtual status_t SaveState(BMessage* into) const;

	// Microseconds between two Draw calls.
	void SetTickSize(bigtime_t tickSize);
	bigtime_t TickSize() const;
	// Frames between two DirectDraw calls; 0 for none.
	void SetLoop(int32 onCount, int32 offCount);
	int32 LoopOnCount() const;
	int32 LoopOffCount() const;

private:
	virtual void _ReservedScreenSaver1();
	virtual void _ReservedScreenSaver2();
	virtual void _ReservedScreenSaver3();
	virtual void _ReservedScreenSaver4();
	virtual void _ReservedScreenSaver5();
	virtual void _ReservedScreenSaver6();
	virtual void _ReservedScreenSaver7();
	virtual void _ReservedScreenSaver8();

	bigtime_t fTickSize;
	int32 fLoopOnCount;
	int32 fLoopOffCount;
	[[maybe_unused]] uint32 _reserved[6];
};

// What an add-on image exports: the entry that makes its saver object.
extern "C" _EXPORT BScreenSaver* instantiate_screen_saver(BMessage* message, image_id image);

#endif // _SCREEN_SAVER_H
