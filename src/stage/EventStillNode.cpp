// EventStillNode: a still and its environment effects from the still table.
#include "stage/EventStillNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "stage/EventAnimeSprite.hpp"
#include "stage/StagePicture.hpp"

#include <cstdio>

using namespace engine;

namespace {
// Both forms mark an unused slot of a table list; the slot still counts in the numbering.
bool isNone(const Value& v) { return v.asString().empty() || v.asString() == "なし"; }
} // namespace

RefPtr<EventStillNode> EventStillNode::createWithStillId(int stillId)
{
    return adoptIfInit(new EventStillNode(), &EventStillNode::initWithStillId, stillId);
}

// Only a missing picture fails the call; an effect that can't be built is left out and the still
// shows without it.
bool EventStillNode::initWithStillId(int stillId)
{
    char path[64];
    std::snprintf(path, sizeof path, "still/bg_ev_%03d.pg", stillId);
    if (!initWithPath(path, kAnimationSpriteAlignmentTopLeft, kAutomaticScale)) {
        log("[Error] -- Still Get From File Failed %s", path);
        return false;
    }
    m_stillId = stillId;
    const Value* row = GameDataUtil::getStillData(stillId);
    if (!row) return true;   // a still without a row has no environment effects

    const Value& positions = row->get("パーティクル");
    // The slot index gives both file number and tag, so skipped slots leave gaps. For still 7 the
    // entry at i = 2 loads particle/bg_ev_007/bg_ev_007_03.plist and gets tag 12.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Value& entry = positions.at(i);
        if (isNone(entry)) continue;
        char file[96];
        std::snprintf(file, sizeof file, "particle/bg_ev_%03d/bg_ev_%03d_%02d.plist", stillId, stillId,
                      static_cast<int>(i) + 1);
        if (!StagePicture::exists(file)) continue;
        auto point = StagePicture::parsePoint(entry.asString());
        if (!point) {
            log("[Error] -- still %d particle position \"%s\" is not \"x y\", %s left out", stillId,
                entry.asString().c_str(), file);
            continue;
        }
        auto particles = ParticleSystem::create(file);
        if (!particles) continue;
        particles->setPositionType(ParticleSystem::PositionType::Free);
        particles->setPosition(*point);
        // With sepia on, an effect is still created and added, only hidden, so it is present as a
        // child either way.
        particles->setVisible(!m_sepiaEnabled);
        addChild(particles.get(), kParticleZ, kFirstParticleTag + static_cast<int>(i));
    }

    const Value& animations = row->get("アニメ");
    const Size screen = getContentSize();
    // Here a cell holds an effect id, not a position, and the tag again follows the slot: i = 1
    // gets tag 31.
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Value& number = animations.at(i);
        if (isNone(number)) continue;
        auto anime = EventAnimeSprite::createWithEffectId(number.asInt());
        if (!anime) continue;
        anime->setPosition(screen.width / 2, screen.height / 2);
        anime->setVisible(!m_sepiaEnabled);
        addChild(anime.get(), kAnimationZ, kFirstAnimationTag + static_cast<int>(i));
        anime->show();
    }
    return true;
}

void EventStillNode::removeEnvironmentEffects()
{
    // A copy, because removing a particle system changes the child list while the loop runs.
    auto children = getChildren();
    for (const auto& child : children) {
        // Effects are told apart by class, not by tag. Animations end through their own dismiss,
        // while particle systems give up their textures before they are removed here.
        if (auto* anime = dynamic_cast<EventAnimeSprite*>(child.get())) {
            anime->dismiss();
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(child.get())) {
            StagePicture::dropTexturesBelow(particles);
            particles->removeFromParent(true);
        }
    }
}
