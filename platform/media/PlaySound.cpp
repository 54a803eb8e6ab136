#include <PlaySound.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <SoundRecorder.h>

#include "SoundDecoder.h"
#include "SoundMixer.h"
#include "SoundPrivate.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>

namespace {

// Sound effects are small; anything larger is not one of ours.
const off_t kMaxSoundFileSize = 32 * 1024 * 1024;

struct CachedSound {
	std::shared_ptr<const BPrivate::SoundSamples>	samples;
	off_t											size;
	int64											modified;
};

// play_sound may come from any window's thread.
std::mutex sCacheLock;
std::map<std::string, CachedSound> sCache;
std::atomic<sound_handle> sNextHandle(1);


// Decodes the file, or takes it from the cache when it has not changed on disk. A voice
// still playing the old samples keeps them until it ends.
std::shared_ptr<const BPrivate::SoundSamples>
SamplesFor(const std::string& path, BFile& file)
{
	struct stat st;
	if (file.GetStat(&st) != B_OK || st.st_size <= 0 || st.st_size > kMaxSoundFileSize)
		return nullptr;
	int64 modified = int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
	{
		std::lock_guard<std::mutex> lock(sCacheLock);
		auto found = sCache.find(path);
		if (found != sCache.end() && found->second.size == st.st_size
			&& found->second.modified == modified)
			return found->second.samples;
	}

	// Read it ourselves: the file was opened without blocking.
	size_t length = static_cast<size_t>(st.st_size);
	std::unique_ptr<uint8[]> data(new (std::nothrow) uint8[length]);
	if (!data)
		return nullptr;
	size_t done = 0;
	while (done < length) {
		ssize_t read = file.ReadAt(static_cast<off_t>(done), data.get() + done, length - done);
		if (read <= 0)
			return nullptr;
		done += static_cast<size_t>(read);
	}
	std::shared_ptr<const BPrivate::SoundSamples> samples
		= BPrivate::DecodeSound(data.get(), length);
	if (samples) {
		std::lock_guard<std::mutex> lock(sCacheLock);
		sCache[path] = CachedSound{samples, st.st_size, modified};
	}
	return samples;
}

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

	std::shared_ptr<const BPrivate::SoundSamples> samples = SamplesFor(path.Path(), file);
	if (!samples)
		return B_MEDIA_BAD_FORMAT;
	sound_handle handle = sNextHandle++;
	status_t status = BPrivate::StartVoice(std::move(samples), handle);
	return status == B_OK ? handle : status;
}


status_t
stop_sound(sound_handle handle)
{
	if (handle <= 0)
		return B_BAD_VALUE;
	BPrivate::StopVoice(handle);
	return B_OK;
}


status_t
wait_for_sound(sound_handle handle)
{
	if (handle <= 0)
		return B_BAD_VALUE;
	while (BPrivate::VoiceIsActive(handle))
		snooze(10000);
	return B_OK;
}
