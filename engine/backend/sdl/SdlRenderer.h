#pragma once
// Executes a frame's draw list (engine/render/DrawList) in an SDL renderer: sprite textures
// rasterized at their drawn size, text rendered with SDL_ttf, the soft dot of particles, the
// fast paths of the software renderer, and the screen shake. It decides nothing about how the
// scene or a widget looks. The same code draws into a window and offscreen; it never presents.
#include <SDL.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/DrawnTiles.h"
#include "engine/backend/sdl/SvgTextures.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/backend/sdl/TurnedBlit.h"
#include "engine/render/DrawList.h"

namespace sl {

class Engine;
class Resources;

class SdlRenderer {
  public:
    // `renderer` is not owned and must outlive this object. `target`, when given, is the surface
    // a software renderer draws into (a window's is found by itself).
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the engine's current frame over the whole target.
    void draw(Engine& engine);
    // Draws the list's background and commands over the whole target (redrawing only what
    // differs from the last frame where the target still holds it); `realTime` (the engine's,
    // in seconds) paces the shake. Without `prepare` the textures the list only readies are
    // left for a later frame.
    void execute(const DrawList& list, Resources& resources, double realTime, bool prepare = true);
    // Shakes the picture for `seconds` of real time: vibration, on a desktop.
    void shake(double seconds);
    // A scene's first frame readies nothing it does not draw (a shot's flash): the next frame
    // does. For a window, which shows a frame as soon as it is drawn; a screenshot keeps the
    // readied textures for the next one instead.
    void prepareAfterFirstFrame() { prepareAfterFirstFrame_ = true; }
    // Frames are drawn only now and then (a headless run's screenshots), so rasters kept for a
    // number of drawn frames could stay to the end of the run: a new scene releases what the
    // last one drew and it does not, but for the rasters within SvgTextures' other scenes'
    // budget. Drawing every frame, what is not drawn for a few seconds goes anyway, and a way
    // back to the last scene finds it all.
    void releaseOnSceneChange() { releaseOnSceneChange_ = true; }

    // The target's pixels were made anew or written by something else (a window's surface
    // after a resize): the next frame clears all of it, not only what the last one drew.
    void targetChanged() { tiles_.forget(); }

    // Turned pictures mixed smoothly at their edges (on unless turned off); off, a turned copy
    // takes the nearest pixel, as SDL's own does.
    void smoothTurns(bool on) { smoothTurns_ = on; }

    SDL_Renderer* sdl() const { return renderer_; }
    TextTextures& texts() { return texts_; }
    SvgTextures& rasters() { return svgs_; }

