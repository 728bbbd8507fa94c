/*
 * Turns SVG sprites into textures at the pixel size they are drawn and caches them. get() finds
 * the Source of a path, has pick() choose an Entry, make() rasterize it if it has no texture yet,
 * and fadedOf() supply a translucent copy; reserve() stops after pick(). Ageing is counted in
 * frame_, which endFrame() advances, so that must run once per drawn frame. make() and fadedOf()
 * add to bytes_ and destroy() takes the same share off, which keeps the budget's sum right.
 */
#include "engine/backend/sdl/SvgTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/RasterFiles.h"
#include "engine/content/Resources.h"
#include "engine/content/SvgRootTag.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {
// Counted from the streak's first frame: a size first asked for in frame 10, and again in 11 and
// 12, settles in frame 13.
constexpr long kSettleFrames = 3;         // a size held this long gets a raster of its own
constexpr int kMaxRasterSide = 4096;      // a sprite zoomed far in stops gaining detail here
// As a factor about 1.19 either way: for a sprite wanted 100 pixels wide, rasters 85 to 118 wide
// will do.
constexpr float kStandInOctaves = 0.25f;  // how far off in size a stand-in raster may be
constexpr int kFadeLevels = 32;           // a step of 8 in 255: a fading puff shows no steps

// The bounds of the pixels that are not wholly transparent; empty when the surface has no
// alpha channel of 32-bit pixels to read.
SDL_Rect opaqueBounds(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || f->Amask == 0 || SDL_LockSurface(s) != 0) return {0, 0, 0, 0};
    // The bounds start inside out, so the first visible pixel sets all four; x1 still at -1 means
    // none was found.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] & f->Amask) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    SDL_UnlockSurface(s);
    // An empty rectangle would say that the bounds are not known.
    if (x1 < 0) return {0, 0, 1, 1};  // nothing shows: one pixel stands for it
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Each axis is clamped by itself: 100 x 10 texture pixels at scale 50 give 4096 x 500, not 5000 x
// 500. The lower limit of 1 keeps the logarithms in mismatch() finite.
int side(float natural, float scale) {
    return std::clamp(static_cast<int>(std::lround(natural * scale)), 1, kMaxRasterSide);
}

// How far apart two sizes are, in octaves on the worse axis.
float mismatch(const Raster& r, int width, int height) {
    return std::max(std::fabs(std::log2(static_cast<float>(r.width) / width)),
                    std::fabs(std::log2(static_cast<float>(r.height) / height)));
}

std::size_t pixelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}
}  // namespace

bool isSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The caller owns both results. The surface points into the texture's memory, so it must not be
// read once the texture is destroyed. `pixels` is left untouched when the texture cannot be made
// or locked, so callers start it at null.
SDL_Texture* sharedPixelsTexture(SDL_Renderer* renderer, SDL_Surface* surface,
                                 SDL_Surface*& pixels) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* memory = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &memory, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    bool converted =
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, memory, pitch) == 0;
    SDL_UnlockTexture(texture);
    pixels = converted ? SDL_CreateRGBSurfaceWithFormatFrom(memory, surface->w, surface->h, 32,
                                                            pitch, SDL_PIXELFORMAT_ARGB8888)
                       : nullptr;
    if (!pixels) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SvgTextures::SvgTextures(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes), keepPixels_(isSoftwareRenderer(renderer)) {}

// Has to run while the renderer still exists, since SDL_DestroyRenderer frees the renderer's
// textures itself.
SvgTextures::~SvgTextures() {
    for (auto& [path, s] : sources_)
        for (Entry& e : s.rasters) destroy(e);
}

// Leaves the entry in its list for the caller to erase. A reserved entry has no texture, no
// surface and 0 bytes, so nothing happens to it. Faded copies hold the raster's own `pixels`
// pointer, which is therefore freed once, here.
void SvgTextures::destroy(Entry& e) {
    if (e.raster.texture) SDL_DestroyTexture(e.raster.texture);
    SDL_FreeSurface(e.raster.pixels);
    for (auto& [level, r] : e.faded) SDL_DestroyTexture(r.texture);
    bytes_ -= e.bytes;
}

// Rounds to the nearest of the steps and back: alpha 100 gives step 13, which is 104. Alphas up to
// 3 give 0, those from 252 give 255.
Uint8 SvgTextures::fadeLevel(Uint8 alpha) {
    int level = (alpha * kFadeLevels + 127) / 255;
    return static_cast<Uint8>((level * 255 + kFadeLevels / 2) / kFadeLevels);
}

