#ifndef _MEDIA_AUDIO_DEVICE_SCHEDULE_H
#define _MEDIA_AUDIO_DEVICE_SCHEDULE_H

#include <OS.h>

namespace BPrivate {

// Decides when the audio device opens and closes. An open device costs SDL's audio thread
// its wake-ups even when paused, so the device is closed once nothing has played for a
// while and opened again for the next sound. The mixer tells it what happens; the device's
// own thread asks it what to do next. It calls no audio function, and its caller guards it
// with the mixer's lock.
class AudioDeviceSchedule {
public:
	enum step {
		kOpen,		// open the device (without the lock), then report Opened()
		kWait,		// wait until a voice ends, or until the time given
		kClose,		// close the device (without the lock), then report Closed()
		kExit		// nothing left to do: the device's thread ends
	};

	explicit AudioDeviceSchedule(bigtime_t quietTime);

	// A voice was added. True when the device's thread must be started for it; false when
	// one runs already (or the device failed: the caller refuses voices then).
	bool VoiceAdded();
	// The thread VoiceAdded() asked for could not be started: the caller took that voice back.
	void ThreadNotStarted();
	// The last voice ended or was stopped.
	void VoicesEnded(bigtime_t now);

	// For the device's thread. With kWait, until is the time to ask again, or B_INFINITE_TIMEOUT
	// while voices play (their end wakes the thread).
	step Next(bigtime_t now, bigtime_t& until);
	void Opened(bool ok, bigtime_t now);
	void Closed();

	bool Failed() const { return fState == kFailed; }
	// While the device is open, or its thread opens or closes it.
	bool InUse() const { return fState != kClosed && fState != kFailed; }
	void SetQuietTime(bigtime_t quietTime) { fQuietTime = quietTime; }

private:
	enum state { kClosed, kOpening, kOpenState, kClosing, kFailed };

	state		fState;
	bool		fPlaying;
	bigtime_t	fQuietSince;
	bigtime_t	fQuietTime;
};

}	// namespace BPrivate

#endif	// _MEDIA_AUDIO_DEVICE_SCHEDULE_H
