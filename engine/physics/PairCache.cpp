#include "engine/physics/PairCache.h"

#include <algorithm>

namespace engine {

PairCache::Links& PairCache::linksOf(btBroadphaseProxy* proxy) {
    Links& links = links_[proxy->getUid()];
    links.proxy = proxy;
    return links;
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0,
                                                btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() == before) return pair;  // filtered out, or already there
    for (auto [self, other] : {std::pair{proxy0, proxy1}, std::pair{proxy1, proxy0}}) {
        Links& links = linksOf(self);
        links.others.push_back(other->getUid());
        ++links.live;
        // Removed pairs leave their entries behind; drop them once they are the majority.
        if (links.others.size() > 2 * static_cast<std::size_t>(links.live) + 8) compact(links);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                       btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() == before) return data;
    for (btBroadphaseProxy* p : {proxy0, proxy1})
        if (auto it = links_.find(p->getUid()); it != links_.end()) --it->second.live;
    return data;
}

void PairCache::compact(Links& links) {
    auto stale = [&](int uid) {
        auto other = links_.find(uid);
        return other == links_.end() || !findPair(links.proxy, other->second.proxy);
    };
    std::erase_if(links.others, stale);
    // A pair removed and made again is listed twice.
    std::sort(links.others.begin(), links.others.end());
    links.others.erase(std::unique(links.others.begin(), links.others.end()), links.others.end());
    links.live = static_cast<int>(links.others.size());
}

void PairCache::pairIndices(btBroadphaseProxy* proxy, std::vector<int>& out) {
    out.clear();
    auto it = links_.find(proxy->getUid());
    if (it == links_.end()) return;
    const btBroadphasePair* first = getOverlappingPairArrayPtr();
    for (int uid : it->second.others) {
        auto other = links_.find(uid);
        if (other == links_.end()) continue;  // that proxy has left
        if (const btBroadphasePair* pair = findPair(proxy, other->second.proxy))
            out.push_back(static_cast<int>(pair - first));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Ascending, as a pass over the pair array meets them: manifolds are released in the
    // same order.
    pairIndices(proxy, indices_);
    for (int i : indices_) cleanOverlappingPair(getOverlappingPairArray()[i], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                      btDispatcher* dispatcher) {
    // A pass over the array removes the first matching pair, moves the last pair into its
    // place and looks at that place again; do the same with the known indices.
    pairIndices(proxy, indices_);
    std::size_t front = 0;
    std::size_t back = indices_.size();
    while (front < back) {
        const int i = indices_[front];
        const int last = getNumOverlappingPairs() - 1;
        btBroadphasePair& pair = getOverlappingPairArray()[i];
        btBroadphaseProxy* proxy0 = pair.m_pProxy0;
        btBroadphaseProxy* proxy1 = pair.m_pProxy1;
        removeOverlappingPair(proxy0, proxy1, dispatcher);
        if (i != last && back - front > 1 && indices_[back - 1] == last) {
            indices_[front] = i;  // our last pair now sits at i
            --back;
        } else {
            ++front;
        }
    }
    links_.erase(proxy->getUid());
}

int PairCache::pairCountOf(const btBroadphaseProxy* proxy) const {
    auto it = links_.find(proxy->getUid());
    return it == links_.end() ? 0 : it->second.live;
}

}  // namespace engine
