// Pictures drawn straight into a 2340 x 1080 software target, a tall phone's screen held
// sideways, with nothing else in the frame: a pistol's body, slide, barrel and magazine at the
// size the gun screen draws them, and a cloud of smoke puffs.
// - upright, at rest (never smoothed, as the renderer draws upright pictures);
// - turned by a recoil's small angle, edges smoothed (the default), and not smoothed;
// - turned and faded, as a part is while it fades in;
// - smoke puffs, faded and turned well past a recoil's angle.
// Goals: a recoil's smoothed turn costs at most 3x the same parts upright (the floor: the
// same pixels copied straight along their rows), and smoothing adds at most 25 % to the
// unsmoothed turn.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SvgTextures.h"
#include "engine/backend/sdl/TurnedBlit.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

using sl::Coverage, sl::Raster, sl::TurnedPart, sl::Vec2;

namespace {

constexpr int kWidth = 2340, kHeight = 1080;

std::filesystem::path dataFolder() {
    return std::filesystem::temp_directory_path() /
           ("slidelock-bench-turned-blit-" + std::to_string(getpid()));
}

// A sprite rasterized at `width` target pixels across, where its middle lands, and how it is
// turned and coloured.
struct Placed {
    const char* sprite;
    float width;
    SDL_FPoint middle;
    float degrees = 0;
    SDL_Color colour{255, 255, 255, 255};
};

// Everything a case draws, rasterized once through the renderer's own raster cache.
class Scene {
  public:
    Scene() : engine_(engineOptions()), screen_(kWidth, kHeight), svgs_(screen_.renderer().sdl()) {}
    ~Scene() {
        std::error_code ec;
        std::filesystem::remove_all(dataFolder(), ec);
    }
    bool ok() const { return screen_.ok(); }
    SDL_Surface* target() const { return screen_.surface(); }

    // The part as SdlRenderer draws a turned picture: its used rectangle turned about the
    // middle; false when the sprite cannot be drawn.
    bool add(const Placed& p, bool smooth) {
        Vec2 natural = svgs_.natural(engine_.resources(), p.sprite);
        if (!(natural.x > 0)) return false;
        const float scale = p.width / natural.x;
        const Raster* raster = svgs_.get(engine_.resources(), p.sprite, {scale, scale});
        if (!raster || !raster->pixels) return false;
        TurnedPart part;
        part.source = raster->pixels;
        part.part =
            raster->used.w > 0 ? raster->used : SDL_Rect{0, 0, raster->width, raster->height};
        const float a = p.degrees * std::numbers::pi_v<float> / 180;
        const float cs = std::cos(a), sn = std::sin(a);
        const SDL_Rect& r = part.part;
        // A point of the part, from the raster's middle, turned about where the middle lands.
        auto at = [&](float x, float y) {
            x -= raster->width / 2.0f, y -= raster->height / 2.0f;
            return SDL_FPoint{p.middle.x + x * cs - y * sn, p.middle.y + x * sn + y * cs};
        };
        part.lowLeft = at(static_cast<float>(r.x), static_cast<float>(r.y + r.h));
        part.lowRight = at(static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h));
        part.upLeft = at(static_cast<float>(r.x), static_cast<float>(r.y));
        part.left = static_cast<float>(r.x), part.right = static_cast<float>(r.x + r.w);
        part.top = static_cast<float>(r.y), part.bottom = static_cast<float>(r.y + r.h);
        part.modulate = p.colour;
        part.smooth = smooth;
        if (!raster->coverage) raster->coverage = std::make_shared<Coverage>(raster->pixels);
        part.coverage = raster->coverage.get();
        parts_.push_back(part);
        return true;
    }
    void draw() {
        const SDL_Rect clip{0, 0, kWidth, kHeight};
        for (const TurnedPart& p : parts_) blitTurned(target(), clip, p);
    }

  private:
    static sl::EngineOptions engineOptions() {
        sl::EngineOptions o;
        o.dataDir = dataFolder() / "files";
        return o;
    }
    sl::Engine engine_;
    sl::Offscreen screen_;
    sl::SvgTextures svgs_;
    std::vector<TurnedPart> parts_;
};

// The pistol as the gun screen draws it at 2340 x 1080, turned by `degrees` about its middle.
std::vector<Placed> pistol(float degrees, Uint8 alpha = 255) {
    const SDL_Color c{255, 255, 255, alpha};
    return {{"glock/magazine", 190, {1060, 700}, degrees, c},
            {"glock/barrel", 540, {1230, 380}, degrees, c},
            {"glock/body", 900, {1170, 560}, degrees, c},
            {"glock/slide", 940, {1190, 390}, degrees, c}};
}

// Puffs drifting up from the muzzle, each turned its own way and fainter as it rises.
std::vector<Placed> smoke() {
    std::vector<Placed> puffs;
    for (int i = 0; i < 12; ++i)
        puffs.push_back({"effects/smoke_puff",
                         120.0f + 14 * i,
                         {1700.0f + 20 * i, 380.0f - 22 * i},
                         37.0f * i,
                         {255, 255, 255, static_cast<Uint8>(200 - 12 * i)}});
    return puffs;
}

void BM_Parts(benchmark::State& state, std::vector<Placed> placed, bool smooth) {
    Scene scene;
    for (const Placed& p : placed)
        if (!scene.ok() || !scene.add(p, smooth)) {
            state.SkipWithError((std::string("cannot draw ") + p.sprite).c_str());
            return;
        }
    scene.draw();
    for (auto _ : state) {
        scene.draw();
        benchmark::DoNotOptimize(scene.target()->pixels);
    }
}

constexpr float kRecoilDegrees = -1.74f;

}  // namespace

int main(int argc, char** argv) {
    sl::Log::setQuiet(true);
    sl::LogCapture quiet;
    benchmark::RegisterBenchmark("BM_Parts/upright", BM_Parts, pistol(0), false);
    benchmark::RegisterBenchmark("BM_Parts/recoil_smoothed", BM_Parts, pistol(kRecoilDegrees),
                                 true);
    benchmark::RegisterBenchmark("BM_Parts/recoil_unsmoothed", BM_Parts, pistol(kRecoilDegrees),
                                 false);
    benchmark::RegisterBenchmark("BM_Parts/recoil_faded", BM_Parts, pistol(kRecoilDegrees, 150),
                                 true);
    benchmark::RegisterBenchmark("BM_Parts/smoke", BM_Parts, smoke(), true);
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    const auto smoothed = results.ns("BM_Parts/recoil_smoothed");
    bench::printRatio("recoil's turn, smoothed", smoothed, "upright",
                      results.ns("BM_Parts/upright"), 3);
    bench::printRatio("recoil's turn, smoothed", smoothed, "unsmoothed",
                      results.ns("BM_Parts/recoil_unsmoothed"), 1.25);
    benchmark::Shutdown();
}
