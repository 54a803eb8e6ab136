#ifndef _PRIVATE_MODIFIERS_H
#define _PRIVATE_MODIFIERS_H

#include <SupportDefs.h>

namespace BPrivate {

// The display backend stores the modifier state as it translates each input event.
void SetModifiers(uint32 modifiers);

}	// namespace BPrivate

#endif	// _PRIVATE_MODIFIERS_H
