#include "engine/render/DamageRegion.hpp"

#include <algorithm>
#include <limits>

namespace engine {
namespace {
// Damage is gathered on a grid first: many small overlapping rectangles (a shower of petals, each
// where it was and where it is) become a handful of runs of whole tiles.
constexpr int kTilePixels = 16;
// Past this many runs the changes are scattered over the screen: one pass over their bounds.
constexpr std::size_t kMostRuns = 192;
} // namespace

PixelRect PixelRect::intersection(const PixelRect& r) const
{
    return {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1), std::min(y1, r.y1)};
}

PixelRect PixelRect::united(const PixelRect& r) const
{
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
}

void DamageRegion::reset(const PixelRect& bounds)
{
    m_bounds = bounds;
    m_rects.clear();
}

void DamageRegion::add(const PixelRect& rect)
{
    const PixelRect kept = rect.intersection(m_bounds);
    if (!kept.isEmpty()) m_rects.push_back(kept);
}

std::vector<PixelRect> DamageRegion::passes(int maxPasses, long passCostPixels) const
{
    if (m_rects.empty()) return {};
    const int tilesWide = (m_bounds.x1 - m_bounds.x0 + kTilePixels - 1) / kTilePixels;
    const int tilesHigh = (m_bounds.y1 - m_bounds.y0 + kTilePixels - 1) / kTilePixels;
    std::vector<char> marked(static_cast<std::size_t>(tilesWide) * tilesHigh, 0);
    PixelRect all;
    for (const PixelRect& r : m_rects) {
        all = all.united(r);
        const int tx0 = (r.x0 - m_bounds.x0) / kTilePixels, tx1 = (r.x1 - 1 - m_bounds.x0) / kTilePixels;
        const int ty0 = (r.y0 - m_bounds.y0) / kTilePixels, ty1 = (r.y1 - 1 - m_bounds.y0) / kTilePixels;
        for (int ty = ty0; ty <= ty1; ++ty)
            std::fill(&marked[std::size_t(ty) * tilesWide + tx0], &marked[std::size_t(ty) * tilesWide + tx1] + 1, 1);
    }

    // Runs of marked tiles along each row; a run continues the one above it when it spans the
    // same columns.
    struct Run {
        int tx0, tx1, ty0, ty1;   // tiles, inclusive
    };
    std::vector<Run> closed, open, next;
    for (int ty = 0; ty < tilesHigh; ++ty) {
        next.clear();
        const char* row = &marked[std::size_t(ty) * tilesWide];
        for (int tx = 0; tx < tilesWide;) {
            if (!row[tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end + 1 < tilesWide && row[end + 1]) ++end;
            auto above = std::find_if(open.begin(), open.end(), [&](const Run& r) { return r.tx0 == tx && r.tx1 == end; });
            if (above != open.end()) {
                Run run = *above;
                run.ty1 = ty;
                open.erase(above);
                next.push_back(run);
            } else {
                next.push_back({tx, end, ty, ty});
            }
            tx = end + 1;
        }
        closed.insert(closed.end(), open.begin(), open.end());
        open.swap(next);
        if (closed.size() + open.size() > kMostRuns) return {all};
    }
    closed.insert(closed.end(), open.begin(), open.end());

    std::vector<PixelRect> rects;
    rects.reserve(closed.size());
    for (const Run& run : closed) {
        const PixelRect r{m_bounds.x0 + run.tx0 * kTilePixels, m_bounds.y0 + run.ty0 * kTilePixels,
                          m_bounds.x0 + (run.tx1 + 1) * kTilePixels, m_bounds.y0 + (run.ty1 + 1) * kTilePixels};
        rects.push_back(r.intersection(m_bounds));
    }

    // Merge the pair that adds the fewest pixels while that is cheaper than a pass, or while
    // there are more passes than allowed.
    while (rects.size() > 1) {
        long best = std::numeric_limits<long>::max();
        std::size_t bi = 0, bj = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long added = rects[i].united(rects[j]).area() - rects[i].area() - rects[j].area();
                if (added < best) best = added, bi = i, bj = j;
            }
        }
        if (best >= passCostPixels && rects.size() <= static_cast<std::size_t>(std::max(1, maxPasses))) break;
        rects[bi] = rects[bi].united(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

} // namespace engine
