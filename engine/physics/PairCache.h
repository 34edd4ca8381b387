#pragma once

#include <unordered_map>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

/// Bullet's hashed pair cache, plus the list of pairs each proxy is in, so that a proxy
/// leaving the broadphase costs its own pairs instead of a pass over every pair in the world
/// (the pass made opening and closing a scene of many bodies quadratic). The pairs are cleaned
/// and removed in the order that pass would take them, so the pair and manifold arrays end
/// up exactly as before and runs stay bit-identical.
class PairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override;

    /// Pairs `proxy` is in now, counted from its list (for tests).
    int pairCountOf(const btBroadphaseProxy* proxy) const;

private:
    struct Links {
        btBroadphaseProxy* proxy = nullptr;
        /// Unique ids of the proxies it was paired with; removed pairs stay until compacted.
        std::vector<int> others;
        int live = 0;
    };
    Links& linksOf(btBroadphaseProxy* proxy);
    void compact(Links& links);
    /// Indices in the pair array of the pairs holding `proxy`, ascending.
    void pairIndices(btBroadphaseProxy* proxy, std::vector<int>& out);

    std::unordered_map<int, Links> links_;
    std::vector<int> indices_;
};

}  // namespace engine
