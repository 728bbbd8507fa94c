#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/backend/sdl/DirectFill.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/runtime/Engine.h"

namespace sl {
namespace {
constexpr float kShakeAmplitude = 0.012f;  // of the picture's height
constexpr int kDotSide = 64;               // the soft dot's texture
// How far down either frame's list a command is looked for when the two differ.
constexpr std::size_t kMatchAhead = 32;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255));
}

SDL_Color sdlColor(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Colours are drawn as bytes: two that round alike draw alike.
bool sameBytes(Color a, Color b) {
    SDL_Color x = sdlColor(a), y = sdlColor(b);
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Narrows a quad and its uv to the part of the raster that is not wholly transparent; false
// when none of it shows.
bool cropToUsed(const Raster& raster, Quad& quad, Vec2& uv0, Vec2& uv1) {
    if (raster.used.w <= 0 || raster.used.h <= 0 || !(uv1.x > uv0.x) || !(uv1.y > uv0.y))
        return true;
    float w = static_cast<float>(raster.width), h = static_cast<float>(raster.height);
    Vec2 lo{std::max(uv0.x, raster.used.x / w),
            std::max(uv0.y, 1 - (raster.used.y + raster.used.h) / h)};
    Vec2 hi{std::min(uv1.x, (raster.used.x + raster.used.w) / w),
            std::min(uv1.y, 1 - raster.used.y / h)};
    if (lo.x >= hi.x || lo.y >= hi.y) return false;
    Vec2 span = uv1 - uv0;
    quad = partOf(quad, (lo.x - uv0.x) / span.x, (lo.y - uv0.y) / span.y, (hi.x - uv0.x) / span.x,
                  (hi.y - uv0.y) / span.y);
    uv0 = lo;
    uv1 = hi;
    return true;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer),
      target_(target),
      svgs_(renderer),
      texts_(renderer),
      software_(isSoftwareRenderer(renderer)) {}

SdlRenderer::~SdlRenderer() {
    if (softCircle_.texture) SDL_DestroyTexture(softCircle_.texture);
    for (auto& [level, r] : fadedCircles_) SDL_DestroyTexture(r.texture);
}

void SdlRenderer::shake(double seconds) {
    shakeLength_ = std::max(seconds, 1e-3);
    shakeUntil_ = now_ + seconds;
}

SDL_FPoint SdlRenderer::toTarget(Vec2 screen) const {
    return {(picture_.x + screen.x) * kx_ + offset_.x,
            (windowHeight_ - picture_.y - screen.y) * ky_ + offset_.y};
}

void SdlRenderer::draw(Engine& engine) {
    buildDrawList(engine, list_);
    long scene = engine.world().scenesActivated();
    execute(list_, engine.resources(), engine.clock().realTime,
            !prepareAfterFirstFrame_ || scene == drawnScene_);
    // What the last scene drew and this one does not is not drawn again soon: of its rasters
    // only a gun's worth stays (for a way back), of its labels none.
    if (scene != drawnScene_) {
        if (drawnScene_ != 0 && releaseOnSceneChange_) {
            svgs_.leaveScene();
            texts_.releaseUndrawn();
        }
        drawnScene_ = scene;
    }
}

void SdlRenderer::execute(const DrawList& list, Resources& resources, double realTime,
                          bool prepare) {
    int outW = 1, outH = 1;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Screen pixels are the picture's; the target is the whole window.
    Vec2 window = Screen::window();
    picture_ = Screen::picture();
    kx_ = static_cast<float>(outW) / window.x;
    ky_ = static_cast<float>(outH) / window.y;
    windowHeight_ = window.y;
    letterboxed_ = picture_.width < window.x || picture_.height < window.y;
    now_ = realTime;
    direct_ = directTarget(outW, outH);
    output_ = {outW, outH};
    offset_ = {};
    if (now_ < shakeUntil_) {
        float a = kShakeAmplitude * picture_.height * ky_ *
                  static_cast<float>((shakeUntil_ - now_) / shakeLength_);
        std::uniform_real_distribution<float> d(-a, a);
        offset_ = {d(shakeRandom_), d(shakeRandom_)};
    }

    clips_.clear();
    setClip(nullptr);
    // What the frame draws, resolved before anything is drawn: its rasters made or found, and
    // the target pixels each may write.
    std::swap(drawn_[0], drawn_[1]);
    std::swap(drawnCount_[0], drawnCount_[1]);
    drawnCount_[0] = 0;
    const std::size_t first = firstShown(list);
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::PushClip:
                clips_.push_back(c.clip);
                setClip(&clips_.back());
                continue;
            case DrawCommand::Kind::PopClip:
                if (!clips_.empty()) clips_.pop_back();
                setClip(clips_.empty() ? nullptr : &clips_.back());
                continue;
            default:
                break;
        }
        if (clippedAway_) continue;
        if (drawnCount_[0] == drawn_[0].size()) drawn_[0].emplace_back();
        Drawn& d = drawn_[0][drawnCount_[0]];
        // What a later opaque fill hides is not drawn, as if off the screen.
        const bool hidden = i < first;
        bool draws = false;
        if (c.kind == DrawCommand::Kind::Quad || (c.kind == DrawCommand::Kind::Prepare && prepare))
            draws = resolveQuad(c, resources, hidden, d);
        else if (c.kind == DrawCommand::Kind::Polygon && !hidden)
            draws = resolvePolygon(list.points.data() + c.first, c.count, c.color, d);
        else if ((c.kind == DrawCommand::Kind::Text && !hidden) ||
                 (c.kind == DrawCommand::Kind::PrepareText && prepare))
            draws = resolveText(c, d);
        if (draws) {
            d.clipped = !clips_.empty() || letterboxed_;
            d.clip = shown_;
            if (!SDL_IntersectRect(&d.bounds, &shown_, &d.bounds)) d.bounds = {};
            ++drawnCount_[0];
        }
    }
    const SDL_Color bg = sdlColor(list.background);
    const bool covered = first > 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (direct_ && !letterboxed_)
        redrawChanged(bg, covered);
    else
        drawWhole(bg);
    setClip(nullptr);

    svgs_.endFrame();
    texts_.endFrame();
}

