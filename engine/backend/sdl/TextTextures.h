#pragma once
// Text labels rendered with SDL_ttf in white (drawing tints them), one texture per string, size,
// wrap width and alignment, kept while they are drawn. One Noto CJK face serves Chinese and
// Latin labels alike.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "engine/backend/sdl/SvgTextures.h"

namespace sl {

class TextTextures {
  public:
#ifdef __EMSCRIPTEN__
    // The page's own copy of that face, cut down to the characters the game shows.
    static constexpr const char* kFontFile = "/fonts/NotoSansCJK-subset.otf";
    static constexpr int kFontFace = 0;
#else
    static constexpr const char* kFontFile =
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr int kFontFace = 2;  // Simplified Chinese, with Latin glyphs
#endif

    enum class Align { Left, Center, Right };

    explicit TextTextures(SDL_Renderer* renderer);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // `text` at `pixelSize`, its lines wrapped at `wrapWidth` pixels (0: at line breaks only);
    // null for empty text or when no font could be opened (said once).
    const Raster* get(const std::string& text, int pixelSize, int wrapWidth, Align align);
    // Whether the font has a glyph for every character of `text` (UTF-8).
    bool covers(const std::string& text);
    void endFrame();

  private:
    TTF_Font* font(int pixelSize);
    struct Entry {
        Raster raster;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    bool ttfInit_ = false;
    bool fontFailed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, Align>, Entry> texts_;
    long frame_ = 0;
};

}  // namespace sl
