/*
 * Plays sound files by handle. Unless sounds are being recorded, a play passes path, stamp and a
 * fresh handle to the cache, which starts the voice at once or after decoding. Stopping and
 * waiting therefore ask the cache before the mixer.
 */
#include <PlaySound.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <SoundRecorder.h>

#include "SoundCache.h"
#include "SoundMixer.h"
#include "SoundPrivate.h"

#include <atomic>
#include <sys/stat.h>

namespace {

// Sound effects are small; anything larger is not one of ours.
const off_t kMaxSoundFileSize = 32 * 1024 * 1024;

std::atomic<sound_handle> sNextHandle(1);

}	// namespace


sound_handle
play_sound(const entry_ref* soundRef, bool, bool, bool)
{
	BPath path(soundRef);
	if (path.InitCheck() != B_OK)
		return B_BAD_VALUE;
	// Opened without blocking: a pipe or device named like a sound is refused.
	BFile file(path.Path(), B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return file.InitCheck();

	if (BPrivate::IsRecordingSounds()) {
		BPrivate::RecordSound(path.Path());
		return sNextHandle++;
	}

	struct stat st;
	if (file.GetStat(&st) != B_OK || st.st_size <= 0 || st.st_size > kMaxSoundFileSize)
		return B_MEDIA_BAD_FORMAT;
	BPrivate::SoundFileStamp stamp = {st.st_size,
		int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
	sound_handle handle = sNextHandle++;
	status_t status = BPrivate::PlayCachedSound(path.Path(), stamp, handle);
	return status == B_OK ? handle : status;
}


status_t
stop_sound(sound_handle handle)
{
	if (handle <= 0)
		return B_BAD_VALUE;
	// Cancelled first: in the other order, decoding could finish between the two calls and start a
	// voice that nothing stops.
	BPrivate::CancelDecodingSound(handle);
	BPrivate::StopVoice(handle);
	return B_OK;
}


status_t
wait_for_sound(sound_handle handle)
{
	if (handle <= 0)
		return B_BAD_VALUE;
	// The cache starts a voice before it drops the handle from its waiting list, so asking it
	// first leaves no gap that ends the wait early.
	while (BPrivate::SoundIsDecoding(handle) || BPrivate::VoiceIsActive(handle))
		snooze(10000);
	return B_OK;
}