void SdlRenderer::drawWhole(SDL_Color bg) {
    tiles_.forget();
    clips_.clear();
    setClip(nullptr);
    if (letterboxed_) {
        // Black bars; the picture's clip keeps everything off them.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (std::size_t i = 0; i < drawnCount_[0]; ++i) drawItem(drawn_[0][i], nullptr);
}

void SdlRenderer::redrawChanged(SDL_Color bg, bool covered) {
    // What is queued lands before the pixels laid down here.
    SDL_RenderFlush(renderer_);
    const std::vector<Drawn>& now = drawn_[0];
    const std::vector<Drawn>& before = drawn_[1];
    const std::size_t nowCount = drawnCount_[0], beforeCount = drawnCount_[1];
    const Placement placement{kx_, ky_, windowHeight_, picture_, offset_};
    if (!tiles_.knows(direct_, bg) || !(placement == placement_)) {
        tiles_.start(direct_, bg);
        tiles_.markAll();
    } else {
        // Where anything differs from the last frame: what was there and what is there now.
        // The two lists are matched in order, so what is drawn over or under anything left
        // out of the tiles stays the same; particles come and go without unmatching the
        // controls drawn after them.
        tiles_.clearMarks();
        std::size_t i = 0, j = 0;
        while (i < nowCount && j < beforeCount) {
            if (now[i].sameAs(before[j])) {
                ++i, ++j;
                continue;
            }
            std::size_t added = 0, gone = 0;
            for (std::size_t k = 1; k <= kMatchAhead && !added && !gone; ++k) {
                if (i + k < nowCount && now[i + k].sameAs(before[j])) added = k;
                if (!added && j + k < beforeCount && now[i].sameAs(before[j + k])) gone = k;
            }
            if (!added && !gone) added = gone = 1;  // changed in place
            for (; added > 0; --added) tiles_.mark(now[i++].bounds);
            for (; gone > 0; --gone) tiles_.mark(before[j++].bounds);
        }
        for (; i < nowCount; ++i) tiles_.mark(now[i].bounds);
        for (; j < beforeCount; ++j) tiles_.mark(before[j].bounds);
        // A picture drawn again is drawn whole, or it might not meet its undrawn part pixel
        // for pixel: everything that reaches into what is redrawn is redrawn all over. A fill
        // lays down the same pixels whatever part of it is drawn.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < nowCount; ++i)
                if (!now[i].fill && tiles_.anyMarked(now[i].bounds) &&
                    !tiles_.allMarked(now[i].bounds)) {
                    tiles_.mark(now[i].bounds);
                    grew = true;
                }
        }
    }
    placement_ = placement;
    const SDL_Rect whole{0, 0, direct_->w, direct_->h};
    // Nothing needs the background under a fill that covers everything.
    if (!covered)
        tiles_.forEachRun([&](const SDL_Rect& r) { fillDirect(direct_, r, whole, bg, false); });
    for (std::size_t i = 0; i < nowCount; ++i)
        if (tiles_.anyMarked(now[i].bounds)) drawItem(now[i], &tiles_);
}

