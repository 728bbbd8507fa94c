#pragma once
// Text labels rendered with SDL_ttf in white (drawing tints them, so the colour is no part of a
// label's key), one texture per string, size, wrap width and alignment, kept while they are
// drawn and while they fit a byte budget (the least recently drawn go first). One Noto CJK face
// serves Chinese and Latin labels alike, opened once and resized for each label: every open
// face of that file costs megabytes of FreeType tables. Labels kept in RasterFiles come from
// there, so a start whose labels are all kept never opens the font.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

#include "engine/backend/sdl/SvgTextures.h"

namespace sl {

class RasterFiles;

#ifdef __EMSCRIPTEN__
// The page's own copy of the desktop's face, cut down to the characters the game shows.
inline constexpr const char* kTextFontFile = "/fonts/NotoSansCJK-subset.otf";
inline constexpr int kTextFontFace = 0;
#else
inline constexpr const char* kTextFontFile =
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline constexpr int kTextFontFace = 2;  // Simplified Chinese, with Latin glyphs
#endif

class TextTextures {
  public:
    static constexpr const char* kFontFile = kTextFontFile;
    static constexpr int kFontFace = kTextFontFace;

    enum class Align { Left, Center, Right };

    static constexpr std::size_t kDefaultBudgetBytes = 8u << 20;
    // A label no frame has drawn for this many drawn frames is dropped.
    static constexpr long kKeepFrames = 120;

    explicit TextTextures(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudgetBytes);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // `text` at `pixelSize`, its lines wrapped at `wrapWidth` pixels (0: at line breaks only);
    // null for empty text or when no font could be opened (said once).
    const Raster* get(const std::string& text, int pixelSize, int wrapWidth, Align align);
    // Whether the font has a glyph for every character of `text` (UTF-8).
    bool covers(const std::string& text);
    // Drops the labels no frame has drawn for a while, then the least recently drawn ones
    // (never this frame's) until the rest fit the budget; call once per drawn frame.
    void endFrame();
    // Drops every label the last drawn frame did not draw: the screen has changed.
    void releaseUndrawn();
    std::size_t bytes() const { return bytes_; }
    // Labels are taken from `files` when kept there and kept there when rendered; null: none.
    // `files` is not owned and must outlive this object.
    void setFiles(RasterFiles* files) { files_ = files; }
    int fontsOpened() const { return fontsOpened_; }
    // Labels made so far (rendered, or taken from files), for tests and benchmarks of the
    // caching.
    long made() const { return made_; }

  private:
    // The face at `pixelSize`; null when the font cannot be opened (said once).
    TTF_Font* font(int pixelSize);
    struct Entry {
        Raster raster;
        long lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, Align>;
    void drop(std::map<Key, Entry>::iterator it);
    // The label as rendered: from `files_` when kept there, else with the font (and then kept);
    // null when it cannot be rendered (said).
    SDL_Surface* render(const Key& key);
    // What a kept label's pixels depend on besides its key: the font file as it is now and the
    // versions of what renders it; empty when the font file cannot be read.
    const std::string& fontStamp();

    SDL_Renderer* renderer_;
    RasterFiles* files_ = nullptr;
    std::string fontStamp_;
    std::size_t budget_;
    bool ttfInit_ = false;
    bool fontFailed_ = false;
    bool keepPixels_ = false;  // a software renderer: Raster::pixels are kept
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    int fontsOpened_ = 0;
    std::map<Key, Entry> texts_;
    std::size_t bytes_ = 0;
    long frame_ = 0;
    long made_ = 0;
};

}  // namespace sl
