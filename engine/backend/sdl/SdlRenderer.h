#pragma once
// Draws a frame of a running engine into an SDL renderer: the world through the main camera
// (sprites, simple shapes, particles) in draw order, then the UI canvases by sort order. The
// same code draws into a window and offscreen; it never presents.
#include <SDL.h>

#include <array>
#include <random>
#include <vector>

#include "engine/backend/sdl/SvgTextures.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/render/Color.h"

namespace sl {

class Camera;
class Canvas;
class Component;
class Engine;
class GameObject;
class Image;
class MeshRenderer;
class ParticleEmitter;
class RectTransform;
class Slider;
class SpriteRenderer;
class Text;
struct Sprite;

class SdlRenderer {
  public:
    // `renderer` is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the target and draws the engine's current frame.
    void draw(Engine& engine);
    // Shakes the picture for `seconds` of real time: vibration, on a desktop.
    void shake(double seconds);

    SDL_Renderer* sdl() const { return renderer_; }
    TextTextures& texts() { return texts_; }

    // Four corners, counter-clockwise from the lower left, in screen pixels (origin lower left).
    using Quad = std::array<Vec2, 4>;

  private:
    struct WorldItem {
        int order;
        Component* component;
    };
    void collect(GameObject& object, bool inCanvas, std::vector<WorldItem>& world,
                 std::vector<Canvas*>& canvases);

    void drawSprite(const SpriteRenderer& s, const Camera& camera);
    void drawMesh(const MeshRenderer& m, const Camera& camera);
    void drawParticles(const ParticleEmitter& e, const Camera& camera);
    void drawUi(GameObject& object, bool dimmed);
    void drawImage(const Image& image, const RectTransform& rect, bool dimmed);
    void drawSlider(const Slider& slider, const RectTransform& rect, bool dimmed);
    void drawText(const Text& text, const RectTransform& rect, bool dimmed);

    // A sprite (or, for a null sprite, a flat colour) stretched over `quad`; `crop` keeps the
    // left part of the sprite, as a slider's fill does.
    void drawSpriteQuad(const Sprite* sprite, const Quad& quad, Color color, float crop = 1);
    void drawTexture(const Raster& raster, const Quad& quad, Vec2 uv0, Vec2 uv1, Color color);
    // A convex polygon in screen pixels, as a fan around its first point.
    void drawPolygon(const std::vector<Vec2>& points, Color color);
    SDL_FPoint toTarget(Vec2 screen) const;
    SDL_Texture* softCircle();

    SDL_Renderer* renderer_;
    SvgTextures svgs_;
    TextTextures texts_;
    SDL_Texture* softCircle_ = nullptr;
    Engine* engine_ = nullptr;  // while drawing

    // Screen pixels to target pixels, with the shake's offset, for the frame being drawn.
    float kx_ = 1, ky_ = 1, screenHeight_ = 1;
    Vec2 offset_;
    double now_ = 0;         // the engine's real time of the last frame drawn
    double shakeUntil_ = 0;  // real time the shake ends
    double shakeLength_ = 0;
    std::minstd_rand shakeRandom_{7};  // not the game's random: shaking must not change play
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace sl
