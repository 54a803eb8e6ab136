// The clipboard through wl_data_device: UTF-8 text only, which is all text fields hold.

#include "WaylandBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// The text types we read and offer, the preferred first.
const char* const kTextTypes[] = { "text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
	"TEXT", "STRING" };

// How long a paste waits for the program holding the clipboard.
const int kPasteWait = 1000;	// ms

// More is not pasted into a text field.
const size_t kMaxPaste = 1 << 20;


BPrivate::WaylandBackend*
BackendOf(void* data)
{
	return static_cast<BPrivate::WaylandBackend*>(data);
}


void
OfferType(void* data, wl_data_offer* offer, const char* mime)
{
	BackendOf(data)->OfferMimeType(offer, mime);
}


void
OfferSourceActions(void*, wl_data_offer*, uint32_t)
{
}


void
OfferAction(void*, wl_data_offer*, uint32_t)
{
}


// Listener tables are filled by position, so the handlers must stay in the protocol's event order,
// and events we ignore still need an empty function.
const wl_data_offer_listener kOfferListener = { OfferType, OfferSourceActions, OfferAction };


void
DeviceDataOffer(void* data, wl_data_device*, wl_data_offer* offer)
{
	BackendOf(data)->DataOffer(offer);
}


void
DeviceEnter(void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
	wl_data_offer* offer)
{
	// Nothing is dropped on the game.
	if (offer != nullptr)
		BackendOf(data)->DropOffer(offer);
}


void
DeviceLeave(void*, wl_data_device*)
{
}


void
DeviceMotion(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t)
{
}


void
DeviceDrop(void*, wl_data_device*)
{
}


void
DeviceSelection(void* data, wl_data_device*, wl_data_offer* offer)
{
	BackendOf(data)->Selection(offer);
}


const wl_data_device_listener kDeviceListener = { DeviceDataOffer, DeviceEnter, DeviceLeave,
	DeviceMotion, DeviceDrop, DeviceSelection };


void
SourceTarget(void*, wl_data_source*, const char*)
{
}


void
SourceSend(void* data, wl_data_source* source, const char* mime, int32_t fd)
{
	BackendOf(data)->SourceSend(source, mime, fd);
}


void
SourceCancelled(void* data, wl_data_source* source)
{
	BackendOf(data)->SourceCancelled(source);
}


void
SourceDndDropPerformed(void*, wl_data_source*)
{
}


void
SourceDndFinished(void*, wl_data_source*)
{
}


void
SourceAction(void*, wl_data_source*, uint32_t)
{
}


const wl_data_source_listener kSourceListener = { SourceTarget, SourceSend, SourceCancelled,
	SourceDndDropPerformed, SourceDndFinished, SourceAction };


// Gives the place of a type in kTextTypes, where a lower number is preferred: 0 for the UTF-8
// type, 4 for STRING, and -1 for a type we do not read.
int
TypeRank(const char* mime)
{
	for (size_t i = 0; i < sizeof(kTextTypes) / sizeof(kTextTypes[0]); i++) {
		if (strcmp(mime, kTextTypes[i]) == 0)
			return static_cast<int>(i);
	}
	return -1;
}

}	// namespace


// Does nothing until both the seat and the manager are known; SeatCapabilities tries again while
// there is no data device.
void
BPrivate::WaylandBackend::OpenDataDevice()
{
	if (fSeat == nullptr || fDataDeviceManager == nullptr)
		return;
	fDataDevice = wl_data_device_manager_get_data_device(fDataDeviceManager, fSeat);
	wl_data_device_add_listener(fDataDevice, &kDeviceListener, this);
}


void
BPrivate::WaylandBackend::DataOffer(wl_data_offer* offer)
{
	// An offer is announced before its types and before it becomes the selection. The empty string
	// means that no type we can read has been seen yet.
	fOfferTypes[offer] = BString();
	wl_data_offer_add_listener(offer, &kOfferListener, this);
}


// Keeps only the best type of an offer, whatever order they come in: after STRING (4), UTF8_STRING
// (1) replaces it, and a later text/plain (2) changes nothing.
void
BPrivate::WaylandBackend::OfferMimeType(wl_data_offer* offer, const char* mime)
{
	auto found = fOfferTypes.find(offer);
	if (found == fOfferTypes.end())
		return;
	int rank = TypeRank(mime);
	if (rank < 0)
		return;
	int current = found->second.IsEmpty() ? -1 : TypeRank(found->second.String());
	if (current < 0 || rank < current)
		found->second = mime;
}


void
BPrivate::WaylandBackend::DropOffer(wl_data_offer* offer)
{
	// The entry goes together with the object, so that fOfferTypes holds no key for a destroyed
	// offer.
	fOfferTypes.erase(offer);
	wl_data_offer_destroy(offer);
}


void
BPrivate::WaylandBackend::Selection(wl_data_offer* offer)
{
	// A new selection makes the previous offer useless, and it is ours to destroy. The same offer
	// announced again must survive, and a null offer just means the clipboard is now empty.
	if (fSelectionOffer != nullptr && fSelectionOffer != offer)
		DropOffer(fSelectionOffer);
	fSelectionOffer = offer;
}


