#ifndef _TRANSLATOR_ROSTER_H
#define _TRANSLATOR_ROSTER_H

// Decoders are built in, so there is nothing to choose: the roster is accepted and ignored.
class BTranslatorRoster {
public:
	static	BTranslatorRoster* Default();
};

#endif	// _TRANSLATOR_ROSTER_H
