/*
 * Renders text labels with SDL_ttf and caches them as textures by text, pixel size, wrap width and
 * alignment. get() answers from texts_ or calls render(), which takes a kept surface from files_
 * or draws one with the single font that font() opens and resizes. endFrame() advances frame_,
 * drops labels long unused and then the oldest past the budget, so it belongs after each drawn
 * frame.
 */
#include "engine/backend/sdl/TextTextures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/backend/sdl/RasterFiles.h"
#include "engine/core/Log.h"

namespace sl {
namespace {
constexpr int kMaxPixelSize = 512;

// The code points of a UTF-8 string; a malformed byte stands for itself.
std::vector<Uint32> codePoints(const std::string& s) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow. E2 82 AC has extra 2, keeps the low 4 bits of
        // E2 (2), then takes in 6 bits from each follower: 2, 130, 8364, which is U+20AC. A
        // sequence cut off by the end of the string yields the bits read so far.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
        std::size_t j = i + 1;
        for (int k = 0; k < extra && j < s.size(); ++k, ++j)
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        out.push_back(cp);
        i = j;
    }
    return out;
}

std::size_t rasterBytes(const Raster& r) {
    return static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4;
}
}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
    ttfInit_ = TTF_Init() == 0;
    if (!ttfInit_) Log::error(std::string("text cannot be drawn: ") + TTF_GetError());
    keepPixels_ = isSoftwareRenderer(renderer);
}

TextTextures::~TextTextures() {
    for (auto& [key, e] : texts_) {
        if (e.raster.texture) SDL_DestroyTexture(e.raster.texture);
        SDL_FreeSurface(e.raster.pixels);
    }
    // The font must be closed before TTF_Quit shuts the library down.
    if (font_) TTF_CloseFont(font_);
    if (ttfInit_) TTF_Quit();
}

// One font object serves all sizes, so the pointer has the size asked for just until the next call
// with another. A failed opening is not tried again, which also keeps its message to one.
TTF_Font* TextTextures::font(int pixelSize) {
    if (!font_) {
        if (!ttfInit_ || fontFailed_) return nullptr;
        font_ = TTF_OpenFontIndex(kFontFile, pixelSize, kFontFace);
        if (!font_) {
            fontFailed_ = true;
            Log::error(std::string("text cannot be drawn: cannot open ") + kFontFile + ": " +
                       TTF_GetError() + " (the fonts-noto-cjk package provides it)");
            return nullptr;
        }
        ++fontsOpened_;
        fontSize_ = pixelSize;
    }
    // A new size also empties SDL_ttf's glyph cache, which so stays that of one size.
    if (pixelSize != fontSize_) {
        // On failure fontSize_ keeps the old size, so other sizes still work and this one is tried
        // again when next asked for.
        if (TTF_SetFontSize(font_, pixelSize) != 0) {
            Log::error("cannot size the text font to " + std::to_string(pixelSize) +
                       " pixels: " + TTF_GetError());
            return nullptr;
        }
        fontSize_ = pixelSize;
    }
    return font_;
}

// Asks at the size already set, because a change would empty the glyph cache. Line breaks need no
// glyph. The answer is false when there is no font.
bool TextTextures::covers(const std::string& text) {
    // Whether a glyph is there does not depend on its size: any size will do.
    TTF_Font* f = font(fontSize_ > 0 ? fontSize_ : 32);
    if (!f) return false;
    for (Uint32 cp : codePoints(text))
        if (cp != '\n' && !TTF_GlyphIsProvided32(f, cp)) return false;
    return true;
}