SDL_Texture* SvgTextures::fadedCopy(SDL_Renderer* renderer, const Raster& raster, Uint8 alpha) {
    SDL_Texture* out = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, raster.width, raster.height);
    if (!out) return nullptr;
    // Copied unblended, so the modulated alpha is what the copy keeps; the clip and viewport
    // of the frame's own target come back with it.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(raster.texture, &blend);
    bool drawn = SDL_SetRenderTarget(renderer, out) == 0;
    if (drawn) {
        SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureAlphaMod(raster.texture, alpha);
        drawn = SDL_RenderCopy(renderer, raster.texture, nullptr, nullptr) == 0;
        // The raster is shared with later unfaded draws, so its settings are put back whether or
        // not the copy succeeded.
        SDL_SetTextureAlphaMod(raster.texture, 255);
        SDL_SetTextureBlendMode(raster.texture, blend);
    }
    SDL_SetRenderTarget(renderer, target);
    if (!drawn) {
        SDL_DestroyTexture(out);
        return nullptr;
    }
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

std::string SvgTextures::resized(const std::string& svg, int width, int height, Vec2 natural) {
    std::string out = svg;
    // Looked up afresh after each erase, because erasing shifts the offsets; this also removes
    // repeated attributes.
    for (const char* name : {"width", "height", "preserveAspectRatio"})
        while (auto a = svgRootAttribute(out, name)) out.erase(a->begin, a->end - a->begin);
    std::size_t start = out.find("<svg");
    std::size_t end = start == std::string::npos ? start : out.find('>', start);
    if (end == std::string::npos) return svg;
    std::string added;
    // Without a viewBox a new width and height would change the canvas but not scale the drawing.
    if (!svgRootAttribute(out, "viewBox"))
        added +=
            " viewBox=\"0 0 " + std::to_string(natural.x) + " " + std::to_string(natural.y) + "\"";
    added += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
             "\" preserveAspectRatio=\"none\"";
    return out.insert(end, added);
}

SvgTextures::Source& SvgTextures::source(Resources& resources, std::string_view path) {
    if (auto it = sources_.find(path); it != sources_.end()) return it->second;
    // Entered before anything is read, so a failure is remembered as an empty svg and not reported
    // again. Map nodes do not move, so the reference outlasts the adding of other paths.
    Source& s = sources_[std::string(path)];
    std::string error;
    auto file = Resources::inside(resources.contentDir() / "sprites", std::string(path) + ".svg");
    const Sprite* whole = file ? resources.loadSprite(std::string(path)) : nullptr;
    auto text = whole ? readFile(*file, &error) : std::nullopt;
    // The text is read just when `whole` is set, so a text that is not empty means `whole` can be
    // dereferenced.
    if (!text || text->empty() || whole->rect.width <= 0 || whole->rect.height <= 0) {
        Log::error("cannot draw sprite texture \"" + std::string(path) +
                   "\": " + (error.empty() ? "no such SVG file below content/sprites" : error));
        return s;
    }
    s.svg = std::move(*text);
    s.natural = {whole->rect.width, whole->rect.height};
    return s;
}

bool SvgTextures::make(std::string_view path, Source& s, Entry& e) {
    if (e.raster.texture) return true;
    const int width = e.raster.width, height = e.raster.height;
    std::string svg = resized(s.svg, width, height, s.natural);
    SDL_Surface* surface = files_ ? files_->load(svg, width, height) : nullptr;
    if (!surface) {
        // The stream reads `svg` in place, so the string must live until the close, which
        // IMG_LoadSVG_RW leaves to its caller.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        surface = rw ? IMG_LoadSVG_RW(rw) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (surface && files_) files_->store(svg, surface);
    }
    SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = nullptr;
    if (surface && keepPixels_)
        texture = sharedPixelsTexture(renderer_, surface, pixels);
    else if (surface)
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_Rect used = texture ? opaqueBounds(surface) : SDL_Rect{0, 0, 0, 0};
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        Log::error("cannot rasterize sprite texture \"" + std::string(path) +
                   "\": " + (surface ? SDL_GetError() : IMG_GetError()));
        // pick() returns null for an empty text, so this ends every size of the path, those made
        // earlier too.
        s.svg.clear();  // said once: the texture is not tried again
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++made_;
    e.raster = {texture, width, height, s.natural, used, 255, pixels};
    // Kept `pixels` are the texture's own memory and add nothing: 100 x 50 counts 20000 bytes
    // either way.
    e.bytes = pixelBytes(width, height);
    bytes_ += e.bytes;
    return true;
}

// Copies are kept by level, not by alpha, so 100 and 104 share one. They are made from the unfaded
// raster, so make() must have succeeded first.
const Raster* SvgTextures::fadedOf(Entry& e, Uint8 alpha) {
    if (alpha == 255) return &e.raster;
    Uint8 level = fadeLevel(alpha);
    if (auto it = e.faded.find(level); it != e.faded.end()) return &it->second;
    SDL_Texture* texture = fadedCopy(renderer_, e.raster, level);
    if (!texture) return &e.raster;
    Raster& r = e.faded[level] = e.raster;
    e.bytes += pixelBytes(r.width, r.height);
    bytes_ += pixelBytes(r.width, r.height);
    r.texture = texture;
    r.fade = level;
    return &r;
}

