// The floor for the first-frame figure: a plain SDL program that starts the way the bot does (dummy video,
// a 540 x 960 surface and the software renderer), clears and presents one frame, says so and quits. Timed as a
// whole process against the game by bench/first_frame.py; prints its peak memory at the end.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int, char**) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 40, 60, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::puts("first frame presented");  // bench/first_frame.py stops its clock here
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    SDL_Quit();
    // Its own high-water mark, as the bot prints it with --peak-memory (the parent's getrusage would count
    // the memory of the process it was forked from as well).
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                std::printf("peak memory: %ld KiB\n", std::strtol(line + 6, nullptr, 10));
        std::fclose(f);
    }
    return 0;
}
