// Fontconfig's set-up (reading its configuration and caches, about 10 ms) and the first
// glyphs cost the same whichever thread pays for them: a helper pays while the display
// thread connects to the X server, so the first frame finds the fonts ready.

#include "FontEngine.h"
#include "FontWarmUp.h"

#include <mutex>
#include <thread>

namespace {

void
DiscardGlyph(void*, const BPrivate::GlyphImage&, int32, int32)
{
}


void
WarmUp()
{
	// The plain font only: the main window's menus use it, while the bold face would cost
	// its file's pages and tables before anything asks for it.
	BPrivate::FontFace* face = BPrivate::FontAccess::Face(*be_plain_font);
	if (face == nullptr)
		return;
	// One glyph per call: the engine's lock is held only briefly, so a window that draws
	// text meanwhile is not held up behind the whole set.
	for (char c = ' '; c <= '~'; c++)
		BPrivate::LayoutString(face, be_plain_font->Size(), &c, 1, 0, 0, DiscardGlyph, nullptr);
}

}	// namespace


void
BPrivate::StartFontWarmUp(void (*andThen)())
{
	static std::once_flag sStarted;
	std::call_once(sStarted, [andThen]() {
		std::thread([andThen]() {
			WarmUp();
			if (andThen != nullptr)
				andThen();
		}).detach();
	});
}