void SdlRenderer::drawItem(const Drawn& d, const DrawnTiles* only) {
    if (d.fill && only) {
        // Only over what is redrawn: a fill's pixels are the same whatever part is filled.
        SDL_RenderFlush(renderer_);
        only->forEachRun([&](const SDL_Rect& run) {
            SDL_Rect clip;
            if (SDL_IntersectRect(&run, &d.clip, &clip))
                fillUpright(d.fillRect, sdlColor(d.color), clip);
        });
        return;
    }
    if (d.clipped)
        SDL_RenderSetClipRect(renderer_, &d.clip);
    else
        SDL_RenderSetClipRect(renderer_, nullptr);
    shown_ = d.clip;
    if (d.polygon)
        drawPolygon(d.points.data(), static_cast<int>(d.points.size()), d.color);
    else
        drawTexture(*d.raster, d.quad, d.uv0, d.uv1, d.color);
}

bool SdlRenderer::Drawn::sameAs(const Drawn& o) const {
    // The cheap tests first: most of what differs has moved.
    return raster == o.raster && quad == o.quad && polygon == o.polygon && texture == o.texture &&
           uv0 == o.uv0 && uv1 == o.uv1 && sameBytes(color, o.color) && clipped == o.clipped &&
           SDL_RectEquals(&clip, &o.clip) && points == o.points && name == o.name;
}

std::size_t SdlRenderer::firstShown(const DrawList& list) const {
    // The clip of a letterboxed picture is not the whole target: the bars show.
    if (letterboxed_) return 0;
    std::size_t first = 0;
    int clips = 0;
    SDL_Rect r{};
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::PushClip) ++clips;
        if (c.kind == DrawCommand::Kind::PopClip) clips = std::max(0, clips - 1);
        if (c.kind == DrawCommand::Kind::Polygon && clips == 0 && byte(c.color.a) == 255 &&
            uprightRect(list.points.data() + c.first, c.count, r) && r.x <= 0 && r.y <= 0 &&
            r.x + r.w >= output_.x && r.y + r.h >= output_.y)
            first = i;
    }
    return first;
}

