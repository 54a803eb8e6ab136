#include "SoundCache.h"

#include <File.h>

#include "SoundDecoder.h"
#include "SoundMixer.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct KnownSound {
	BPrivate::SoundFileStamp						stamp;
	bool											decoded;
	// Null once refused.
	std::shared_ptr<const BPrivate::SoundSamples>	samples;
	std::vector<sound_handle>						waiting;
};

struct Cache {
	// Guards everything here. Taken before the mixer's lock, never while holding it.
	std::mutex							lock;
	std::map<std::string, KnownSound>	sounds;
	std::deque<std::string>				queue;
	bool								decoding = false;
};

// Never destroyed: its thread may still be decoding while the process exits.
Cache& sCache = *new Cache;


bool
SameStamp(const BPrivate::SoundFileStamp& a, const BPrivate::SoundFileStamp& b)
{
	return a.size == b.size && a.modified == b.modified;
}


// The file's samples, or null when it cannot be read or decoded.
std::shared_ptr<const BPrivate::SoundSamples>
ReadAndDecode(const std::string& path, off_t size)
{
	// Opened without blocking: a pipe put in the file's place meanwhile is refused.
	BFile file(path.c_str(), B_READ_ONLY);
	if (file.InitCheck() != B_OK || size <= 0)
		return nullptr;
	size_t length = static_cast<size_t>(size);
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
	return BPrivate::DecodeSound(data.get(), length);
}


// Expects the lock held. The waiting voices start as their sound becomes known, so there is
// no moment in which a handle neither waits nor plays.
void
Decoded(KnownSound& sound, std::shared_ptr<const BPrivate::SoundSamples> samples)
{
	sound.decoded = true;
	sound.samples = std::move(samples);
	if (sound.samples) {
		for (sound_handle handle : sound.waiting)
			BPrivate::StartVoice(sound.samples, handle);
	}
	sound.waiting.clear();
}


// The cache's thread: decodes the files asked for, in turn, and ends when none is left.
void
RunDecoding()
{
	std::unique_lock<std::mutex> lock(sCache.lock);
	while (!sCache.queue.empty()) {
		std::string path = std::move(sCache.queue.front());
		sCache.queue.pop_front();
		auto found = sCache.sounds.find(path);
		if (found == sCache.sounds.end() || found->second.decoded)
			continue;
		BPrivate::SoundFileStamp stamp = found->second.stamp;
		lock.unlock();
		std::shared_ptr<const BPrivate::SoundSamples> samples = ReadAndDecode(path, stamp.size);
		lock.lock();
		// A file changed on disk meanwhile is queued again, for its new content.
		found = sCache.sounds.find(path);
		if (found != sCache.sounds.end() && !found->second.decoded
			&& SameStamp(found->second.stamp, stamp))
			Decoded(found->second, std::move(samples));
	}
	sCache.decoding = false;
}

}	// namespace


status_t
BPrivate::PlayCachedSound(const char* path, SoundFileStamp stamp, sound_handle handle)
{
	std::lock_guard<std::mutex> lock(sCache.lock);
	auto found = sCache.sounds.find(path);
	if (found != sCache.sounds.end() && SameStamp(found->second.stamp, stamp)) {
		KnownSound& sound = found->second;
		if (!sound.decoded) {
			sound.waiting.push_back(handle);
			return B_OK;
		}
		if (!sound.samples)
			return B_MEDIA_BAD_FORMAT;
		return StartVoice(sound.samples, handle);
	}

	// New, or changed on disk: a voice still playing the old samples keeps them.
	KnownSound& sound = sCache.sounds[path];
	sound.stamp = stamp;
	sound.decoded = false;
	sound.samples = nullptr;
	sound.waiting.push_back(handle);
	sCache.queue.push_back(path);
	if (!sCache.decoding) {
		try {
			std::thread(RunDecoding).detach();
		} catch (const std::system_error&) {
			// No thread runs, so nothing else waits or is queued.
			sCache.sounds.erase(path);
			sCache.queue.clear();
			return B_NO_MEMORY;
		}
		sCache.decoding = true;
	}
	return B_OK;
}


bool
BPrivate::SoundIsDecoding(sound_handle handle)
{
	std::lock_guard<std::mutex> lock(sCache.lock);
	return std::any_of(sCache.sounds.begin(), sCache.sounds.end(), [handle](const auto& sound) {
		const std::vector<sound_handle>& waiting = sound.second.waiting;
		return std::find(waiting.begin(), waiting.end(), handle) != waiting.end();
	});
}


void
BPrivate::CancelDecodingSound(sound_handle handle)
{
	std::lock_guard<std::mutex> lock(sCache.lock);
	for (auto& sound : sCache.sounds)
		std::erase(sound.second.waiting, handle);
}
