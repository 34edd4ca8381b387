// The ad network's per-frame delivery (paid every frame, mostly with nothing due) and one
// load answered at the next boundary.
//
// `bench_ads --callgrind-idle=N` skips the benchmarks and only runs N idle boundaries inside
// idleBoundaries(), for: valgrind --tool=callgrind --toggle-collect='*idleBoundaries*' ...
// Instructions per boundary = the collected total / N.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/InterstitialAd.h"

namespace {

using platform::AdNetwork;

__attribute__((noinline)) void idleBoundaries(AdNetwork& network, long count) {
    for (long i = 0; i < count; ++i) network.deliverDue();
}

void BM_IdleBoundary(benchmark::State& state) {
    AdNetwork& network = AdNetwork::instance();
    network.reset();
    for (auto _ : state) network.deliverDue();
}
BENCHMARK(BM_IdleBoundary);

// A boundary while answers wait for later frames.
void BM_BoundaryWithPendingAnswers(benchmark::State& state) {
    AdNetwork& network = AdNetwork::instance();
    network.reset();
    network.config(platform::AdFormat::Interstitial).loadDelayFrames = 1 << 30;
    for (int i = 0; i < state.range(0); ++i) {
        platform::InterstitialAd::load(
            "bench", platform::AdRequest{},
            [](std::shared_ptr<platform::InterstitialAd>, std::optional<platform::AdError>) {});
    }
    for (auto _ : state) network.deliverDue();
    network.reset();
}
BENCHMARK(BM_BoundaryWithPendingAnswers)->Arg(4)->Arg(64);

void BM_LoadAndDeliver(benchmark::State& state) {
    AdNetwork& network = AdNetwork::instance();
    network.reset();
    std::shared_ptr<platform::InterstitialAd> held;
    for (auto _ : state) {
        platform::InterstitialAd::load(
            "bench", platform::AdRequest{},
            [&](std::shared_ptr<platform::InterstitialAd> ad, std::optional<platform::AdError>) {
                held = std::move(ad);
            });
        network.deliverDue();
    }
    benchmark::DoNotOptimize(held);
}
BENCHMARK(BM_LoadAndDeliver);

}  // namespace

int main(int argc, char** argv) {
    constexpr std::string_view flag = "--callgrind-idle=";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg(argv[i]);
        if (arg.substr(0, flag.size()) == flag) {
            AdNetwork& network = AdNetwork::instance();
            network.reset();
            idleBoundaries(network, std::atol(argv[i] + flag.size()));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
