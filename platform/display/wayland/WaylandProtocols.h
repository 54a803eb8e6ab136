#ifndef _WAYLAND_PROTOCOLS_H
#define _WAYLAND_PROTOCOLS_H

// The protocols beyond the core one, as wayland-scanner generated them at build time.

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#endif	// _WAYLAND_PROTOCOLS_H