const Raster* TextTextures::get(const std::string& text, int pixelSize, int wrapWidth,
                                Align align) {
    if (text.empty() || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // Sizes above the limit share the entry of 512, and negative wrap widths that of 0, which
    // breaks lines at newlines alone.
    auto key = std::make_tuple(text, pixelSize, std::max(0, wrapWidth), align);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.raster.texture ? &it->second.raster : nullptr;
    }
    SDL_Surface* surface = render(key);
    // A font that cannot be opened is remembered in fontFailed_, so it needs no entry for each
    // text.
    if (!surface && fontFailed_) return nullptr;
    // A failure is kept too, so a text that cannot be drawn is reported once, not every frame.
    Entry& e = texts_[key];
    e.lastUsed = frame_;
    if (!surface) return nullptr;
    SDL_Surface* pixels = nullptr;
    SDL_Texture* texture = keepPixels_ ? sharedPixelsTexture(renderer_, surface, pixels)
                                       : SDL_CreateTextureFromSurface(renderer_, surface);
    e.raster = {texture,
                surface->w,
                surface->h,
                {static_cast<float>(surface->w), static_cast<float>(surface->h)}};
    e.raster.pixels = pixels;
    SDL_FreeSurface(surface);
    if (!texture) {
        Log::error(std::string("cannot make a texture of a text: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++made_;
    // Counted once the texture exists; drop() subtracts under the same condition, so failed
    // entries leave the sum alone.
    bytes_ += rasterBytes(e.raster);
    return &e.raster;
}

// Names the font file by path, face, size and write time, along with the library versions, so that
// labels rendered with another font or library are not taken for these. Empty when the file cannot
// be examined, and then render() goes without files_.
const std::string& TextTextures::fontStamp() {
    if (!fontStamp_.empty()) return fontStamp_;
    std::error_code ec;
    auto size = std::filesystem::file_size(kFontFile, ec);
    auto written =
        ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(kFontFile, ec);
    if (ec) return fontStamp_;
    SDL_version ttf = *TTF_Linked_Version();
    int freetype[3]{}, harfbuzz[3]{};
    TTF_GetFreeTypeVersion(&freetype[0], &freetype[1], &freetype[2]);
    TTF_GetHarfBuzzVersion(&harfbuzz[0], &harfbuzz[1], &harfbuzz[2]);
    char stamp[256];
    std::snprintf(
        stamp, sizeof stamp, "text label\n%s %d %ju %lld\nSDL_ttf %d.%d.%d %d.%d.%d %d.%d.%d\n",
        kFontFile, kFontFace, static_cast<std::uintmax_t>(size),
        static_cast<long long>(written.time_since_epoch().count()), ttf.major, ttf.minor, ttf.patch,
        freetype[0], freetype[1], freetype[2], harfbuzz[0], harfbuzz[1], harfbuzz[2]);
    fontStamp_ = stamp;
    return fontStamp_;
}

SDL_Surface* TextTextures::render(const Key& key) {
    const auto& [text, pixelSize, wrapWidth, align] = key;
    std::string name;
    // Holds all that shapes the pixels. The text comes last because it may itself contain spaces
    // and newlines.
    if (files_ && !fontStamp().empty())
        name = fontStamp() + std::to_string(pixelSize) + " " + std::to_string(wrapWidth) + " " +
               std::to_string(static_cast<int>(align)) + "\n" + text;
    // A name is set just when files_ is, so the pointer can be used here. A label found this way
    // needs no font.
    if (SDL_Surface* kept = name.empty() ? nullptr : files_->load(name)) return kept;
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    // The alignment is a setting of the shared font, so it is set before each rendering.
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255},
                                                          static_cast<Uint32>(wrapWidth));
    if (!surface) {
        Log::error("cannot render the text \"" + text + "\": " + TTF_GetError());
        return nullptr;
    }
    if (!name.empty()) files_->store(name, surface);
    return surface;
}

void TextTextures::drop(std::map<Key, Entry>::iterator it) {
    if (it->second.raster.texture) {
        SDL_DestroyTexture(it->second.raster.texture);
        SDL_FreeSurface(it->second.raster.pixels);
        bytes_ -= rasterBytes(it->second.raster);
    }
    texts_.erase(it);
}

void TextTextures::endFrame() {
    ++frame_;
    // drop() erases the entry, so the iterator is moved on before the call.
    for (auto it = texts_.begin(); it != texts_.end();)
        if (it->second.lastUsed < frame_ - kKeepFrames)
            drop(it++);
        else
            ++it;
    while (bytes_ > budget_) {
        auto oldest = std::min_element(texts_.begin(), texts_.end(), [](auto& a, auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        // If even the oldest label was drawn in the last frame, all were, and they stay although
        // the budget is exceeded.
        if (oldest == texts_.end() || oldest->second.lastUsed >= frame_ - 1) break;
        drop(oldest);
    }
}

// Keeps just the labels of the last drawn frame, whatever the budget; endFrame() must have counted
// that frame already.
void TextTextures::releaseUndrawn() {
    for (auto it = texts_.begin(); it != texts_.end();)
        if (it->second.lastUsed < frame_ - 1)
            drop(it++);
        else
            ++it;
}

}  // namespace sl
