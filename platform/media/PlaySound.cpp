#include <PlaySound.h>

#include <Entry.h>
#include <File.h>
#include <Path.h>
#include <SoundRecorder.h>

#include "SoundPrivate.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const int kChannels = 16;
// The click, win and lose sounds can overlap: at a third of full scale each, even three
// loud ones together do not clip.
const int kChunkVolume = MIX_MAX_VOLUME / 3;
// Sound effects are small; anything larger is not one of ours.
const off_t kMaxSoundFileSize = 32 * 1024 * 1024;

struct CachedChunk {
	Mix_Chunk*	chunk;
	off_t		size;
	int64		modified;
};

// Everything below is guarded by sLock: play_sound may come from any window's thread.
std::mutex sLock;
bool sAudioTried = false;
bool sAudioOpen = false;
std::map<std::string, CachedChunk> sChunks;
std::vector<Mix_Chunk*> sRetiredChunks;
sound_handle sChannelHandles[kChannels];
std::atomic<sound_handle> sNextHandle(1);


bool
OpenAudio()
{
	// The device (and the mixer thread it keeps busy) is only opened for the first sound.
	if (sAudioTried)
		return sAudioOpen;
	sAudioTried = true;
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		return false;
	Mix_Init(MIX_INIT_OGG);
	if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
		Mix_Quit();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return false;
	}
	Mix_AllocateChannels(kChannels);
	for (sound_handle& handle : sChannelHandles)
		handle = -1;
	sAudioOpen = true;
	return true;
}


bool
ChunkIsPlaying(Mix_Chunk* chunk)
{
	for (int channel = 0; channel < kChannels; channel++) {
		if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk)
			return true;
	}
	return false;
}


void
FreeIdleRetiredChunks()
{
	for (size_t i = 0; i < sRetiredChunks.size();) {
		if (!ChunkIsPlaying(sRetiredChunks[i])) {
			Mix_FreeChunk(sRetiredChunks[i]);
			sRetiredChunks.erase(sRetiredChunks.begin() + static_cast<long>(i));
		} else
			i++;
	}
}


// Decodes the file, or takes it from the cache when it has not changed on disk.
Mix_Chunk*
ChunkFor(const std::string& path, BFile& file)
{
	struct stat st;
	if (file.GetStat(&st) != B_OK || st.st_size <= 0 || st.st_size > kMaxSoundFileSize)
		return nullptr;
	int64 modified = int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;

	auto found = sChunks.find(path);
	if (found != sChunks.end()) {
		if (found->second.size == st.st_size && found->second.modified == modified)
			return found->second.chunk;
		sRetiredChunks.push_back(found->second.chunk);
		sChunks.erase(found);
		FreeIdleRetiredChunks();
	}

	// Read it ourselves: the file was opened without blocking, SDL would open it again.
	size_t length = static_cast<size_t>(st.st_size);
	std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[length]);
	if (!data)
		return nullptr;
	size_t done = 0;
	while (done < length) {
		ssize_t read = file.ReadAt(static_cast<off_t>(done), data.get() + done, length - done);
		if (read <= 0)
			return nullptr;
		done += static_cast<size_t>(read);
	}
	SDL_RWops* stream = SDL_RWFromConstMem(data.get(), static_cast<int>(length));
	if (stream == nullptr)
		return nullptr;
	Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
	if (chunk == nullptr)
		return nullptr;
	Mix_VolumeChunk(chunk, kChunkVolume);
	sChunks[path] = CachedChunk{chunk, st.st_size, modified};
	return chunk;
}


int
ChannelOf(sound_handle handle)
{
	for (int channel = 0; channel < kChannels; channel++) {
		if (sChannelHandles[channel] == handle)
			return channel;
	}
	return -1;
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

	std::lock_guard<std::mutex> lock(sLock);
	if (!OpenAudio())
		return B_ERROR;
	Mix_Chunk* chunk = ChunkFor(path.Path(), file);
	if (chunk == nullptr)
		return B_MEDIA_BAD_FORMAT;
	int channel = Mix_PlayChannel(-1, chunk, 0);
	if (channel < 0 || channel >= kChannels)
		return B_BUSY;
	sound_handle handle = sNextHandle++;
	sChannelHandles[channel] = handle;
	return handle;
}


status_t
stop_sound(sound_handle handle)
{
	if (handle <= 0)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(sLock);
	if (!sAudioOpen)
		return B_OK;
	int channel = ChannelOf(handle);
	if (channel >= 0) {
		Mix_HaltChannel(channel);
		sChannelHandles[channel] = -1;
	}
	return B_OK;
}


status_t
wait_for_sound(sound_handle handle)
{
	if (handle <= 0)
		return B_BAD_VALUE;
	while (true) {
		{
			std::lock_guard<std::mutex> lock(sLock);
			if (!sAudioOpen)
				return B_OK;
			int channel = ChannelOf(handle);
			if (channel < 0 || !Mix_Playing(channel))
				return B_OK;
		}
		snooze(10000);
	}
}
