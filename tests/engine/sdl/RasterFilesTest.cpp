// Sprite rasters and text labels kept across starts: a raster comes back exactly as it was
// stored, only for the same SVG text and size, a damaged file is refused and removed, and the
// folder keeps within its budget by dropping the least recently used.
#include "engine/backend/sdl/RasterFiles.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/sdl/SvgTextures.h"
#include "engine/backend/sdl/TextTextures.h"
#include "engine/content/Resources.h"
#include "tests/engine/store/TestFolders.h"

namespace sl::test {
namespace {

// The fixture stores the raster of kSvg in a temporary folder, and the tests then open new
// RasterFiles objects on that folder, so what they get back has passed through the disk. The first
// three tests call load and store directly. The last two empty the folder and go through
// SvgTextures or TextTextures twice: a first start fills the folder, a second one reads from it.
// Since both starts must give equal pixels, the counters loaded(), stored() and fontsOpened() are
// what tells them apart.
const std::string kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16" viewBox="0 0 24 16">)"
    R"(<rect x="2" y="3" width="15" height="9" fill="#c84" opacity="0.7"/></svg>)";

// The stream only points into `svg`, so the string has to live until the load is done.
// IMG_LoadSVG_RW leaves the stream open, hence the close here. The caller owns the surface, which
// is null when the text cannot be rasterized.
SDL_Surface* rasterize(const std::string& svg) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return s;
}

// Copies row by row because `pitch` may be wider than the pixels: two equal pictures could differ
// in the padding. Takes four bytes a pixel for granted, so 24 x 16 gives 24 * 4 * 16 = 1536 bytes.
std::vector<char> pixelsOf(SDL_Surface* s) {
    std::vector<char> out;
    for (int y = 0; y < s->h; ++y) {
        const char* row = static_cast<const char*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

// With the error code a folder that does not exist gives an empty list instead of an exception.
// The order of the files is unspecified, so callers take front() only when there is one file.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path());
    return out;
}

class RasterFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        made = rasterize(kSvg);
        ASSERT_NE(made, nullptr) << IMG_GetError();
        // This RasterFiles is gone at the end of the statement; only the file outlives it.
        RasterFiles(folder()).store(kSvg, made);
        // Tests rely on this: with exactly one file, filesIn(folder()).front() is the one kept for
        // kSvg.
        ASSERT_EQ(filesIn(folder()).size(), 1u);
    }
    // Runs even when SetUp stopped at a failed assertion; SDL_FreeSurface accepts the null left
    // then.
    void TearDown() override { SDL_FreeSurface(made); }
    std::filesystem::path folder() const { return dir.path() / "rasters"; }

    TempFolder dir;
    SDL_Surface* made = nullptr;
};

TEST_F(RasterFilesTest, ARasterComesBackAsItWasOnlyForItsOwnTextAndSize) {
    RasterFiles later(folder());
    SDL_Surface* kept = later.load(kSvg, 24, 16);
    ASSERT_NE(kept, nullptr);
    // Compared before the bytes, since equal bytes in another channel order would be other
    // colours.
    EXPECT_EQ(kept->format->format, made->format->format);
    EXPECT_EQ(pixelsOf(kept), pixelsOf(made));
    SDL_FreeSurface(kept);
    EXPECT_EQ(later.loaded(), 1);

    std::string other = kSvg;
    // One digit changes and the length stays the same, so neither length nor size can tell the two
    // texts apart.
    other.replace(other.find("#c84"), 4, "#c85");
    EXPECT_EQ(later.load(other, 24, 16), nullptr) << "another text";
    EXPECT_EQ(later.load(kSvg, 24, 17), nullptr) << "another size";
    EXPECT_EQ(RasterFiles("").load(kSvg, 24, 16), nullptr) << "no folder: nothing kept";
}

TEST_F(RasterFilesTest, ADamagedFileIsRefusedAndRemoved) {
    const std::filesystem::path file = filesIn(folder()).front();
    std::ifstream in(file, std::ios::binary);
    // The undamaged bytes are kept in memory, because each round below destroys the file and needs
    // them to write the next damaged one.
    const std::string whole((std::istreambuf_iterator<char>(in)), {});
    in.close();
    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
    };
    // Each entry returns a damaged copy through the comma operator. Flipping the lowest bit of the
    // last byte keeps the file's length, so a check of the length alone would miss it; the torn,
    // lengthened and empty ones change the length.
    const Damage damages[] = {
        {"torn", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a pixel changed", [](std::string s) { return s.back() ^= 1, s; }},
        {"another magic", [](std::string s) { return s[0] = 'X', s; }},
        {"bytes after the pixels", [](std::string s) { return s + "x"; }},
        {"empty", [](std::string) { return std::string(); }},
    };
    for (const Damage& d : damages) {
        // The stream is a temporary, flushed and closed at the end of this statement, so the load
        // on the next line sees the whole damaged file. It also creates the file again after the
        // round before had it removed.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.apply(whole);
        EXPECT_EQ(RasterFiles(folder()).load(kSvg, 24, 16), nullptr) << d.name;
        EXPECT_FALSE(std::filesystem::exists(file)) << d.name;
    }
}

