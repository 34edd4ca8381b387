// The audio mixer's cost per playing source per second of audio: N looping voices of the
// generated engine note at different pitches, mixed in device-sized blocks.
//
// `bench_audio --callgrind-sources=N` mixes one second with N sources and exits, for
//   valgrind --tool=callgrind --toggle-collect='*mixOneSecond*' bench_audio --callgrind-sources=N

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipSynth.h"

namespace {

using namespace engine;

constexpr int kBlock = 512;

void addSources(AudioMixer& mixer, int count) {
    const AudioClipPtr clip = ClipSynth::named("engine");
    for (int i = 0; i < count; ++i)
        mixer.play(clip, 0.5f, 0.6f + 0.01f * static_cast<float>(i % 100), true);
}

__attribute__((noinline)) float mixOneSecond(AudioMixer& mixer) {
    std::vector<float> out(kBlock * 2);
    float sum = 0.f;
    for (int done = 0; done < AudioMixer::kSampleRate; done += kBlock) {
        mixer.mix(out.data(), kBlock);
        sum += out[0];
    }
    return sum;
}

void BM_MixOneSecond(benchmark::State& state) {
    AudioMixer mixer;
    addSources(mixer, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(mixOneSecond(mixer));
    state.counters["sources"] = static_cast<double>(state.range(0));
    // Seconds of audio mixed per second of work, per source.
    state.counters["source-seconds"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        constexpr std::string_view flag = "--callgrind-sources=";
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) continue;
        AudioMixer mixer;
        addSources(mixer, std::atoi(argv[i] + flag.size()));
        std::printf("%f\n", static_cast<double>(mixOneSecond(mixer)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