  private:
    // A command as the frame resolved it, before anything is drawn: what it draws with and
    // where, and the target pixels it may write. Kept from one frame to the next, so a frame
    // redraws only where something differs.
    struct Drawn {
        bool polygon = false;  // else a picture
        const Raster* raster = nullptr;
        SDL_Texture* texture = nullptr;  // the raster's
        std::string name;                // the picture's texture path or the label's text
        Quad quad{};                     // a picture's corners, screen pixels
        Vec2 uv0, uv1;
        Color color;
        std::vector<Vec2> points;  // a polygon's, screen pixels
        // An upright fill, the same pixels whatever part of it is drawn, and where.
        bool fill = false;
        SDL_Rect fillRect{};
        bool clipped = false;  // inside a clip (else the whole target)
        SDL_Rect clip{};       // shown_ as it was drawn
        SDL_Rect bounds{};     // the target pixels it may write, inside its clip
        bool sameAs(const Drawn& o) const;
    };
    // Where screen pixels land on the target: a frame placed otherwise differs everywhere.
    struct Placement {
        float kx = 0, ky = 0, windowHeight = 0;
        Rect picture;
        Vec2 offset;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    // Each makes `d` of the command and says whether it draws anything. `hidden`: covered by
    // what is drawn later, so only its raster's size is reserved.
    bool resolveQuad(const DrawCommand& c, Resources& resources, bool hidden, Drawn& d);
    bool resolveText(const DrawCommand& c, Drawn& d);
    bool resolvePolygon(const Vec2* points, int count, Color color, Drawn& d);
    bool picture(Drawn& d, const Raster& raster, std::string_view name, const Quad& quad, Vec2 uv0,
                 Vec2 uv1, Color color);
    // The whole target cleared and every command drawn: on a graphics card, a letterboxed
    // picture, any target but the software renderer's own surface.
    void drawWhole(SDL_Color background);
    // Straight into the software renderer's surface: only the tiles where this frame differs
    // from the last are put back to the background and drawn again (all of them for a new
    // target, background or placement), and no background goes under a fill of everything
    // (`covered`).
    void redrawChanged(SDL_Color background, bool covered);
    // `only`: the tiles being redrawn, to which a fill keeps; null draws it all.
    void drawItem(const Drawn& d, const DrawnTiles* only);
    // An upright rectangle of whole target pixels filled inside `clip`.
    void fillUpright(const SDL_Rect& r, SDL_Color c, const SDL_Rect& clip);
    void drawTexture(const Raster& raster, const Quad& quad, Vec2 uv0, Vec2 uv1, Color color);
    // An upright copy in whole target pixels, which the software renderer copies instead of
    // filling two triangles; u and v as SDL counts them (v downwards), swapped to mirror.
    void drawUpright(const Raster& raster, float left, float top, float width, float height,
                     float u0, float u1, float vTop, float vBottom, SDL_Color c);
    // The turned copy SDL_RenderCopyExF would draw (`angle` in radians, clockwise on the
    // target), drawn straight into the software renderer's surface; false when it cannot be.
    bool drawDirect(const Raster& raster, const SDL_Rect& src, const SDL_FRect& dst, float angle,
                    bool mirrored, SDL_Color c);
    // Draws `part` of the raster's pixels into the target, modulated by `c` and the raster's fade.
    bool blit(const Raster& raster, TurnedPart& part, SDL_Color c);
    // The surface the software renderer draws into when pixels may be written to it directly
    // this frame (no target texture, viewport or scale in between); null otherwise.
    SDL_Surface* directTarget(int outW, int outH) const;
    // The first command that shows: the last opaque fill of the whole target, which hides
    // everything before it, else the first of all.
    std::size_t firstShown(const DrawList& list) const;
    // The target pixels around `points`, `margin` pixels wider (whole pixels, the target and a
    // pixel around it at most).
    SDL_Rect around(const SDL_FPoint* points, int count, float margin) const;
    // Where a polygon that is an upright rectangle fills, in whole target pixels; false for
    // any other polygon.
    bool uprightRect(const Vec2* points, int count, SDL_Rect& r) const;
    // A convex polygon in screen pixels, as a fan around its first point.
    void drawPolygon(const Vec2* points, int count, Color color);
    void setClip(const Rect* screen);
    // Whether any of `quad` (screen pixels) falls inside what the frame shows: the innermost
    // clip, else the whole target.
    bool shows(const Quad& quad) const;
    SDL_FPoint toTarget(Vec2 screen) const;
    // The soft dot of particles, faded to SvgTextures::fadeLevel(alpha) where it can be.
    const Raster* softCircle(Uint8 alpha);
    bool makeSoftCircle();

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    SDL_Surface* direct_ = nullptr;  // directTarget() of the frame being drawn
    DrawnTiles tiles_;               // where this frame differs from the last
    std::vector<Drawn> drawn_[2];    // this frame's resolved commands, and the last frame's
    std::size_t drawnCount_[2]{};    // of each, those in use (the rest keep their storage)
    Placement placement_;            // the last frame's
    bool smoothTurns_ = true;
    SvgTextures svgs_;
    TextTextures texts_;
    Raster softCircle_;
    std::map<Uint8, Raster> fadedCircles_;  // by fade level
    DrawList list_;                         // the engine's frame, kept to reuse its storage
    bool software_ = false;                 // SDL's software renderer: fades are baked into copies
    bool prepareAfterFirstFrame_ = false;
    bool releaseOnSceneChange_ = false;
    long drawnScene_ = 0;  // World::scenesActivated() at the last frame drawn

    // Screen pixels to target pixels, with the shake's offset, for the frame being drawn: the
    // picture's place in the window, and whether bars surround it.
    float kx_ = 1, ky_ = 1, windowHeight_ = 1;
    Rect picture_;
    bool letterboxed_ = false;
    Vec2 offset_;
    std::vector<Rect> clips_;   // the clips pushed, innermost last
    bool clippedAway_ = false;  // the innermost clip is empty: nothing shows
    SDL_Rect shown_{};          // target pixels inside the innermost clip, else the whole target
    SDL_Point output_{};        // the target's size in pixels, for the frame being drawn
    double now_ = 0;            // the engine's real time of the last frame drawn
    double shakeUntil_ = 0;     // real time the shake ends
    double shakeLength_ = 0;
    std::minstd_rand shakeRandom_{7};  // not the game's random: shaking must not change play
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace sl