SDL_Rect SdlRenderer::around(const SDL_FPoint* points, int count, float margin) const {
    float left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x), right = std::max(right, points[i].x);
        top = std::min(top, points[i].y), bottom = std::max(bottom, points[i].y);
    }
    // Not a number: anywhere on the target.
    if (!(left <= right) || !(top <= bottom)) return {0, 0, output_.x, output_.y};
    auto pixel = [](float v, int most) {
        return static_cast<int>(std::floor(std::clamp(v, -1.0f, static_cast<float>(most) + 1)));
    };
    int x0 = pixel(left - margin, output_.x), y0 = pixel(top - margin, output_.y);
    int x1 = pixel(right + margin, output_.x) + 1, y1 = pixel(bottom + margin, output_.y) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Surface* SdlRenderer::directTarget(int outW, int outH) const {
    if (!software_ || SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Surface* surface = target_;
    if (!surface)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
            surface = SDL_GetWindowSurface(window);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    bool plain = surface && !SDL_MUSTLOCK(surface) && surface->w == outW && surface->h == outH &&
                 sx == 1 && sy == 1 && viewport.x == 0 && viewport.y == 0 && viewport.w == outW &&
                 viewport.h == outH;
    return plain ? surface : nullptr;
}

void SdlRenderer::setClip(const Rect* screen) {
    clippedAway_ = false;
    if (!screen && !letterboxed_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        shown_ = {0, 0, output_.x, output_.y};
        return;
    }
    // Whole target pixels, moved with the shake like everything else, and inside the picture.
    SDL_FPoint lowLeft = toTarget({screen ? screen->x : 0, screen ? screen->y : 0});
    SDL_FPoint upRight = screen ? toTarget({screen->x + screen->width, screen->y + screen->height})
                                : toTarget({picture_.width, picture_.height});
    int left = static_cast<int>(std::lround(lowLeft.x));
    int right = static_cast<int>(std::lround(upRight.x));
    int top = static_cast<int>(std::lround(upRight.y));
    int bottom = static_cast<int>(std::lround(lowLeft.y));
    // A clip reaching past the target shows only what is on it.
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, output_.x), bottom = std::min(bottom, output_.y);
    if (letterboxed_) {
        left = std::max(left, static_cast<int>(picture_.x * kx_));
        right = std::min(right, static_cast<int>((picture_.x + picture_.width) * kx_));
        top = std::max(top, static_cast<int>((windowHeight_ - picture_.y - picture_.height) * ky_));
        bottom = std::min(bottom, static_cast<int>((windowHeight_ - picture_.y) * ky_));
    }
    if (right <= left || bottom <= top) {
        clippedAway_ = true;
        return;
    }
    shown_ = {left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &shown_);
}

