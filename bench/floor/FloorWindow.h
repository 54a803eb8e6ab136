// What every SDL program of the game's kind does before the player sees anything: the game's
// display hints, one window of the beginner size, one present of a frame that is not one flat
// colour. Shared by the floor programs the start-up script measures the game against.
#ifndef FLOOR_WINDOW_H
#define FLOOR_WINDOW_H

#include "FloorPattern.h"

#include <SDL.h>

#ifdef __cplusplus
extern "C" {
#endif

// Sets the backend's hints, starts SDL's video and opens the shown window; null on failure.
SDL_Window* FloorOpenWindow(const char* title);

// Uploads the pixels into a streaming texture and presents them once; 0 on success.
int FloorPresent(SDL_Window* window, const uint32_t* pixels, int width, int height);

// Waits for events until the window is closed; SIGTERM ends the program as usual.
void FloorWaitForQuit(void);

#ifdef __cplusplus
}
#endif

#endif	// FLOOR_WINDOW_H
