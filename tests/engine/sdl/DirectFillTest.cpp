// Rectangles filled straight into a surface against SDL's software renderer filling the same:
// the same bytes for every alpha over every channel value, clipped alike.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/backend/sdl/DirectFill.h"

namespace sl::test::direct_fill {
namespace {

// One column and one row for each value a byte can have.
constexpr int kSide = 256;

// Owns its SDL surface and frees it once; copying is deleted because two owners would free the
// same one. The pointer is null if SDL could not create it.
struct Surface {
    explicit Surface(Uint32 format)
        : s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Uint32* row(int y) const {
        // The pitch counts bytes, so the step to a row is made on a byte pointer before the cast
        // to whole pixels.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    }
    SDL_Surface* s;
};

// Every value of every channel under the fill: blue across, green down, red and alpha mixed.
void paintEveryValue(const Surface& to) {
    // Multiplying x by 7, an odd number, makes red pass through all 256 values in each row. The
    // pixel at x = 2, y = 1 is 0x03110102.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            to.row(y)[x] = static_cast<Uint32>((x + y) & 0xFF) << 24 |
                           static_cast<Uint32>((x * 7 + y * 3) & 0xFF) << 16 |
                           static_cast<Uint32>(y) << 8 | static_cast<Uint32>(x);
}

int differing(const Surface& a, const Surface& b) {
    int n = 0;
    // Compares all 32 bits, so the top byte counts even in RGB888, where it holds no colour.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) n += a.row(y)[x] != b.row(y)[x];
    return n;
}

struct Case {
    const char* name;
    SDL_Rect rect;
    const SDL_Rect* clip;  // null: none
};
// Covers x 40 to 139 and y 30 to 119; the case across its edge overlaps it in 40 x 20 pixels.
const SDL_Rect kClip{40, 30, 100, 90};
// The alpha test takes the first entry by index, so the whole surface has to stay there.
const Case kCases[] = {
    {"the whole surface", {0, 0, kSide, kSide}, nullptr},
    {"a part, an odd width", {13, 7, 101, 55}, nullptr},
    {"reaching past every edge", {-20, -9, kSide + 50, kSide + 30}, nullptr},
    {"inside a clip", {0, 0, kSide, kSide}, &kClip},
    {"across a clip's edge", {100, 100, 77, 60}, &kClip},
    {"beside the clip", {200, 200, 30, 30}, &kClip},
};

// SDL's own fill of one case, and the direct one, from the same pixels.
void compare(Uint32 format, SDL_Color c, bool blend, const Case& k, const std::string& what) {
    Surface bySdl(format), direct(format);
    ASSERT_NE(bySdl.s, nullptr) << SDL_GetError();
    paintEveryValue(bySdl);
    paintEveryValue(direct);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.s);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // A null clip turns clipping off in SDL; the direct fill gets the whole surface instead.
    SDL_RenderSetClipRect(renderer, k.clip);
    SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &k.rect);
    // SDL may queue draw calls, so they are flushed into the surface before its pixels are read.
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    const SDL_Rect whole{0, 0, kSide, kSide};
    ASSERT_TRUE(fillDirect(direct.s, k.rect, k.clip ? *k.clip : whole, c, blend)) << what;
    EXPECT_EQ(differing(bySdl, direct), 0) << what << ", " << k.name;
}

TEST(DirectFill, BlendsEveryAlphaAsSdlDoes) {
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (int a = 0; a < 256; ++a) {
            // Red wraps past 255: alpha 52 gives 260, stored as 4.
            SDL_Color c{static_cast<Uint8>(a * 5), 200, static_cast<Uint8>(255 - a),
                        static_cast<Uint8>(a)};
            compare(format, c, true, kCases[0],
                    std::string(SDL_GetPixelFormatName(format)) + " alpha " + std::to_string(a));
        }
}

TEST(DirectFill, CopiesAndBlendsOnlyInsideTheRectangleAndClip) {
    // Includes an opaque colour, which is blended as well as copied.
    const SDL_Color colours[] = {{0, 0, 0, 115}, {255, 255, 255, 224}, {12, 200, 90, 255}};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (const SDL_Color& c : colours)
            for (bool blend : {false, true})
                for (const Case& k : kCases)
                    compare(format, c, blend, k,
                            std::string(SDL_GetPixelFormatName(format)) + " alpha " +
                                std::to_string(c.a) + (blend ? " blended" : " copied"));
}

TEST(DirectFill, LeavesWhatItCannotFillToSdl) {
    SDL_Surface* bgr = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(bgr, nullptr);
    Surface rgb(SDL_PIXELFORMAT_RGB888);
    const SDL_Rect whole{0, 0, kSide, kSide};
    // False hands the fill back to the caller. Here only the channel order is wrong; below, the
    // format is accepted and only the empty size differs. A rectangle wholly outside the clip is
    // not refused: that case expects true and unchanged pixels.
    EXPECT_FALSE(fillDirect(bgr, {0, 0, 8, 8}, whole, {1, 2, 3, 128}, true));
    EXPECT_FALSE(fillDirect(rgb.s, {5, 5, 0, 10}, whole, {1, 2, 3, 255}, false)) << "no width";
    EXPECT_FALSE(fillDirect(rgb.s, {5, 5, 10, 0}, whole, {1, 2, 3, 255}, false)) << "no height";
    SDL_FreeSurface(bgr);
}

}  // namespace
}  // namespace sl::test::direct_fill