bool SdlRenderer::shows(const Quad& quad) const {
    SDL_FPoint first = toTarget(quad[0]);
    float left = first.x, right = first.x, top = first.y, bottom = first.y;
    for (const Vec2& corner : quad) {
        SDL_FPoint p = toTarget(corner);
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    // A pixel of margin: a picture's edge is rounded to whole pixels as it is drawn.
    return right + 1 > shown_.x && left - 1 < shown_.x + shown_.w && bottom + 1 > shown_.y &&
           top - 1 < shown_.y + shown_.h;
}

bool SdlRenderer::resolveQuad(const DrawCommand& c, Resources& resources, bool hidden, Drawn& d) {
    // Translucent pictures are drawn from copies with their fade baked in (see SvgTextures),
    // by a software renderer only: a graphics card modulates as it draws, for nothing, and the
    // copies would only take its memory.
    Uint8 alpha = byte(c.color.a);
    if (SvgTextures::fadeLevel(alpha) == 0) return false;
    const Uint8 baked = software_ ? alpha : Uint8{255};
    Color opaque = c.color;
    opaque.a = 1;
    if (c.texture.empty()) {
        if (hidden) return false;
        const Raster* dot = softCircle(baked);
        return dot && c.kind == DrawCommand::Kind::Quad &&
               picture(d, *dot, {}, c.corners, c.uv0, c.uv1, dot->fade < 255 ? opaque : c.color);
    }
    // Rasterized at the size the texture's part is drawn, in target pixels per texture pixel.
    Vec2 n = svgs_.natural(resources, c.texture);
    Vec2 texels{(c.uv1.x - c.uv0.x) * n.x, (c.uv1.y - c.uv0.y) * n.y};
    if (!(texels.x > 0) || !(texels.y > 0)) return false;
    Vec2 ppt{distance(c.corners[0], c.corners[1]) * kx_ / texels.x,
             distance(c.corners[0], c.corners[3]) * ky_ / texels.y};
    // Nothing is rasterized for a picture that does not show: a panel slid off the screen, a
    // list scrolled out of its clip.
    if (hidden || !shows(c.corners)) {
        svgs_.reserve(resources, c.texture, ppt, c.changing);
        return false;
    }
    // Drawn straight into the target, a picture takes its fade as it is drawn, from the unfaded
    // raster: no faded copy is made for it.
    const Raster* raster =
        svgs_.get(resources, c.texture, ppt, direct_ ? Uint8{255} : baked, c.changing);
    return raster && c.kind == DrawCommand::Kind::Quad &&
           picture(d, *raster, c.texture, c.corners, c.uv0, c.uv1,
                   raster->fade < 255 ? opaque : c.color);
}

bool SdlRenderer::picture(Drawn& d, const Raster& raster, std::string_view name, const Quad& quad,
                          Vec2 uv0, Vec2 uv1, Color color) {
    d.polygon = false;
    d.fill = false;
    d.raster = &raster;
    d.texture = raster.texture;
    d.name.assign(name);
    d.quad = quad;
    d.uv0 = uv0;
    d.uv1 = uv1;
    d.color = color;
    d.points.clear();
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toTarget(quad[i]);
    // Every way of drawing it stays within a few pixels of its corners: rounded to whole
    // pixels, turned about a middle moved to a whole pixel.
    d.bounds = around(p, 4, 3);
    return true;
}

bool SdlRenderer::resolvePolygon(const Vec2* points, int count, Color color, Drawn& d) {
    if (byte(color.a) == 0 || count < 3) return false;
    d.polygon = true;
    d.raster = nullptr;
    d.texture = nullptr;
    d.name.clear();
    d.quad = {};
    d.uv0 = d.uv1 = {};
    d.color = color;
    d.points.assign(points, points + count);
    d.fill = uprightRect(points, count, d.fillRect);
    if (d.fill) {
        // SDL widens an empty rectangle to a pixel.
        d.bounds = {d.fillRect.x - 1, d.fillRect.y - 1, std::max(d.fillRect.w, 1) + 2,
                    std::max(d.fillRect.h, 1) + 2};
        return true;
    }
    SDL_FPoint box[2] = {toTarget(points[0]), toTarget(points[0])};
    for (int i = 1; i < count; ++i) {
        SDL_FPoint p = toTarget(points[i]);
        box[0] = {std::min(box[0].x, p.x), std::min(box[0].y, p.y)};
        box[1] = {std::max(box[1].x, p.x), std::max(box[1].y, p.y)};
    }
    d.bounds = around(box, 2, 2);
    return true;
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
        if (across.x < 0) std::swap(u0, u1);
        if (up.y > 0) std::swap(vBottom, vTop);
        drawUpright(raster, std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), width, height, u0,
                    u1, vTop, vBottom, c);
        return;
    }
    // Turned or sheared: only the part that is not transparent (the same picture, fewer pixels).
    Quad part = quad;
    if (!cropToUsed(raster, part, uv0, uv1)) return;
    for (int i = 0; i < 4; ++i) p[i] = toTarget(part[i]);
    u0 = uv0.x, u1 = uv1.x, vBottom = 1 - uv0.y, vTop = 1 - uv1.y;
    if (rectangle) {
        // Turned: one rotated copy, several times faster in software than two triangles.
        across = {p[1].x - p[0].x, p[1].y - p[0].y};
        up = {p[3].x - p[0].x, p[3].y - p[0].y};
        width = std::hypot(across.x, across.y);
        height = std::hypot(up.x, up.y);
        SDL_Rect src{static_cast<int>(std::lround(u0 * raster.width)),
                     static_cast<int>(std::lround(vTop * raster.height)),
                     static_cast<int>(std::lround((u1 - u0) * raster.width)),
                     static_cast<int>(std::lround((vBottom - vTop) * raster.height))};
        if (src.w <= 0 || src.h <= 0) return;
        float cx = (p[0].x + p[2].x) / 2, cy = (p[0].y + p[2].y) / 2;
        SDL_FRect dst{cx - width / 2, cy - height / 2, width, height};
        float angle = std::atan2(across.y, across.x);
        // The picture's downward edge, turned with it, runs against `up` unless mirrored.
        Vec2 down{-std::sin(angle), std::cos(angle)};
        bool mirrored = down.x * up.x + down.y * up.y > 0;
        if (drawDirect(raster, src, dst, angle, mirrored, c)) return;
        float degrees = angle * 180 / std::numbers::pi_v<float>;
        SDL_SetTextureColorMod(raster.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(raster.texture, c.a);
        // A graphics card filters a turned copy for free, so its edges do not step; upright
        // copies stay pixel for pixel. (In software the direct copy above is the smooth one.)
        SDL_ScaleMode scale = SDL_ScaleModeNearest;
        SDL_GetTextureScaleMode(raster.texture, &scale);
        if (smoothTurns_ && !software_)
            SDL_SetTextureScaleMode(raster.texture, SDL_ScaleModeLinear);
        SDL_RenderCopyExF(renderer_, raster.texture, &src, &dst, degrees, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        SDL_SetTextureScaleMode(raster.texture, scale);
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

bool SdlRenderer::drawDirect(const Raster& raster, const SDL_Rect& src, const SDL_FRect& dst,
                             float angle, bool mirrored, SDL_Color c) {
    if (!direct_ || !raster.pixels) return false;
    // Placed as SDL's own turned copy places it, so both draw the same picture: the part
    // scaled to whole pixels at a whole-pixel corner, turned about the middle of the rectangle
    // asked for, each pixel taking the source pixel half a pixel up and left of its centre.
    float w = std::trunc(dst.w), h = std::trunc(dst.h), cs = std::cos(angle), sn = std::sin(angle);
    SDL_FPoint middle{std::trunc(dst.x) + dst.w / 2, std::trunc(dst.y) + dst.h / 2};
    auto at = [&](float x, float y) {  // a point of the unturned rectangle, from its top left
        x += 0.5f - dst.w / 2, y += 0.5f - dst.h / 2;
        return SDL_FPoint{middle.x + x * cs - y * sn, middle.y + x * sn + y * cs};
    };
    float low = mirrored ? 0 : h, high = mirrored ? h : 0;
    TurnedPart part;
    part.part = src;
    part.lowLeft = at(0, low);
    part.lowRight = at(w, low);
    part.upLeft = at(0, high);
    part.left = static_cast<float>(src.x), part.right = static_cast<float>(src.x + src.w);
    part.top = static_cast<float>(src.y), part.bottom = static_cast<float>(src.y + src.h);
    part.smooth = smoothTurns_;
    return blit(raster, part, c);
}

bool SdlRenderer::blit(const Raster& raster, TurnedPart& part, SDL_Color c) {
    part.source = raster.pixels;
    if (!raster.coverage) raster.coverage = std::make_shared<Coverage>(raster.pixels);
    part.coverage = raster.coverage.get();
    // The pixels are the unfaded raster's: a faded copy's fade is applied as it is drawn.
    part.modulate = c;
    part.modulate.a = static_cast<Uint8>(c.a * raster.fade / 255);
    SDL_Rect clip{0, 0, direct_->w, direct_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
    // What is queued is drawn first, so this lands above it.
    SDL_RenderFlush(renderer_);
    return blitTurned(direct_, clip, part);
}

void SdlRenderer::drawUpright(const Raster& raster, float left, float top, float width,
                              float height, float u0, float u1, float vTop, float vBottom,
                              SDL_Color c) {
    // Each edge to its nearest pixel edge, so pictures that meet (a frame drawn in parts)
    // meet without a gap.
    float right = std::round(left + width), bottom = std::round(top + height);
    left = std::round(left);
    top = std::round(top);
    if (direct_ && raster.pixels) {
        // Straight into the target as well: SDL fills an upright textured rectangle several
        // times slower than the plain runs of source pixels laid down here.
        float w = static_cast<float>(raster.width), h = static_cast<float>(raster.height);
        float x0 = std::min(u0, u1) * w, x1 = std::max(u0, u1) * w;
        float y0 = std::min(vTop, vBottom) * h, y1 = std::max(vTop, vBottom) * h;
        TurnedPart part;
        part.part = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                     static_cast<int>(std::lround(x1 - x0)),
                     static_cast<int>(std::lround(y1 - y0))};
        part.lowLeft = {left, bottom}, part.lowRight = {right, bottom}, part.upLeft = {left, top};
        part.left = u0 * w, part.right = u1 * w, part.top = vTop * h, part.bottom = vBottom * h;
        if (blit(raster, part, c)) return;
    }
    SDL_Vertex v[4] = {{{left, bottom}, c, {u0, vBottom}},
                       {{right, bottom}, c, {u1, vBottom}},
                       {{right, top}, c, {u1, vTop}},
                       {{left, top}, c, {u0, vTop}}};
    static const int kIndices[6] = {0, 1, 3, 1, 2, 3};
    SDL_RenderGeometry(renderer_, raster.texture, v, 4, kIndices, 6);
}

bool SdlRenderer::uprightRect(const Vec2* points, int count, SDL_Rect& r) const {
    if (count != 4) return false;
    SDL_FPoint a = toTarget(points[0]), b = toTarget(points[1]), d = toTarget(points[2]),
               e = toTarget(points[3]);
    bool upright = (a.y == b.y && b.x == d.x && d.y == e.y && e.x == a.x) ||
                   (a.x == b.x && b.y == d.y && d.x == e.x && e.y == a.y);
    if (!upright) return false;
    float left = std::round(std::min(a.x, d.x)), top = std::round(std::min(a.y, d.y));
    r = {static_cast<int>(left), static_cast<int>(top),
         static_cast<int>(std::round(std::max(a.x, d.x)) - left),
         static_cast<int>(std::round(std::max(a.y, d.y)) - top)};
    return true;
}

void SdlRenderer::fillUpright(const SDL_Rect& r, SDL_Color c, const SDL_Rect& clip) {
    if (direct_) {
        SDL_RenderFlush(renderer_);  // what is queued first, so this lands above it
        if (fillDirect(direct_, r, clip, c, c.a != 255)) return;
    }
    // Untextured shapes take the renderer's own blend mode: a translucent one shows what is
    // under it, an opaque one is copied (the software renderer blends every pixel otherwise).
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::drawPolygon(const Vec2* points, int count, Color color) {
    SDL_Color c = sdlColor(color);
    if (c.a == 0 || count < 3) return;
    // An upright rectangle (a panel, a dimmed screen) is a fill, which the software renderer
    // does many times faster than its two triangles; faster still straight into its surface.
    SDL_Rect r{};
    if (uprightRect(points, count, r)) {
        fillUpright(r, c, shown_);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < count; ++i) vertices_.push_back({toTarget(points[i]), c, {0, 0}});
    for (int i = 1; i + 1 < count; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

const Raster* SdlRenderer::softCircle(Uint8 alpha) {
    if (!softCircle_.texture && !makeSoftCircle()) return nullptr;
    if (alpha == 255) return &softCircle_;
    Uint8 level = SvgTextures::fadeLevel(alpha);
    if (auto it = fadedCircles_.find(level); it != fadedCircles_.end()) return &it->second;
    SDL_Texture* texture = SvgTextures::fadedCopy(renderer_, softCircle_, level);
    if (!texture) return &softCircle_;
    Raster& r = fadedCircles_[level] = softCircle_;
    r.texture = texture;
    r.fade = level;
    return &r;
}

bool SdlRenderer::makeSoftCircle() {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kDotSide, kDotSide, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kDotSide; ++y)
        for (int x = 0; x < kDotSide; ++x) {
            float dx = (x + 0.5f) / kDotSide * 2 - 1, dy = (y + 0.5f) / kDotSide * 2 - 1;
            float d = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            Uint32 a = byte(d * d * (3 - 2 * d));  // smooth edge, densest at the centre
            px[y * (s->pitch / 4) + x] = (a << 24) | 0xFFFFFF;
        }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    softCircle_ = {texture, kDotSide, kDotSide, {kDotSide, kDotSide}};
    return true;
}

bool SdlRenderer::resolveText(const DrawCommand& c, Drawn& d) {
    int pixels = static_cast<int>(std::lround(c.fontSize * ky_));
    const Quad& q = c.corners;
    float width = distance(q[0], q[1]) * kx_, height = distance(q[0], q[3]) * ky_;
    if (width <= 0 || height <= 0) return false;
    auto align = c.align == TextAlign::Left    ? TextTextures::Align::Left
                 : c.align == TextAlign::Right ? TextTextures::Align::Right
                                               : TextTextures::Align::Center;
    // Wrapped at the rectangle's width, as the label was laid out; a text that has no room
    // at all stays on one line.
    int wrap = width >= pixels ? static_cast<int>(width) : 0;
    const Raster* r = texts_.get(std::string(c.text), pixels, wrap, align);
    if (!r || c.kind == DrawCommand::Kind::PrepareText) return false;
    float u = r->width / width, v = r->height / height;
    float u0 = c.align == TextAlign::Left ? 0 : c.align == TextAlign::Right ? 1 - u : (1 - u) / 2;
    float v0 = (1 - v) / 2;
    return picture(d, *r, c.text, partOf(q, u0, v0, u0 + u, v0 + v), {0, 0}, {1, 1}, c.color);
}

}  // namespace sl
