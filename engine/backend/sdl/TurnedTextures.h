#pragma once
// Turned copies of textures, for SDL's software renderer: it copies a picture upright several
// times faster than it turns one (a turned copy makes, turns and blends a new picture on every
// call). A picture drawn turned at an angle it was drawn at lately is turned once more into a
// copy of its own, kept while it is drawn and then copied upright. The angle is rounded so that
// no pixel moves by more than half a pixel: a recoiling gun comes back to the same few angles
// shot after shot. An angle seen once is drawn turned as before, and copies are made a few at a
// time, so a frame of new angles costs about what it did.
#include <SDL.h>

#include <map>
#include <tuple>

namespace sl {

class TurnedTextures {
  public:
    explicit TurnedTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnedTextures();
    TurnedTextures(const TurnedTextures&) = delete;
    TurnedTextures& operator=(const TurnedTextures&) = delete;

    struct Turned {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the turned picture's bounds, source pixels
    };
    // The part `src` of `source` turned by `degrees` (clockwise on screen, as SDL turns) and
    // flipped up-down when `flip`, for a drawing `radius` target pixels from its centre to its
    // corners; null when there is no copy (yet): the caller turns the picture itself. `source`
    // must stay alive while it is drawn.
    const Turned* get(SDL_Texture* source, const SDL_Rect& src, float degrees, bool flip,
                      float radius);
    // Drops the copies no frame has used for a while (sooner than the source rasters go, so a
    // texture freed and made again at the same address never finds an old copy).
    void endFrame();

  private:
    struct Entry {
        Turned turned;
        long lastUsed = 0;
    };
    // Source, its part, the angle's step (2^-k radians) and index, the flip.
    using Key = std::tuple<SDL_Texture*, int, int, int, int, int, long, bool>;
    SDL_Renderer* renderer_;
    std::map<Key, Entry> copies_;
    std::map<Key, long> seen_;  // angles drawn without a copy lately, by the frame last drawn
    long frame_ = 0;
    long madeThisFrame_ = 0;  // pixels of the copies made in this frame
};

}  // namespace sl
