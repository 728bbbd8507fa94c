#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {
constexpr Color kNoCameraBackground{0.1f, 0.1f, 0.12f, 1};
// A widget the player cannot use is drawn darker and partly see-through.
constexpr Color kDimmed{0.55f, 0.55f, 0.55f, 0.7f};
constexpr float kShakeAmplitude = 0.012f;  // of the picture's height
constexpr int kCircleSegments = 40;

Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255));
}

SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The point at (u, v) of a quad, 0..1 across and up.
Vec2 at(const SdlRenderer::Quad& q, float u, float v) {
    Vec2 across = q[1] - q[0], up = q[3] - q[0];
    return q[0] + across * u + up * v;
}

SdlRenderer::Quad subQuad(const SdlRenderer::Quad& q, float u0, float v0, float u1, float v1) {
    return {at(q, u0, v0), at(q, u1, v0), at(q, u1, v1), at(q, u0, v1)};
}

// A UI rectangle on screen, turned about its pivot with its object.
SdlRenderer::Quad quadOf(const RectTransform& rect) {
    Rect r = rect.screenRect();
    Vec2 pivot{r.x + rect.pivot.x * r.width, r.y + rect.pivot.y * r.height};
    Quat turn = rect.transform().rotation();
    SdlRenderer::Quad q{Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                        Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
    if (turn == Quat::identity()) return q;
    for (Vec2& p : q) p = pivot + turn.rotate({p.x - pivot.x, p.y - pivot.y, 0}).xy();
    return q;
}

Vec2 project(const Camera& camera, const Transform& t, Vec2 local) {
    return camera.worldToScreen(t.transformPoint({local.x, local.y, 0})).xy();
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), svgs_(renderer), texts_(renderer) {}

SdlRenderer::~SdlRenderer() {
    if (softCircle_) SDL_DestroyTexture(softCircle_);
}

void SdlRenderer::shake(double seconds) {
    shakeLength_ = std::max(seconds, 1e-3);
    shakeUntil_ = now_ + seconds;
}

SDL_FPoint SdlRenderer::toTarget(Vec2 screen) const {
    return {screen.x * kx_ + offset_.x, (screenHeight_ - screen.y) * ky_ + offset_.y};
}

void SdlRenderer::draw(Engine& engine) {
    engine_ = &engine;
    int outW = 1, outH = 1;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    kx_ = static_cast<float>(outW) / std::max(1, Screen::width());
    ky_ = static_cast<float>(outH) / std::max(1, Screen::height());
    screenHeight_ = static_cast<float>(Screen::height());
    now_ = engine.clock().realTime;
    offset_ = {};
    if (now_ < shakeUntil_) {
        float a = kShakeAmplitude * outH * static_cast<float>((shakeUntil_ - now_) / shakeLength_);
        std::uniform_real_distribution<float> d(-a, a);
        offset_ = {d(shakeRandom_), d(shakeRandom_)};
    }

    std::vector<WorldItem> world;
    std::vector<Canvas*> canvases;
    for (Scene* scene : {engine.world().activeScene(), &engine.world().keptScene()})
        if (scene)
            for (GameObject* root : scene->roots()) collect(*root, false, world, canvases);
    std::stable_sort(world.begin(), world.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });

    Camera* camera = Camera::main();
    Color bg = camera
                   ? Color{camera->background[0], camera->background[1], camera->background[2], 1}
                   : kNoCameraBackground;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(bg.r), byte(bg.g), byte(bg.b), 255);
    SDL_RenderClear(renderer_);

    if (camera)
        for (const WorldItem& item : world) {
            if (auto* s = dynamic_cast<SpriteRenderer*>(item.component))
                drawSprite(*s, *camera);
            else if (auto* m = dynamic_cast<MeshRenderer*>(item.component))
                drawMesh(*m, *camera);
            else if (auto* p = dynamic_cast<ParticleEmitter*>(item.component))
                drawParticles(*p, *camera);
        }
    for (Canvas* c : canvases) drawUi(c->gameObject(), false);

    svgs_.endFrame();
    texts_.endFrame();
    engine_ = nullptr;
}

