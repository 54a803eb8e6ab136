#ifndef _TRANSLATION_UTILS_H
#define _TRANSLATION_UTILS_H

#include <SupportDefs.h>

class BBitmap;
class BPositionIO;
class BTranslatorRoster;
struct entry_ref;

// Reads PNG and JPEG images (recognised by their content) into a new B_RGBA32 bitmap the
// caller owns. Anything missing, damaged, unknown or absurdly large gives null, quietly.
class BTranslationUtils {
public:
	// A file first, then a resource of type B_TRANSLATOR_BITMAP with that name.
	static	BBitmap*		GetBitmap(const char* name, BTranslatorRoster* roster = NULL);
	// The running application's embedded resources.
	static	BBitmap*		GetBitmap(uint32 type, int32 id, BTranslatorRoster* roster = NULL);
	static	BBitmap*		GetBitmap(uint32 type, const char* name,
								BTranslatorRoster* roster = NULL);
	static	BBitmap*		GetBitmapFile(const char* name, BTranslatorRoster* roster = NULL);
	static	BBitmap*		GetBitmap(const entry_ref* ref, BTranslatorRoster* roster = NULL);
	static	BBitmap*		GetBitmap(BPositionIO* stream, BTranslatorRoster* roster = NULL);

private:
							BTranslationUtils();
};

enum {
	B_TRANSLATOR_BITMAP = 'bits'
};

#endif	// _TRANSLATION_UTILS_H
