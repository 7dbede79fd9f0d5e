// Kiv Tunnel: the screen copied at the start of a run, shown as the inside wall of a tunnel that
// turns and streams towards the viewer.
#ifndef KIV_TUNNEL_H
#define KIV_TUNNEL_H

#include <Locker.h>
#include <ScreenSaver.h>
#include <View.h>

#include <atomic>

#include "Tunnel.h"

class BBitmap;
class BSlider;

// The slider's message: its value is the new speed.
const uint32 kMsgSpeed = 'mSpd';

// The saver is its own lock: the panel holds it while it stores a new speed.
class Kiv_SS : public BScreenSaver, public BLocker {
public:
	Kiv_SS(BMessage* message, image_id image);
	virtual ~Kiv_SS();

	virtual status_t StartSaver(BView* view, bool preview);
	virtual void StopSaver();
	virtual void Draw(BView* view, int32 frame);
	virtual void StartConfig(BView* view);
	virtual status_t SaveState(BMessage* into) const;

	void RestoreState(BMessage* message);

	void makeAll();
	void tunnel(BView* view);

private:
	friend class Kiv_SSConfigView;

	status_t startPreview();
	status_t startFull(BView* view);
	void releaseRun();
	::tunnel::Geometry textureGeometry() const;

	BBitmap* fIcon;
	bool fPreview;
	image_id fImage;
	int32 fTickSize;
	int32 fWidth;
	int32 fHeight;
	color_space fColorSpace;
	BBitmap* fScreenBitmap;
	BBitmap* fFrameBitmap;
	uint8* fSrc8;
	uint8* fDst8;
	uint16* fSrc16;
	uint16* fDst16;
	uint32* fSrc32;
	uint32* fDst32;
	int32* fAngleMap;
	// The texture row of each pixel. The start folds each row's depths into fAngleMap as it makes
	// them, so this array is never written and its pages never come in; it is taken with
	// fAngleMap all the same, so that a start fails where both tables would not fit, and released
	// once the fold is done.
	int32* fDepthMap;
	// The run's threads, from the start to the stop, and how many of them render a frame.
	::tunnel::WorkerPool* fPool;
	int32 fFrameThreads;
	int32 fTurnStep;
	// Written by the panel's thread while a run reads it.
	std::atomic<int32> fSpeed;
	// How far the run has turned and advanced; the tables themselves never change during a run.
	::tunnel::Motion fMotion;
};

// The settings panel: a "Credits" tab and a "Config" tab with the speed slider.
class Kiv_SSConfigView : public BView {
public:
	Kiv_SSConfigView(BRect frame, Kiv_SS* saver);
	virtual ~Kiv_SSConfigView();

	virtual void MessageReceived(BMessage* message);
	virtual void AttachedToWindow();

private:
	Kiv_SS* fSaver;
	BSlider* fSpeedSlider;
};

#endif // KIV_TUNNEL_H
