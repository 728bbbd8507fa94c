// Turned pictures drawn straight into a software renderer's surface against SDL's own turned
// copy: the same pixels, at the turns of a recoil and at any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <tuple>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/TurnedBlit.h"
#include "engine/render/DrawList.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/support/Play.h"

namespace sl::test::turned_blit {
namespace {

constexpr int kWidth = 400, kHeight = 300;

struct Surface {
    explicit Surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGB888)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    SDL_Surface* s;
};

// Pixels of either picture that are not black, and how many of those differ at all.
struct Comparison {
    int drawn = 0, differing = 0;
};
Comparison compare(SDL_Surface* a, SDL_Surface* b) {
    Comparison c;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Uint32 p = static_cast<Uint32*>(a->pixels)[y * a->pitch / 4 + x] & 0xFFFFFF;
            Uint32 q = static_cast<Uint32*>(b->pixels)[y * b->pitch / 4 + x] & 0xFFFFFF;
            if (p || q) ++c.drawn, c.differing += p != q;
        }
    return c;
}

// A picture of noise, every pixel its own colour, so any pixel taken from the wrong place shows.
TEST(TurnedBlit, TakesThePixelsSdlsTurnedCopyTakes) {
    Surface source(120, 60, SDL_PIXELFORMAT_ARGB8888);
    std::minstd_rand random(3);
    for (int i = 0; i < 120 * 60; ++i)
        static_cast<Uint32*>(source.s->pixels)[i] = 0xFF000000u | (random() & 0xFFFFFF);
    Surface bySdl(kWidth, kHeight), byBlit(kWidth, kHeight);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.s);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source.s);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    struct Case {
        const char* name;
        double degrees;
        SDL_FPoint at;  // the middle of the drawn rectangle
        bool mirrored;
    };
    for (const Case& c : {Case{"a recoil's turn", -1.742371, {200.3f, 150.6f}, false},
                          Case{"the other way", 0.984674, {200.8f, 150.1f}, false},
                          Case{"a spent case's spin", -134.12, {200.5f, 150.5f}, false},
                          Case{"mirrored", 30, {200.2f, 150.9f}, true}}) {
        SDL_FillRect(bySdl.s, nullptr, 0);
        SDL_FillRect(byBlit.s, nullptr, 0);
        SDL_FRect dst{c.at.x - 60, c.at.y - 30, 120, 60};
        SDL_Rect src{0, 0, 120, 60};
        SDL_RenderCopyExF(renderer, texture, &src, &dst, c.degrees, nullptr,
                          c.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        SDL_RenderFlush(renderer);

        // The corners SdlRenderer gives: SDL's whole-pixel corner, turned about the middle,
        // sampled half a pixel up and left.
        double a = c.degrees * std::numbers::pi / 180;
        float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
        SDL_FPoint middle{std::trunc(dst.x) + 60, std::trunc(dst.y) + 30};
        auto at = [&](float x, float y) {
            x += 0.5f - 60, y += 0.5f - 30;
            return SDL_FPoint{middle.x + x * cs - y * sn, middle.y + x * sn + y * cs};
        };
        TurnedPart part;
        part.source = source.s;
        part.part = src;
        float low = c.mirrored ? 0 : 60, high = c.mirrored ? 60 : 0;
        part.lowLeft = at(0, low), part.lowRight = at(120, low), part.upLeft = at(0, high);
        part.left = 0, part.right = 120, part.top = 0, part.bottom = 60;
        ASSERT_TRUE(blitTurned(byBlit.s, {0, 0, kWidth, kHeight}, part)) << c.name;

        Comparison r = compare(bySdl.s, byBlit.s);
        EXPECT_GT(r.drawn, 120 * 60 * 95 / 100) << c.name;
        // Rounding of the last fixed-point bit moves a pixel here and there.
        EXPECT_LT(r.differing, r.drawn / 100) << c.name << ": " << r.differing << " of " << r.drawn;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

TEST(TurnedBlit, BlendsFadesAndKeepsInsideItsClip) {
    Surface source(10, 10, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(source.s, nullptr, 0x80FF0000);  // half-transparent red
    Surface target(40, 40);
    SDL_FillRect(target.s, nullptr, 0x000000FF);  // blue
    TurnedPart part;
    part.source = source.s;
    part.part = {0, 0, 10, 10};
    part.lowLeft = {0, 40}, part.lowRight = {40, 40}, part.upLeft = {0, 0};
    part.left = 0, part.right = 10, part.top = 0, part.bottom = 10;
    part.modulate = {255, 255, 255, 128};  // half as strong again
    ASSERT_TRUE(blitTurned(target.s, {0, 0, 20, 40}, part));
    auto at = [&](int x, int y) { return static_cast<Uint32*>(target.s->pixels)[y * 40 + x]; };
    Uint32 mixed = at(5, 5);
    EXPECT_NEAR(static_cast<int>(mixed >> 16 & 0xFF), 64, 2) << "a quarter red";
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 191, 2) << "three quarters blue";
    EXPECT_EQ(at(30, 5) & 0xFFFFFF, 0x0000FFu) << "outside the clip nothing changes";

    Surface other(8, 8, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(blitTurned(other.s, {0, 0, 8, 8}, part)) << "a 16-bit target is left to SDL";
}

// How far down a target column the edge of a white picture on black sits, in pixels covered
// over rows [top, top + rows): a smooth edge moves by a fraction of a pixel from column to
// column, a stepped one stays put and then jumps a whole pixel.
float covered(SDL_Surface* s, int column, int top, int rows) {
    float sum = 0;
    for (int y = top; y < top + rows; ++y)
        sum +=
            static_cast<float>(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + column] & 0xFF) /
            255;
    return sum;
}

// The corners of a part placed `from` rows down a tall picture of `rows` in all, turned by a
// recoil's small angle about (100, 120), the picture's top left before the turn.
void placeTurned(TurnedPart& part, float from, float rows) {
    const double a = 2.2 * std::numbers::pi / 180;
    const float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    auto at = [&](float x, float y) {
        return SDL_FPoint{100 + x * cs - y * sn, 120 + x * sn + y * cs};
    };
    const auto w = static_cast<float>(part.part.w);
    part.lowLeft = at(0, from + rows), part.lowRight = at(w, from + rows),
    part.upLeft = at(0, from);
    part.left = static_cast<float>(part.part.x), part.right = part.left + w;
    part.top = static_cast<float>(part.part.y), part.bottom = part.top + rows;
}

// A white picture whose top `margin` rows are transparent, 200 wide and 40 white rows below
// them, and the part of it drawn: from its top, or cropped to the white rows as the renderer
// crops a picture to what is not transparent.
struct EdgeCase {
    const char* name;
    int margin;
    bool cropped;
};

// The largest change of the top edge's coverage between neighbouring columns along a picture
// turned by a recoil's small angle.
float largestEdgeStep(const EdgeCase& c, bool smooth) {
    Surface source(200, c.margin + 40, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(source.s, nullptr, 0);
    SDL_Rect white{0, c.margin, 200, 40};
    SDL_FillRect(source.s, &white, 0xFFFFFFFF);
    Surface target(kWidth, kHeight);
    SDL_FillRect(target.s, nullptr, 0);
    TurnedPart part;
    part.source = source.s;
    part.part = c.cropped ? white : SDL_Rect{0, 0, 200, c.margin + 40};
    placeTurned(part, c.cropped ? 0 : -static_cast<float>(c.margin),
                static_cast<float>(part.part.h));
    Coverage coverage(source.s);
    part.smooth = smooth;
    part.coverage = &coverage;
    EXPECT_TRUE(blitTurned(target.s, {0, 0, kWidth, kHeight}, part));
    float largest = 0;
    // The top edge runs from (100, 120) down to the right by sn per pixel: rows 110..140 hold
    // it and the picture below it over the columns looked at.
    for (int x = 110; x < 280; ++x)
        largest = std::max(
            largest, std::fabs(covered(target.s, x + 1, 110, 30) - covered(target.s, x, 110, 30)));
    return largest;
}

TEST(TurnedBlit, ASmoothTurnedEdgeDoesNotStep) {
    for (const EdgeCase& c :
         {EdgeCase{"the whole picture", 2, false}, EdgeCase{"cropped to what is drawn", 2, true},
          EdgeCase{"outline in the picture's first row", 0, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(largestEdgeStep(c, false), 0.9f) << "nearest pixels step a whole row";
        if (c.margin > 0)
            EXPECT_LT(largestEdgeStep(c, true), 0.3f);
        else  // white to its border: a cut, drawn hard
            EXPECT_GT(largestEdgeStep(c, true), 0.9f);
    }
}

// A white block cut across into two pictures, each drawn turned on its own as parts of a gun
// are: where they meet, nothing of the black behind them shows, smoothed or not.
TEST(TurnedBlit, PicturesCutAcrossMeetWithoutASeam) {
    Surface upper(200, 22, SDL_PIXELFORMAT_ARGB8888), lower(200, 22, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(upper.s, nullptr, 0);
    SDL_FillRect(lower.s, nullptr, 0);
    SDL_Rect upperWhite{0, 2, 200, 20}, lowerWhite{0, 0, 200, 20};
    SDL_FillRect(upper.s, &upperWhite, 0xFFFFFFFF);
    SDL_FillRect(lower.s, &lowerWhite, 0xFFFFFFFF);
    Coverage upperCoverage(upper.s), lowerCoverage(lower.s);
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "nearest pixels");
        Surface target(kWidth, kHeight);
        SDL_FillRect(target.s, nullptr, 0);
        for (auto [picture, coverage, from] : {std::tuple{&upper, &upperCoverage, 0.0f},
                                               std::tuple{&lower, &lowerCoverage, 22.0f}}) {
            TurnedPart part;
            part.source = picture->s;
            part.part = {0, 0, 200, 22};
            placeTurned(part, from, 22);
            part.smooth = smooth;
            part.coverage = coverage;
            ASSERT_TRUE(blitTurned(target.s, {0, 0, kWidth, kHeight}, part));
        }
        // Every pixel whose centre lies within three rows of the cut, away from the ends.
        const double a = 2.2 * std::numbers::pi / 180;
        int seen = 0, dark = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                double dx = x + 0.5 - 100, dy = y + 0.5 - 120;
                double along = dx * std::cos(a) + dy * std::sin(a);
                double down = -dx * std::sin(a) + dy * std::cos(a);
                if (along < 10 || along > 190 || std::fabs(down - 22) > 3) continue;
                ++seen;
                dark += (static_cast<Uint32*>(target.s->pixels)[y * kWidth + x] & 0xFF) < 250;
            }
        EXPECT_GT(seen, 900);
        EXPECT_EQ(dark, 0) << "of " << seen << " pixels along the cut";
    }
}

// The executor's own choice, through a list made by hand: a gun part turned as a recoil turns
// it, faded, mirrored and clipped, and a faded smoke puff well turned, drawn straight into the
// offscreen surface and by SDL's turned copy (a renderer that is not told its surface) look the
// same.
TEST(TurnedBlit, OffscreenDrawingLooksAsSdlsTurnedCopy) {
    PlayOptions options;
    options.width = kWidth;
    options.height = kHeight;
    Play play(options);
    Offscreen direct(kWidth, kHeight);
    ASSERT_TRUE(direct.ok()) << direct.error();
    Surface bySdl(kWidth, kHeight);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.s);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto sdlDrawer = std::make_unique<SdlRenderer>(renderer);

    auto turned = [](Vec2 c, Vec2 half, float degrees, bool mirrored) {
        float a = degrees * std::numbers::pi_v<float> / 180;
        Vec2 x{std::cos(a) * half.x, std::sin(a) * half.x};
        Vec2 y{-std::sin(a) * half.y, std::cos(a) * half.y};
        if (mirrored) y = Vec2{} - y;
        return Quad{c - x - y, c + x - y, c + x + y, c - x + y};
    };
    DrawList list;
    list.clear({0.1f, 0.1f, 0.1f, 1});
    list.quad("glock/slide", turned({150, 200}, {130, 22}, -1.74f, false), {0, 0}, {1, 1},
              {1, 1, 1, 1});
    list.quad("glock/slide", turned({250, 120}, {130, 22}, 12, true), {0, 0}, {1, 1},
              {1, 0.8f, 0.6f, 0.5f});
    list.quad("effects/smoke_puff", turned({320, 220}, {40, 40}, 37, false), {0, 0}, {1, 1},
              {1, 1, 1, 0.4f});
    list.pushClip({0, 0, 200, 300});
    list.quad("glock/slide", turned({220, 60}, {130, 22}, -0.98f, false), {0, 0}, {1, 1},
              {1, 1, 1, 1});
    list.popClip();
    for (int frame = 0; frame < 4; ++frame) {  // the rasters settle at their drawn sizes
        direct.renderer().execute(list, play.engine().resources(), 0);
        SDL_RenderPresent(direct.renderer().sdl());
        sdlDrawer->execute(list, play.engine().resources(), 0);
        SDL_RenderPresent(renderer);
    }
    Picture mine(direct.surface()), sdls(bySdl.s);
    int drawn = sdls.count([](Rgb c) { return !near(c, {26, 26, 26}, 4); });
    EXPECT_GT(drawn, 15000);
    // Edges where SDL's two nearest-pixel steps (scale, then turn) and the one step here pick
    // neighbouring pixels: a few in a hundred of the drawn pixels, by a little.
    EXPECT_LT(mine.differing(sdls, 40), drawn / 25);
    EXPECT_LT(mine.differing(sdls, 100), drawn / 100);
    sdlDrawer.reset();
    SDL_DestroyRenderer(renderer);
}

}  // namespace
}  // namespace sl::test::turned_blit
