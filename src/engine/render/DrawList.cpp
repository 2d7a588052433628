#include "engine/render/DrawList.hpp"

#include "engine/render/GLProgram.hpp"
#include "engine/render/Texture2D.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {
namespace {
// Coverers remembered while walking back from the last draw: enough for a full-screen picture,
// a still over it and a window or two.
constexpr std::size_t kMostCoverers = 4;

bool sameKey(const DrawKey& a, const DrawKey& b) { return std::memcmp(&a, &b, sizeof(DrawKey)) == 0; }
} // namespace

void DrawCommand::finishKey()
{
    const GLClip used = needsGLClip ? clip : GLClip{};
    key.clipOn = used.on;
    key.clipX0 = used.x0;
    key.clipY0 = used.y0;
    key.clipX1 = used.x1;
    key.clipY1 = used.y1;
    hash = std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(&key), sizeof key));
}

void DrawList::dropHidden()
{
    std::vector<PixelRect> coverers;
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        DrawCommand& c = *it;
        c.hidden = std::any_of(coverers.begin(), coverers.end(), [&](const PixelRect& r) { return r.contains(c.bounds); });
        if (c.hidden || c.covers.isEmpty()) continue;
        if (coverers.size() < kMostCoverers) {
            coverers.push_back(c.covers);
        } else {
            auto smallest = std::min_element(coverers.begin(), coverers.end(),
                                             [](const PixelRect& a, const PixelRect& b) { return a.area() < b.area(); });
            if (smallest->area() < c.covers.area()) *smallest = c.covers;
        }
    }
    std::erase_if(m_commands, [](const DrawCommand& c) { return c.hidden; });
}

void DrawList::damageAgainst(const DrawList& previous, DamageRegion& damage) const
{
    const std::vector<DrawCommand>& old = previous.m_commands;
    // Old draws by hash, then position: the first equal draw after the last one matched is found
    // by a binary search. Matching in increasing order on both sides keeps every matched pair in
    // the same order relative to the others, which is what makes the unmatched bounds enough.
    std::vector<std::pair<std::size_t, std::size_t>> byHash(old.size());
    for (std::size_t i = 0; i < old.size(); ++i) byHash[i] = {old[i].hash, i};
    std::sort(byHash.begin(), byHash.end());
    std::vector<char> matched(old.size(), 0);
    std::size_t next = 0;   // old draws before this one can no longer be matched
    for (const DrawCommand& c : m_commands) {
        bool found = false;
        for (auto it = std::lower_bound(byHash.begin(), byHash.end(), std::make_pair(c.hash, next));
             it != byHash.end() && it->first == c.hash; ++it) {
            if (sameKey(old[it->second].key, c.key)) {
                matched[it->second] = 1;
                next = it->second + 1;
                found = true;
                break;
            }
        }
        if (!found) damage.add(c.bounds);
    }
    for (std::size_t i = 0; i < old.size(); ++i)
        if (!matched[i]) damage.add(old[i].bounds);
}

void DrawList::releaseResources()
{
    for (DrawCommand& c : m_commands) {
        c.texture.reset();
        c.program.reset();
    }
}

} // namespace engine
