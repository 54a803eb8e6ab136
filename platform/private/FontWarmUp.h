#ifndef _PRIVATE_FONT_WARM_UP_H
#define _PRIVATE_FONT_WARM_UP_H

namespace BPrivate {

// Starts, once, a helper thread that sets the font engine up and renders the plain font's
// printable ASCII glyphs, so text drawn later finds them cached, then runs andThen (when
// not null). Everything it touches is behind the font engine's lock, as for any other
// thread.
void StartFontWarmUp(void (*andThen)() = nullptr);

}	// namespace BPrivate

#endif	// _PRIVATE_FONT_WARM_UP_H
