/* The floor of a headless screenshot: a picture of the game's size in memory, filled with one
 * colour, written with IMG_SavePNG to the file named by the first argument. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: floor_screenshot FILE.png\n");
        return 2;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
    if (!picture || SDL_FillRect(picture, NULL, SDL_MapRGB(picture->format, 40, 40, 48)) != 0 ||
        IMG_SavePNG(picture, argv[1]) != 0) {
        fprintf(stderr, "floor_screenshot: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(picture);
    return 0;
}
