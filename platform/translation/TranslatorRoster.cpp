/*
 * Provides one default roster, created on the first call and then shared.
 */
#include <TranslatorRoster.h>

BTranslatorRoster*
BTranslatorRoster::Default()
{
	static BTranslatorRoster sDefault;
	return &sDefault;
}
