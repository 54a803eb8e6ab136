#ifndef _ALERT_ICON_H
#define _ALERT_ICON_H

#include <Alert.h>
#include <GraphicsDefs.h>
#include <Point.h>

class BView;

namespace BPrivate {

// The alert's 32 x 32 icon, drawn from smooth shapes onto a known background.
const float kAlertIconSize = 32;

void DrawAlertIcon(BView* view, BPoint leftTop, alert_type type, rgb_color background);

}	// namespace BPrivate

#endif	// _ALERT_ICON_H
