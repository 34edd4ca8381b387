#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PairCache.h"

using namespace engine;

namespace {

using PairList = std::vector<std::pair<int, int>>;

PairList pairsOf(btOverlappingPairCache& cache) {
    PairList out;
    const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        out.emplace_back(pairs[i].m_pProxy0->getUid(), pairs[i].m_pProxy1->getUid());
    return out;
}

// Bullet's own cache passes over every pair when a proxy leaves; ours must leave the pair
// array in exactly the order that pass leaves it, or the solver's order (and so a replay's
// final pose) would change.
TEST(PairCache, ProxiesLeaveWithTheirPairsInTheOrderBulletsOwnPassLeaves) {
    constexpr int kProxies = 24;
    std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;
    for (int i = 0; i < kProxies; ++i) {
        auto p = std::make_unique<btBroadphaseProxy>(btVector3(0, 0, 0), btVector3(1, 1, 1),
                                                     nullptr, 1, -1);
        p->m_uniqueId = i + 1;
        proxies.push_back(std::move(p));
    }
    btHashedOverlappingPairCache reference;
    PairCache cache;
    std::mt19937 random(7);
    auto pick = [&] { return proxies[random() % kProxies].get(); };
    auto add = [&](btBroadphaseProxy* a, btBroadphaseProxy* b) {
        if (a == b) return;
        reference.addOverlappingPair(a, b);
        cache.addOverlappingPair(a, b);
    };
    // One proxy in many pairs (the ground under every body), and pairs that come and go.
    for (int i = 1; i < kProxies; ++i) add(proxies[0].get(), proxies[i].get());
    for (int round = 0; round < 300; ++round) {
        btBroadphaseProxy* a = pick();
        btBroadphaseProxy* b = pick();
        if (a == b) continue;
        if (round % 3 == 0) {
            reference.removeOverlappingPair(a, b, nullptr);
            cache.removeOverlappingPair(a, b, nullptr);
        } else {
            add(a, b);
        }
    }
    ASSERT_EQ(pairsOf(cache), pairsOf(reference));
    for (int i : {5, 0, 23, 11, 12, 1, 17}) {
        SCOPED_TRACE(i);
        btBroadphaseProxy* leaving = proxies[static_cast<std::size_t>(i)].get();
        int held = 0;
        for (const auto& [a, b] : pairsOf(reference)) held += a == i + 1 || b == i + 1;
        EXPECT_EQ(cache.pairCountOf(leaving), held);
        reference.cleanProxyFromPairs(leaving, nullptr);
        cache.cleanProxyFromPairs(leaving, nullptr);
        reference.removeOverlappingPairsContainingProxy(leaving, nullptr);
        cache.removeOverlappingPairsContainingProxy(leaving, nullptr);
        EXPECT_EQ(pairsOf(cache), pairsOf(reference));
        EXPECT_EQ(cache.pairCountOf(leaving), 0);
        // Pairs made after others left are found again (lists of the leavers were dropped).
        add(pick(), pick());
        EXPECT_EQ(pairsOf(cache), pairsOf(reference));
    }
}

}  // namespace