void SdlRenderer::collect(GameObject& object, bool inCanvas, std::vector<WorldItem>& world,
                          std::vector<Canvas*>& canvases) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    bool canvasHere = false;
    for (auto& c : object.components()) {
        if (!c->isLive()) continue;
        Component* p = c.get();
        if (dynamic_cast<SpriteRenderer*>(p) || dynamic_cast<MeshRenderer*>(p) ||
            dynamic_cast<ParticleEmitter*>(p))
            world.push_back({object.order(), p});
        else if (auto* canvas = dynamic_cast<Canvas*>(p); canvas && !inCanvas && !canvasHere) {
            // A canvas inside another is drawn with it, in its place.
            canvases.push_back(canvas);
            canvasHere = true;
        }
    }
    for (Transform* child : object.transform().children())
        collect(child->gameObject(), inCanvas || canvasHere, world, canvases);
}

void SdlRenderer::drawTexture(const Raster& raster, const Quad& quad, Vec2 uv0, Vec2 uv1,
                              Color color) {
    SDL_Color c = sdlColor(color);
    if (c.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toTarget(quad[i]);
    Vec2 across{p[1].x - p[0].x, p[1].y - p[0].y}, up{p[3].x - p[0].x, p[3].y - p[0].y};
    float width = std::hypot(across.x, across.y), height = std::hypot(up.x, up.y);
    if (width < 1e-3f || height < 1e-3f) return;
    bool rectangle = std::fabs(across.x * up.x + across.y * up.y) <= 1e-3f * width * height &&
                     std::fabs(p[0].x + across.x + up.x - p[2].x) <= 0.01f &&
                     std::fabs(p[0].y + across.y + up.y - p[2].y) <= 0.01f;
    // SDL's v runs downwards; uv0 is the picture's lower left, uv1 its upper right.
    float u0 = uv0.x, u1 = uv1.x, vBottom = 1 - uv0.y, vTop = 1 - uv1.y;

    if (rectangle && std::fabs(across.y) <= 1e-3f * width) {
        // Upright: whole pixels, corners in the order that lets the software renderer copy
        // the rectangle (flipped if need be) instead of filling two triangles.
        float left = std::round(std::min(p[0].x, p[1].x)),
              top = std::round(std::min(p[0].y, p[3].y));
        float right = left + std::round(width), bottom = top + std::round(height);
        if (across.x < 0) std::swap(u0, u1);
        if (up.y > 0) std::swap(vBottom, vTop);
        SDL_Vertex v[4] = {{{left, bottom}, c, {u0, vBottom}},
                           {{right, bottom}, c, {u1, vBottom}},
                           {{right, top}, c, {u1, vTop}},
                           {{left, top}, c, {u0, vTop}}};
        static const int kIndices[6] = {0, 1, 3, 1, 2, 3};
        SDL_RenderGeometry(renderer_, raster.texture, v, 4, kIndices, 6);
        return;
    }
    if (rectangle) {
        // Turned: one rotated copy, several times faster in software than two triangles.
        SDL_Rect src{static_cast<int>(std::lround(u0 * raster.width)),
                     static_cast<int>(std::lround(vTop * raster.height)),
                     static_cast<int>(std::lround((u1 - u0) * raster.width)),
                     static_cast<int>(std::lround((vBottom - vTop) * raster.height))};
        float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
        SDL_FRect dst{cx - width / 2, cy - height / 2, width, height};
        float angle = std::atan2(across.y, across.x);
        // The picture's downward edge, turned with it, runs against `up` unless mirrored.
        Vec2 down{-std::sin(angle), std::cos(angle)};
        bool mirrored = down.x * up.x + down.y * up.y > 0;
        SDL_SetTextureColorMod(raster.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(raster.texture, c.a);
        SDL_RenderCopyExF(renderer_, raster.texture, &src, &dst,
                          angle * 180 / std::numbers::pi_v<float>, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        SDL_SetTextureColorMod(raster.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(raster.texture, 255);
        return;
    }
    // Sheared by a parent's uneven scale: two triangles.
    SDL_Vertex v[4] = {{p[0], c, {u0, vBottom}},
                       {p[1], c, {u1, vBottom}},
                       {p[2], c, {u1, vTop}},
                       {p[3], c, {u0, vTop}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, raster.texture, v, 4, kIndices, 6);
}

void SdlRenderer::drawPolygon(const std::vector<Vec2>& points, Color color) {
    SDL_Color c = sdlColor(color);
    if (c.a == 0 || points.size() < 3) return;
    vertices_.clear();
    indices_.clear();
    for (Vec2 p : points) vertices_.push_back({toTarget(p), c, {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void SdlRenderer::drawSpriteQuad(const Sprite* sprite, const Quad& quad, Color color, float crop) {
    if (!sprite) {
        drawPolygon({quad.begin(), quad.end()}, color);
        return;
    }
    const Rect& r = sprite->rect;
    if (r.width <= 0 || r.height <= 0) return;
    Vec2 ppt{distance(quad[0], quad[1]) * kx_ / (r.width * crop),
             distance(quad[0], quad[3]) * ky_ / r.height};
    const Raster* raster = svgs_.get(engine_->resources(), sprite->texture, ppt);
    if (!raster) return;
    Vec2 n = raster->natural;
    drawTexture(*raster, quad, {r.x / n.x, r.y / n.y},
                {(r.x + r.width * crop) / n.x, (r.y + r.height) / n.y}, color);
}

void SdlRenderer::drawSprite(const SpriteRenderer& s, const Camera& camera) {
    const Sprite* sprite = s.sprite();
    if (!sprite) return;
    Vec2 size = sprite->worldSize();
    float x0 = -sprite->pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -sprite->pivot.y * size.y, y1 = y0 + size.y;
    if (s.flipX) x0 = -x0, x1 = -x1;  // mirrored about the object's origin
    const Transform& t = s.transform();
    Quad q{project(camera, t, {x0, y0}), project(camera, t, {x1, y0}), project(camera, t, {x1, y1}),
           project(camera, t, {x0, y1})};
    drawSpriteQuad(sprite, q, s.color);
}

void SdlRenderer::drawMesh(const MeshRenderer& m, const Camera& camera) {
    const Transform& t = m.transform();
    Vec2 half = m.size * 0.5f;
    std::vector<Vec2> local;
    auto arc = [&](Vec2 centre, Vec2 radius, float from, float to, int segments) {
        for (int i = 0; i <= segments; ++i) {
            float a = (from + (to - from) * i / segments) * std::numbers::pi_v<float> / 180;
            local.push_back({centre.x + radius.x * std::cos(a), centre.y + radius.y * std::sin(a)});
        }
    };
    if (m.shape == "circle") {
        arc({}, half, 0, 360, kCircleSegments);
    } else if (m.shape == "capsule") {
        // Round ends on the long axis.
        float r = std::min(half.x, half.y);
        if (half.x >= half.y) {
            arc({half.x - r, 0}, {r, r}, -90, 90, kCircleSegments / 2);
            arc({r - half.x, 0}, {r, r}, 90, 270, kCircleSegments / 2);
        } else {
            arc({0, half.y - r}, {r, r}, 0, 180, kCircleSegments / 2);
            arc({0, r - half.y}, {r, r}, 180, 360, kCircleSegments / 2);
        }
    } else {
        local = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    }
    std::vector<Vec2> screen;
    screen.reserve(local.size());
    for (Vec2 p : local) screen.push_back(project(camera, t, p));
    drawPolygon(screen, m.color);
}

SDL_Texture* SdlRenderer::softCircle() {
    if (softCircle_) return softCircle_;
    constexpr int kSide = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
            float d = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            Uint32 a = byte(d * d * (3 - 2 * d));  // smooth edge, densest at the centre
            px[y * (s->pitch / 4) + x] = (a << 24) | 0xFFFFFF;
        }
    softCircle_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (softCircle_) SDL_SetTextureBlendMode(softCircle_, SDL_BLENDMODE_BLEND);
    return softCircle_;
}

void SdlRenderer::drawParticles(const ParticleEmitter& e, const Camera& camera) {
    const Transform& t = e.transform();
    // Particles turn with their emitter and mirror with it, as a flipped gun's flash does.
    float turn = t.eulerAngles().z;
    float mirror = t.lossyScale().x < 0 ? -1.0f : 1.0f;
    for (const Particle& p : e.particles()) {
        const ParticleBurst* b = p.burst;
        if (!b || p.size <= 0) continue;
        const Sprite* sprite = b->sprite.empty() ? nullptr : Resources::sprite(b->sprite);
        Vec2 half{p.size / 2, p.size / 2};
        if (sprite && sprite->rect.width > 0) half.y *= sprite->rect.height / sprite->rect.width;
        float a = (turn + p.rotation) * std::numbers::pi_v<float> / 180;
        Vec2 ax{std::cos(a) * half.x * mirror, std::sin(a) * half.x * mirror};
        Vec2 ay{-std::sin(a) * half.y, std::cos(a) * half.y};
        Vec2 c = p.position.xy();
        Quad world{c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        Quad q;
        for (int i = 0; i < 4; ++i)
            q[i] = camera.worldToScreen({world[i].x, world[i].y, p.position.z}).xy();
        // Full strength for the first part of its life, then fading out.
        Color color = b->color;
        color.a *= clamp01((1 - p.age / p.lifetime) / 0.6f);
        if (sprite) {
            drawSpriteQuad(sprite, q, color);
        } else if (SDL_Texture* circle = softCircle()) {
            Raster r{circle, 64, 64, {64, 64}};
            drawTexture(r, q, {0, 0}, {1, 1}, color);
        }
    }
}

void SdlRenderer::drawUi(GameObject& object, bool dimmed) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    for (auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isLive() && !s->interactable)
            dimmed = true;
    if (auto* rect = object.getComponent<RectTransform>())
        for (auto& c : object.components()) {
            if (!c->isLive()) continue;
            if (auto* image = dynamic_cast<Image*>(c.get()))
                drawImage(*image, *rect, dimmed);
            else if (auto* slider = dynamic_cast<Slider*>(c.get()))
                drawSlider(*slider, *rect, dimmed);
            else if (auto* text = dynamic_cast<Text*>(c.get()))
                drawText(*text, *rect, dimmed);
        }
    for (Transform* child : object.transform().children()) drawUi(child->gameObject(), dimmed);
}

void SdlRenderer::drawImage(const Image& image, const RectTransform& rect, bool dimmed) {
    drawSpriteQuad(image.shownSprite(), quadOf(rect), dimmed ? image.color * kDimmed : image.color);
}

void SdlRenderer::drawSlider(const Slider& slider, const RectTransform& rect, bool dimmed) {
    Quad q = quadOf(rect);
    float range = slider.maxValue - slider.minValue;
    float t = range != 0 ? clamp01((slider.value() - slider.minValue) / range) : 0;
    Color tint = dimmed ? kDimmed : Color{};
    // The parts' own art when there is some, else flat colours.
    auto part = [&](const char* name, const Quad& at, Color flat, float crop = 1) {
        const Sprite* sprite = Resources::sprite(name);
        drawSpriteQuad(sprite, at, sprite ? tint : tint * flat, crop);
    };
    float height = distance(q[0], q[3]), width = distance(q[0], q[1]);
    // The track is a band across the middle, unless the slider has an image of its own.
    Quad band = subQuad(q, 0, 0.3f, 1, 0.7f);
    if (!slider.gameObject().getComponent<Image>())
        part("ui/slider_track", band, {0.11f, 0.13f, 0.15f, 1});
    if (t > 0) part("ui/slider_fill", subQuad(band, 0, 0, t, 1), {0.73f, 0.55f, 0.13f, 1}, t);
    float knob = width > 0 ? height / width : 0;  // a square as tall as the slider
    part("ui/slider_knob", subQuad(q, t - knob / 2, 0, t + knob / 2, 1), {0.48f, 0.51f, 0.55f, 1});
}

void SdlRenderer::drawText(const Text& text, const RectTransform& rect, bool dimmed) {
    Canvas* canvas = rect.canvas();
    float scale = (canvas ? canvas->scaleFactor() : 1.0f) * ky_;
    int pixels = static_cast<int>(std::lround(text.fontSize * scale));
    Quad q = quadOf(rect);
    float width = distance(q[0], q[1]) * kx_, height = distance(q[0], q[3]) * ky_;
    if (width <= 0 || height <= 0) return;
    auto align = text.alignment == "left"    ? TextTextures::Align::Left
                 : text.alignment == "right" ? TextTextures::Align::Right
                                             : TextTextures::Align::Center;
    // Wrapped at the rectangle's width, as the label was laid out; a text that has no room
    // at all stays on one line.
    int wrap = width >= pixels ? static_cast<int>(width) : 0;
    const Raster* r = texts_.get(text.text, pixels, wrap, align);
    if (!r) return;
    float u = r->width / width, v = r->height / height;
    float u0 = align == TextTextures::Align::Left    ? 0
               : align == TextTextures::Align::Right ? 1 - u
                                                     : (1 - u) / 2;
    float v0 = (1 - v) / 2;
    drawTexture(*r, subQuad(q, u0, v0, u0 + u, v0 + v), {0, 0}, {1, 1},
                dimmed ? text.color * kDimmed : text.color);
}

}  // namespace sl
