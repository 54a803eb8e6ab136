/*
 * Loads bitmaps from files, streams, entry refs and embedded resources. File requests end in
 * DecodeStream, which first reads the whole content into memory, while resource data goes straight
 * to DecodeImage. Failures are reported as null, and the roster argument is at most passed along.
 */
#include <TranslationUtils.h>

#include <Bitmap.h>
#include <DataIO.h>
#include <EmbeddedResources.h>
#include <Entry.h>
#include <File.h>
#include <ImageDecoder.h>
#include <Path.h>

#include <cstdio>
#include <memory>
#include <new>

namespace {

// No image within the pixel limits needs a larger file.
const off_t kMaxImageFileSize = 256 * 1024 * 1024;


BBitmap*
DecodeStream(BPositionIO* stream, off_t size)
{
	// Tested before the allocation, so an excessive size reported by a stream costs no memory.
	if (size <= 0 || size > kMaxImageFileSize)
		return nullptr;
	size_t length = static_cast<size_t>(size);
	std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[length]);
	if (!data)
		return nullptr;
	size_t done = 0;
	while (done < length) {
		// ReadAt may deliver less than asked for, so reading goes on from done until the buffer is
		// full, or an error or the end stops it.
		ssize_t read = stream->ReadAt(static_cast<off_t>(done), data.get() + done,
			length - done);
		if (read <= 0)
			break;
		done += static_cast<size_t>(read);
	}
	// A file that shrank while being read decodes what is there (and fails if cut off).
	return BPrivate::DecodeImage(data.get(), done);
}

}	// namespace


BBitmap*
BTranslationUtils::GetBitmap(const char* name, BTranslatorRoster* roster)
{
	BBitmap* bitmap = GetBitmapFile(name, roster);
	// The resource is tried whenever the file gave no bitmap, even if the file exists but could
	// not be decoded.
	if (bitmap == nullptr)
		bitmap = GetBitmap(B_TRANSLATOR_BITMAP, name, roster);
	return bitmap;
}


BBitmap*
BTranslationUtils::GetBitmap(uint32 type, int32 id, BTranslatorRoster*)
{
	size_t size = 0;
	const void* data = BPrivate::FindResource(type, id, &size);
	return data != nullptr ? BPrivate::DecodeImage(data, size) : nullptr;
}


BBitmap*
BTranslationUtils::GetBitmap(uint32 type, const char* name, BTranslatorRoster*)
{
	size_t size = 0;
	const void* data = BPrivate::FindResource(type, name, &size);
	return data != nullptr ? BPrivate::DecodeImage(data, size) : nullptr;
}


BBitmap*
BTranslationUtils::GetBitmapFile(const char* name, BTranslatorRoster* roster)
{
	if (name == nullptr)
		return nullptr;
	// BFile refuses pipes and devices without waiting on them.
	BFile file(name, B_READ_ONLY);
	if (file.InitCheck() != B_OK)
		return nullptr;
	return GetBitmap(&file, roster);
}


BBitmap*
BTranslationUtils::GetBitmap(const entry_ref* ref, BTranslatorRoster* roster)
{
	BPath path(ref);
	if (path.InitCheck() != B_OK)
		return nullptr;
	return GetBitmapFile(path.Path(), roster);
}


BBitmap*
BTranslationUtils::GetBitmap(BPositionIO* stream, BTranslatorRoster*)
{
	if (stream == nullptr)
		return nullptr;
	off_t size = 0;
	if (stream->GetSize(&size) != B_OK) {
		// Seeking to the end finds the size but moves the stream's position. DecodeStream still
		// starts at offset 0, because it reads with ReadAt.
		off_t end = stream->Seek(0, SEEK_END);
		if (end < 0)
			return nullptr;
		size = end;
	}
	return DecodeStream(stream, size);
}
