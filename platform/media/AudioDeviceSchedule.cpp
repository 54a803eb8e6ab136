#include "AudioDeviceSchedule.h"

namespace BPrivate {

AudioDeviceSchedule::AudioDeviceSchedule(bigtime_t quietTime)
	:
	fState(kClosed),
	fPlaying(false),
	fQuietSince(0),
	fQuietTime(quietTime)
{
}


bool
AudioDeviceSchedule::VoiceAdded()
{
	if (fState == kFailed)
		return false;
	fPlaying = true;
	if (fState != kClosed)
		return false;
	fState = kOpening;
	return true;
}


void
AudioDeviceSchedule::ThreadNotStarted()
{
	fState = kClosed;
	fPlaying = false;
}


void
AudioDeviceSchedule::VoicesEnded(bigtime_t now)
{
	fPlaying = false;
	fQuietSince = now;
}


AudioDeviceSchedule::step
AudioDeviceSchedule::Next(bigtime_t now, bigtime_t& until)
{
	until = B_INFINITE_TIMEOUT;
	switch (fState) {
		case kOpening:
			return kOpen;
		case kOpenState:
			if (fPlaying)
				return kWait;
			if (now - fQuietSince >= fQuietTime) {
				fState = kClosing;
				return kClose;
			}
			until = fQuietSince + fQuietTime;
			return kWait;
		case kClosing:
			// Until Closed() is reported, as kOpening until Opened().
			return kClose;
		case kClosed:
		case kFailed:
			break;
	}
	return kExit;
}


void
AudioDeviceSchedule::Opened(bool ok, bigtime_t now)
{
	if (!ok) {
		fState = kFailed;
		fPlaying = false;
		return;
	}
	fState = kOpenState;
	// Stopped while the device opened: the quiet time counts from now.
	if (!fPlaying)
		fQuietSince = now;
}


void
AudioDeviceSchedule::Closed()
{
	// A sound asked for while the device closed opens it again on the same thread.
	fState = fPlaying ? kOpening : kClosed;
}

}	// namespace BPrivate