// The result points into the cache and holds until endFrame() or leaveScene() drops its entry.
const Raster* SvgTextures::get(Resources& resources, std::string_view path, Vec2 pixelsPerTexel,
                               Uint8 alpha, bool changing) {
    Source& s = source(resources, path);
    Entry* e = pick(s, pixelsPerTexel, changing);
    return e && make(path, s, *e) ? fadedOf(*e, alpha) : nullptr;
}

void SvgTextures::reserve(Resources& resources, std::string_view path, Vec2 pixelsPerTexel,
                          bool changing) {
    pick(source(resources, path), pixelsPerTexel, changing);
}

SvgTextures::Entry* SvgTextures::pick(Source& s, Vec2 pixelsPerTexel, bool changing) {
    // Written as !(x > 0) so that a NaN scale is turned away along with zero and negative ones.
    if (s.svg.empty() || !(pixelsPerTexel.x > 0) || !(pixelsPerTexel.y > 0)) return nullptr;
    int width = side(s.natural.x, pixelsPerTexel.x), height = side(s.natural.y, pixelsPerTexel.y);

    Entry* nearest = nullptr;
    for (Entry& e : s.rasters) {
        if (e.raster.width == width && e.raster.height == height) {
            e.lastUsed = frame_;
            return &e;
        }
        if (!nearest ||
            mismatch(e.raster, width, height) < mismatch(nearest->raster, width, height))
            nearest = &e;
    }
    bool settled = false;
    if (!changing) {
        Streak& streak = s.wanted[{width, height}];
        // A frame without a request breaks the streak; several requests in one frame count once.
        if (streak.last < frame_ - 1) streak.first = frame_;
        streak.last = frame_;
        settled = frame_ - streak.first >= kSettleFrames;
    }
    if (!settled && nearest && mismatch(nearest->raster, width, height) <= kStandInOctaves) {
        nearest->lastUsed = frame_;
        return nearest;
    }
    Raster unmade;
    unmade.width = width, unmade.height = height;
    s.rasters.push_back({unmade, {}, frame_, 0});
    return &s.rasters.back();
}

void SvgTextures::endFrame() {
    // From here on the frame just drawn is frame_ - 1, which the tests below and leaveScene() rely
    // on.
    ++frame_;
    for (auto& [path, s] : sources_) {
        std::erase_if(s.rasters, [this](Entry& e) {
            // An entry last used in frame 10 stays while frame_ is up to 310 and goes at 311.
            if (e.lastUsed >= frame_ - kKeepFrames) return false;
            destroy(e);
            return true;
        });
        std::erase_if(s.wanted, [this](const auto& w) { return w.second.last < frame_ - 1; });
    }
    if (bytes_ <= budget_) return;
    // What the frame just drawn uses stays, even past the budget.
    std::size_t drawn = bytes_ - bytesDrawnBefore(frame_ - 1);
    // With a budget of 24 MB and 20 MB just drawn, older rasters may keep 4 MB; with 30 MB just
    // drawn they may keep none.
    dropOldestDrawnBefore(frame_ - 1, budget_ > drawn ? budget_ - drawn : 0);
}

// Expects endFrame() to have run for the scene's first frame, so that frame_ - 1 is that frame.
void SvgTextures::leaveScene() {
    dropOldestDrawnBefore(frame_ - 1, otherScenesBudget_);
}

std::size_t SvgTextures::bytesDrawnBefore(long frame) const {
    std::size_t total = 0;
    for (const auto& [path, s] : sources_)
        for (const Entry& e : s.rasters)
            if (e.lastUsed < frame) total += e.bytes;
    return total;
}

void SvgTextures::dropOldestDrawnBefore(long frame, std::size_t keep) {
    // While `old` exceeds `keep`, some entry older than `frame` still holds bytes, so the oldest
    // of all is older than `frame` too and `holder` is set. Unmade entries met on the way go as
    // well, freeing 0 bytes. With 3, 4 and 5 MB from oldest to newest and 6 to keep, the first two
    // go.
    for (std::size_t old = bytesDrawnBefore(frame); old > keep;) {
        std::list<Entry>* holder = nullptr;
        std::list<Entry>::iterator oldest;
        for (auto& [path, s] : sources_)
            for (auto it = s.rasters.begin(); it != s.rasters.end(); ++it)
                if (!holder || it->lastUsed < oldest->lastUsed) holder = &s.rasters, oldest = it;
        old -= oldest->bytes;
        destroy(*oldest);
        holder->erase(oldest);
    }
}

}  // namespace sl
