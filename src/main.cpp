#include <cstdio>

int
main(int, char**)
{
	std::puts("Talvane: build works; the game window arrives with the main window.");
	return 0;
}