TEST_F(RasterFilesTest, TheBudgetDropsTheLeastRecentlyUsedFiles) {
    // The four texts have the same length and raster size, so one file's size stands for each of
    // them in the budget below.
    const std::uintmax_t each = std::filesystem::file_size(filesIn(folder()).front());
    std::vector<std::string> texts;
    for (const char* colour : {"#111", "#222", "#333"}) {
        std::string svg = kSvg;
        svg.replace(svg.find("#c84"), 4, colour);
        texts.push_back(svg);
        SDL_Surface* s = rasterize(svg);
        RasterFiles(folder()).store(svg, s);
        SDL_FreeSurface(s);
    }
    // Oldest first: kSvg, then the three; kSvg used again makes "#111" the least recent.
    auto age = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // All four files get the same time an hour back, so the order of storing no longer counts and
    // only the loads that follow can make a file more recent.
    for (const auto& f : filesIn(folder())) std::filesystem::last_write_time(f, age);
    // Loaded only to mark it as used. With texts[1] and texts[2] loaded next, texts[0] ("#111") is
    // the one file still an hour old.
    SDL_FreeSurface(RasterFiles(folder()).load(kSvg, 24, 16));
    SDL_FreeSurface(RasterFiles(folder()).load(texts[1], 24, 16));
    SDL_FreeSurface(RasterFiles(folder()).load(texts[2], 24, 16));

    // Opening the folder with a budget does the trimming: four files stand against room for three,
    // and the count is checked before anything is loaded.
    RasterFiles trimmed(folder(), 3 * each);
    EXPECT_EQ(filesIn(folder()).size(), 3u);
    EXPECT_EQ(trimmed.load(texts[0], 24, 16), nullptr) << "the least recently used went";
    SDL_Surface* kept = trimmed.load(kSvg, 24, 16);
    EXPECT_NE(kept, nullptr);
    SDL_FreeSurface(kept);
}

// Drawing from kept files makes the same rasters as rasterizing: a second cache gives what the
// first one stored, and draws them without rasterizing.
TEST_F(RasterFilesTest, SpriteTexturesTakeKeptRasters) {
    // Drops the file SetUp stored, so the first start has nothing to take and must store its own.
    std::filesystem::remove_all(folder());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    std::vector<char> first;
    // Every object is made anew in each round, so only the folder carries over. `files` is
    // declared before `textures`, which is given a pointer to it, and so is destroyed after it.
    for (int start = 0; start < 2; ++start) {
        RasterFiles files(folder());
        Resources resources(SLIDELOCK_CONTENT_DIR);
        SvgTextures textures(renderer);
        textures.setFiles(&files);
        const Raster* r = textures.get(resources, "ui/slider_knob", {1, 1});
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->pixels, nullptr);
        std::vector<char> pixels = pixelsOf(r->pixels);
        if (start == 0) {
            EXPECT_EQ(files.stored(), 1);
            first = pixels;
        } else {
            EXPECT_EQ(files.loaded(), 1);
            // Nothing stored again: a raster taken from a file is not written back.
            EXPECT_EQ(files.stored(), 0);
            EXPECT_EQ(pixels, first);
        }
    }
    // The software renderer draws into `target`, so it goes before the surface does.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Labels too: a second start takes every label it drew before from the files, pixel for
// pixel, without opening the font; a label not kept (another size) is rendered as before.
TEST_F(RasterFilesTest, TextLabelsTakeKeptLabelsWithoutOpeningTheFont) {
    std::filesystem::remove_all(folder());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // Reads a label back through its texture: copies it onto a cleared canvas of its own size and
    // reads that. A missing label fails the test and gives an empty vector, so the caller can go
    // on.
    auto pixelsOfLabel = [&](TextTextures& texts, const std::string& text, int size) {
        const Raster* r = texts.get(text, size, 300, TextTextures::Align::Left);
        EXPECT_NE(r, nullptr) << text;
        std::vector<char> out;
        if (!r) return out;
        SDL_Surface* read =
            SDL_CreateRGBSurfaceWithFormat(0, r->width, r->height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_Texture* canvas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, r->width, r->height);
        SDL_SetRenderTarget(renderer, canvas);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, r->texture, nullptr, nullptr);
        // Reads from the current render target, so it has to come before the previous target is
        // set again.
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels,
                             read->pitch);
        SDL_SetRenderTarget(renderer, previous);
        SDL_DestroyTexture(canvas);
        out = pixelsOf(read);
        SDL_FreeSurface(read);
        return out;
    };
    std::vector<char> first, second;
    {
        // The block ends the first start: its cache and its open font are gone before the second
        // one begins.
        RasterFiles files(folder());
        TextTextures texts(renderer);
        texts.setFiles(&files);
        first = pixelsOfLabel(texts, "Auto 全自动", 40);
        second = pixelsOfLabel(texts, "29+1", 24);
        EXPECT_EQ(files.stored(), 2);
        EXPECT_EQ(texts.fontsOpened(), 1);
    }
    RasterFiles files(folder());
    TextTextures texts(renderer);
    texts.setFiles(&files);
    EXPECT_EQ(pixelsOfLabel(texts, "Auto 全自动", 40), first);
    EXPECT_EQ(pixelsOfLabel(texts, "29+1", 24), second);
    EXPECT_EQ(files.loaded(), 2);
    EXPECT_EQ(texts.fontsOpened(), 0) << "every label was kept";
    // Size 30 was never stored, so this one opens the font, which takes fontsOpened() from 0 to 1
    // while loaded() stays at 2.
    EXPECT_FALSE(pixelsOfLabel(texts, "29+1", 30).empty());
    EXPECT_EQ(files.loaded(), 2) << "another size is another label";
    EXPECT_EQ(texts.fontsOpened(), 1);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace sl::test
