#include "engine/backend/sdl/TurnedTextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sl {
namespace {
constexpr long kKeepFrames = 60;       // under the source rasters' keeping time
constexpr long kMadePerFrame = 60000;  // pixels of new copies a frame may make
}  // namespace

TurnedTextures::~TurnedTextures() {
    for (auto& [key, e] : copies_)
        if (e.turned.texture) SDL_DestroyTexture(e.turned.texture);
}

const TurnedTextures::Turned* TurnedTextures::get(SDL_Texture* source, const SDL_Rect& src,
                                                  float degrees, bool flip, float radius) {
    // A step of 2^-k radians with 2^k >= radius moves a corner by at most half a pixel.
    int k = std::clamp(static_cast<int>(std::ceil(std::log2(std::max(radius, 1.0f)))), 0, 16);
    double step = std::ldexp(1.0, -k);
    long index = std::lround(degrees * std::numbers::pi / 180 / step);
    Key key{source, src.x, src.y, src.w, src.h, k, index, flip};
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.lastUsed = frame_;
        return it->second.turned.texture ? &it->second.turned : nullptr;
    }
    auto seen = seen_.find(key);
    if (seen == seen_.end()) {
        seen_[key] = frame_;
        return nullptr;
    }
    double a = index * step;
    double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    int w = static_cast<int>(std::ceil(src.w * c + src.h * s)) + 2;
    int h = static_cast<int>(std::ceil(src.w * s + src.h * c)) + 2;
    long pixels = static_cast<long>(w) * h;
    // One copy a frame at least, however large.
    if (madeThisFrame_ > 0 && madeThisFrame_ + pixels > kMadePerFrame) {
        seen->second = frame_;
        return nullptr;
    }
    madeThisFrame_ += pixels;
    seen_.erase(seen);
    // A failure is kept too, so it is not tried again every frame.
    Entry& e = copies_[key];
    e.lastUsed = frame_;
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    // Copied as it is, transparency and all: it is blended when the copy is drawn.
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_FRect dst{(w - src.w) / 2.0f, (h - src.h) / 2.0f, static_cast<float>(src.w),
                  static_cast<float>(src.h)};
    SDL_RenderCopyExF(renderer_, source, &src, &dst, a * 180 / std::numbers::pi, nullptr,
                      flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    e.turned = {copy, w, h};
    return &e.turned;
}

void TurnedTextures::endFrame() {
    ++frame_;
    madeThisFrame_ = 0;
    std::erase_if(copies_, [this](auto& kv) {
        if (kv.second.lastUsed >= frame_ - kKeepFrames) return false;
        if (kv.second.turned.texture) SDL_DestroyTexture(kv.second.turned.texture);
        return true;
    });
    std::erase_if(seen_, [this](auto& kv) { return kv.second < frame_ - kKeepFrames; });
}

}  // namespace sl
