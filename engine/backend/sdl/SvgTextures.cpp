#include "engine/backend/sdl/SvgTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {
constexpr long kKeepFrames = 300;     // about five seconds at 60 fps
constexpr int kMaxRasterSide = 4096;  // a sprite zoomed far in stops gaining detail here
constexpr int kMinBucket = -24, kMaxBucket = 16;  // 1/64 to 16 target pixels per texel
}  // namespace

SvgTextures::~SvgTextures() {
    for (auto& [key, e] : rasters_)
        if (e.raster.texture) SDL_DestroyTexture(e.raster.texture);
}

int SvgTextures::bucketOf(float pixelsPerTexel) {
    if (!(pixelsPerTexel > 0)) return kMinBucket;
    int b = static_cast<int>(std::ceil(std::log2(pixelsPerTexel) * 4 - 1e-3f));
    return std::clamp(b, kMinBucket, kMaxBucket);
}

std::string SvgTextures::resized(const std::string& svg, int width, int height, Vec2 natural) {
    std::size_t start = svg.find("<svg");
    std::size_t end = start == std::string::npos ? start : svg.find('>', start);
    if (end == std::string::npos) return svg;
    std::string tag = svg.substr(start, end - start);
    tag = std::regex_replace(tag, std::regex("\\s(width|height)\\s*=\\s*\"[^\"]*\""), "");
    if (tag.find("viewBox") == std::string::npos)
        tag +=
            " viewBox=\"0 0 " + std::to_string(natural.x) + " " + std::to_string(natural.y) + "\"";
    tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    return svg.substr(0, start) + tag + svg.substr(end);
}

const Raster* SvgTextures::get(Resources& resources, const std::string& path,
                               float pixelsPerTexel) {
    int bucket = bucketOf(pixelsPerTexel);
    auto key = std::make_pair(path, bucket);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        it->second.lastUsed = frame_;
        return it->second.raster.texture ? &it->second.raster : nullptr;
    }
    Entry& entry = rasters_[key];
    entry.lastUsed = frame_;

    auto source = sources_.find(path);
    if (source == sources_.end()) {
        std::string text, error;
        auto file = Resources::inside(resources.contentDir() / "sprites", path + ".svg");
        if (!file)
            error = "sprite path \"" + path + "\" leaves the sprites folder";
        else if (auto read = readFile(*file, &error))
            text = std::move(*read);
        if (text.empty()) Log::error("cannot draw sprite texture \"" + path + "\": " + error);
        source = sources_.emplace(path, std::move(text)).first;
    }
    const Sprite* whole = source->second.empty() ? nullptr : resources.loadSprite(path);
    if (!whole) return nullptr;

    Vec2 natural{whole->rect.width, whole->rect.height};
    float scale = scaleOfBucket(bucket);
    float largest = std::max(natural.x, natural.y) * scale;
    if (largest > kMaxRasterSide) scale *= kMaxRasterSide / largest;
    int w = std::max(1, static_cast<int>(std::lround(natural.x * scale)));
    int h = std::max(1, static_cast<int>(std::lround(natural.y * scale)));

    std::string svg = resized(source->second, w, h, natural);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSVG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::error("cannot rasterize sprite texture \"" + path + "\": " + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        Log::error("cannot make a texture of \"" + path + "\": " + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entry.raster = {texture, surface->w, surface->h, surface->w / natural.x, natural};
    SDL_FreeSurface(surface);
    return &entry.raster;
}

void SvgTextures::endFrame() {
    ++frame_;
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        // Failed entries stay, so a broken file is not read and reported every frame.
        if (it->second.raster.texture && it->second.lastUsed < frame_ - kKeepFrames) {
            SDL_DestroyTexture(it->second.raster.texture);
            it = rasters_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sl
