/*
 * Opens a window, shows one frame through SDL's renderer and then blocks on events.
 * FloorOpenWindow comes first because it starts SDL's video, which the other two functions rely
 * on. Failures come back as null or -1.
 */
#include "FloorWindow.h"


SDL_Window*
FloorOpenWindow(const char* title)
{
	// The same hints as the game's SDL backend, so the floor pays for the same SDL set-up.
	SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
	SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
	SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
	// Without its own handlers SDL does not turn SIGINT or SIGTERM into SDL_QUIT, so both keep
	// their default action.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		SDL_Log("cannot open the display: %s", SDL_GetError());
		return NULL;
	}
	SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED,
		SDL_WINDOWPOS_UNDEFINED, kFloorWidth, kFloorHeight, SDL_WINDOW_SHOWN);
	if (window == NULL)
		SDL_Log("cannot create the window: %s", SDL_GetError());
	return window;
}


int
FloorPresent(SDL_Window* window, const uint32_t* pixels, int width, int height)
{
	SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
	if (renderer == NULL)
		return -1;
	SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
		SDL_TEXTUREACCESS_STREAMING, width, height);
	if (texture == NULL)
		return -1;
	// The frame replaces what is below it, and its alpha plays no part.
	SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
	// The pitch is in bytes: 212 pixels make 848.
	SDL_UpdateTexture(texture, NULL, pixels, width * 4);
	SDL_RenderCopy(renderer, texture, NULL, NULL);
	SDL_RenderPresent(renderer);
	return 0;
}


void
FloorWaitForQuit(void)
{
	// SIGTERM from the script ends the program with its default action.
	SDL_Event event;
	while (SDL_WaitEvent(&event)) {
		if (event.type == SDL_QUIT)
			return;
	}
}
