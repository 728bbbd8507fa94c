// The cost of the game's sound: reading the sound book, synthesizing every clip (each is made
// at its first play, so the whole book is the most a session can pay), and mixing the mixer's
// 48 voices at 48 kHz in the blocks the audio device asks for.
// Goals: mixing 48 voices takes under 1 % of one core; reading the book and making every
// clip stays under 100 ms, half the start-up budget, so that first plays never add up to a
// hitch a player notices.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/support/Goals.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBook.h"

namespace {

const std::filesystem::path kSounds = std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "sounds";
constexpr int kRate = 48000;
constexpr int kBlock = 512;  // the SDL device's request

void BM_ReadSoundBook(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sl::SoundBook::read(kSounds));
}

void BM_SynthesizeEveryClip(benchmark::State& state) {
    const sl::SoundBook book = sl::SoundBook::read(kSounds);
    for (auto _ : state)
        for (const std::string& name : book.names()) benchmark::DoNotOptimize(book.make(name));
    state.counters["clips"] = static_cast<double>(book.names().size());
}

// One second of output with every voice busy: the longest reports, restarted as they end.
void BM_Mix48VoicesOneSecond(benchmark::State& state) {
    const sl::SoundBook book = sl::SoundBook::read(kSounds);
    sl::Mixer mixer(book, kRate);
    const sl::ClipData* report = mixer.clip("fire/shotgun");
    if (!report) {
        state.SkipWithError("no fire/shotgun clip");
        return;
    }
    std::vector<int> voices;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            state.PauseTiming();
            std::erase_if(voices, [&](int v) { return !mixer.isPlaying(v); });
            while (voices.size() < sl::Mixer::kMaxVoices)
                voices.push_back(mixer.play(*report, 0.02f, 1.0f));
            state.ResumeTiming();
            mixer.render(out.data(), kBlock);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(BM_ReadSoundBook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix48VoicesOneSecond)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    if (auto mix = results.ns("BM_Mix48VoicesOneSecond"))
        bench::printUnder("mixing 48 voices, share of one core", *mix * 1e-9 * 100, 1, "%");
    auto read = results.ns("BM_ReadSoundBook");
    auto make = results.ns("BM_SynthesizeEveryClip");
    if (read && make)
        bench::printUnder("reading the sound book and making every clip", (*read + *make) * 1e-6,
                          100, "ms");
    benchmark::Shutdown();
}