void
BPrivate::WaylandBackend::SourceSend(wl_data_source* source, const char* mime, int fd)
{
	(void)mime;
	// A request for a source we have since replaced gets no text, only the closed pipe, which the
	// reader sees as the end of the data.
	if (source == fSource) {
		// Small, and the reader is waiting for it: written at once.
		const char* text = fSourceText.String();
		size_t left = fSourceText.Length();
		// A pipe may take only part of the text at a time, so the loop goes on from where the last
		// write stopped. Any error but an interruption gives up on the rest.
		while (left > 0) {
			ssize_t written = write(fd, text, left);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				break;
			text += written;
			left -= static_cast<size_t>(written);
		}
	}
	close(fd);
}


void
BPrivate::WaylandBackend::SourceCancelled(wl_data_source* source)
{
	// Only the loss of the current source ends our ownership. A late cancel for another one must
	// not make ClipboardText stop answering from fOwnText.
	if (source == fSource) {
		fSource = nullptr;
		std::lock_guard<std::mutex> locker(fLock);
		fOwnSelection = false;
	}
	wl_data_source_destroy(source);
}


void
BPrivate::WaylandBackend::SetClipboardText(const char* text)
{
	// The work handed to Perform captures this copy by value, so it does not depend on the
	// caller's pointer. A null text becomes an empty one.
	BString copy(text != nullptr ? text : "");
	Perform([this, copy]() {
		if (fDataDeviceManager == nullptr || fDataDevice == nullptr)
			return;
		if (fSource != nullptr)
			wl_data_source_destroy(fSource);
		fSource = wl_data_device_manager_create_data_source(fDataDeviceManager);
		wl_data_source_add_listener(fSource, &kSourceListener, this);
		for (const char* type : kTextTypes)
			wl_data_source_offer(fSource, type);
		// The text is kept twice: fSourceText serves SourceSend without a lock, while fOwnText is
		// read by ClipboardText on the calling thread and so is set under fLock.
		fSourceText = copy;
		// Taken by the player's last press or key, as the compositor requires.
		wl_data_device_set_selection(fDataDevice, fSource, fInputSerial);
		std::lock_guard<std::mutex> locker(fLock);
		fOwnSelection = true;
		fOwnText = copy;
	});
}


BString
BPrivate::WaylandBackend::ClipboardText()
{
	struct Reply {
		int		fd = -1;
		bool	done = false;
	};
	// Shared by both sides, because the wait below may end with the display closing while the
	// request still holds the reply; a local variable would be gone by then.
	auto reply = std::make_shared<Reply>();
	{
		std::lock_guard<std::mutex> locker(fLock);
		if (!fOpen)
			return BString();
		// Our own text is returned directly, with no trip through the compositor and a pipe.
		if (fOwnSelection)
			return fOwnText;
	}
	// The display thread asks the holder for the text; this thread reads it, so the display
	// thread goes on meanwhile (and may be the one writing it).
	Perform([this, reply]() {
		int fd = -1;
		auto found = fOfferTypes.find(fSelectionOffer);
		if (fSelectionOffer != nullptr && found != fOfferTypes.end()
			&& !found->second.IsEmpty()) {
			int fds[2];
			if (pipe2(fds, O_CLOEXEC) == 0) {
				wl_data_offer_receive(fSelectionOffer, found->second.String(), fds[1]);
				// The request carries its own duplicate of the descriptor. Were ours left open,
				// the read loop would never see the end of the data and would run to its deadline.
				close(fds[1]);
				// The holder cannot start writing until the request has left our queue, so it is
				// sent now.
				wl_display_flush(fDisplay);
				fd = fds[0];
			}
		}
		std::lock_guard<std::mutex> locker(fLock);
		reply->fd = fd;
		reply->done = true;
		fReplied.notify_all();
	});
	{
		std::unique_lock<std::mutex> locker(fLock);
		// Also wakes when the display closes, since the request may then never be answered.
		fReplied.wait(locker, [&]() { return reply->done || !fOpen; });
		if (!reply->done)
			return BString();
	}
	BString text;
	if (reply->fd < 0)
		return text;
	std::string data;
	// One deadline covers the whole transfer, 1000 ms counted in microseconds, so a holder that
	// trickles out its text cannot stretch the wait with each piece.
	bigtime_t deadline = system_time() + kPasteWait * 1000;
	while (data.size() < kMaxPaste) {
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			break;
		pollfd waiting = { reply->fd, POLLIN, 0 };
		// Rounded up to at least 1 ms: with 400 us left, 400 / 1000 is 0, and without the added
		// one poll would return at once and the loop would spin.
		int ready = poll(&waiting, 1, static_cast<int>(left / 1000) + 1);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			break;
		char buffer[4096];
		ssize_t got = read(reply->fd, buffer, sizeof(buffer));
		if (got < 0 && errno == EINTR)
			continue;
		if (got <= 0)
			break;
		data.append(buffer, static_cast<size_t>(got));
	}
	close(reply->fd);
	// The last read may run past the limit by up to 4095 bytes, so the size is cut here. What
	// arrived before a timeout or an error is still returned.
	text.SetTo(data.data(), static_cast<int32>(std::min(data.size(), kMaxPaste)));
	return text;
}
