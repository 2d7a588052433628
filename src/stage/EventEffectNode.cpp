// EventEffectNode: the parts of an effect and the per-frame schedule of effects 19 and 21.
#include "stage/EventEffectNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventAnimeSprite.hpp"
#include "stage/StagePicture.hpp"

#include <cstdio>

using namespace engine;

namespace {
// An entry that is empty or holds なし means no part in that slot. The slot still counts, so the
// numbers of the entries after it do not shift.
bool isNone(const Value& v) { return v.asString().empty() || v.asString() == "なし"; }

// Effects whose parts arrive in steps: which entries wait for a later frame.
bool isDeferredEntry(int effectId, std::size_t entry)
{
    // Entries count from 0 and particle files from 1: entry 6 of effect 21 is file 07, and entries
    // 1 to 3 of effect 19 are files 02 to 04. update() must add exactly the entries named here, or
    // they never appear.
    if (effectId == 21) return entry == 6;
    if (effectId == 19) return entry >= 1 && entry <= 3;
    return false;
}
} // namespace

RefPtr<EventEffectNode> EventEffectNode::createWithEffectId(int effectId)
{
    return adoptIfInit(new EventEffectNode(), &EventEffectNode::initWithEffectId, effectId);
}

bool EventEffectNode::initWithEffectId(int effectId)
{
    if (!Layer::init()) return false;
    if (!GameDataUtil::getEffectData(effectId)) {
        log("[Error] -- effect %d has no row in the effect table, no effect", effectId);
        return false;
    }
    m_effectId = effectId;
    const Size screen = Director::shared().getVisibleSize();
    setContentSize(screen);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(screen.width / 2, screen.height / 2);
    m_sepiaEnabled = GameDataUtil::getEnableSepia();
    return true;
}

void EventEffectNode::addParticleEntry(std::size_t entry)
{
    const Value* row = GameDataUtil::getEffectData(m_effectId);
    const Value& value = row ? row->get("パーティクル").at(entry) : Value::null();
    if (isNone(value)) return;
    auto point = StagePicture::parsePoint(value.asString());
    if (!point) {
        log("[Error] -- effect %d particle position \"%s\" is not \"x y\", entry %zu left out", m_effectId,
            value.asString().c_str(), entry);
        return;
    }
    addParticleWithFile(static_cast<int>(entry) + 1, m_isSingle, *point);
}

void EventEffectNode::addParticleWithFile(int fileNumber, bool autoRemove, const Vec2& position)
{
    char file[96];
    std::snprintf(file, sizeof file, "particle/ef_e_%03d/ef_e_%03d_%02d.plist", m_effectId, m_effectId, fileNumber);
    if (!StagePicture::exists(file)) return;
    auto particles = ParticleSystem::create(file);
    if (!particles) return;
    particles->setPositionType(ParticleSystem::PositionType::Free);
    particles->setAutoRemoveOnFinish(autoRemove);
    particles->setPosition(position);
    // setEnableSepia() reaches only the children present when it is called, so a part added on a
    // later frame takes its tone from the stored flag.
    if (m_sepiaEnabled) StagePicture::setSepiaProgram(particles.get(), true);
    // The tag is what update() uses to find a particle system again: file 1 gets 15, file 6 gets
    // 20. File numbers up to 20 stay below 35, where the animation tags begin.
    addChild(particles.get(), kParticleTagBase + fileNumber, kParticleTagBase + fileNumber);
}

void EventEffectNode::show(Callback callback, bool single)
{
    m_callback = std::move(callback);
    // Set before the first addParticleEntry(), which reads it to decide whether the particles
    // remove themselves; the entries added later by update() read it too.
    m_isSingle = single;
    const Value* row = GameDataUtil::getEffectData(m_effectId);
    const Value& particles = row->get("パーティクル");
    for (std::size_t i = 0; i < particles.size(); ++i)
        if (!isDeferredEntry(m_effectId, i)) addParticleEntry(i);

    const Value& animations = row->get("アニメ");
    const Size screen = getContentSize();
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Value& number = animations.at(i);
        if (isNone(number)) continue;
        auto anime = EventAnimeSprite::createWithEffectId(number.asInt());
        if (!anime) continue;
        anime->setPosition(screen.width / 2, screen.height / 2);
        if (m_sepiaEnabled) StagePicture::setSepiaProgram(anime.get(), true);
        // The tag follows the table index, so a skipped entry leaves a gap instead of renumbering
        // the animations after it.
        addChild(anime.get(), kAnimationZ, kFirstAnimationTag + static_cast<int>(i));
        anime->show(single);
    }
    m_frameCount = 0;
    scheduleUpdate();
}

void EventEffectNode::update(float)
{
    // The counter is compared before it is incremented, so the first update after show() sees 0
    // and entry 6 arrives on the 51st. Ten frames later tags 15 to 20, which are entries 0 to 5,
    // are taken away, while entry 6 with tag 21 plays on.
    if (m_effectId == 21) {
        if (m_frameCount == 50) addParticleEntry(6);
        if (m_frameCount == 60)
            for (int tag = 15; tag <= 20; ++tag) {
                if (Node* particles = getChildByTag(tag)) {
                    // The textures are found through the node, so this has to come before
                    // removeChild(), which may destroy it.
                    StagePicture::dropTexturesBelow(particles);
                    removeChild(particles, true);
                }
            }
    } else if (m_effectId == 19 && m_frameCount == 10) {
        for (std::size_t entry = 1; entry <= 3; ++entry) addParticleEntry(entry);
    }
    ++m_frameCount;
    // Parts still to come keep the effect alive even when the first ones are already gone.
    const bool partsPending = (m_effectId == 21 && m_frameCount <= 50) || (m_effectId == 19 && m_frameCount <= 10);
    if (getChildrenCount() > 0 || partsPending) return;
    unscheduleUpdate();
    // The call may replace this effect; keep the layer to the end of the frame.
    keepUntilFrameEnd();
    // The callback is moved to a local because it may call dismiss() or show(), and both overwrite
    // m_callback; the function must not be destroyed while it runs. The layer has already left its
    // parent by then if it is one-shot. A looping effect that runs out of parts stops updating but
    // stays where it is.
    Callback callback = std::move(m_callback);
    m_callback = nullptr;
    if (m_isSingle) removeFromParent(true);
    if (callback) callback();
}

// Unlike the natural end in update(), this drops the completion callback without calling it.
void EventEffectNode::dismiss()
{
    keepUntilFrameEnd();
    unscheduleUpdate();
    m_callback = nullptr;
    // A copy of the child list, so the loop stays valid and the children stay alive even if an
    // animation leaves the layer while it is being dismissed.
    auto children = getChildren();
    for (const auto& child : children)
        if (auto* anime = dynamic_cast<EventAnimeSprite*>(child.get())) anime->dismiss();
    StagePicture::dropTexturesBelow(this);
    removeFromParent(true);
}

void EventEffectNode::setEnableSepia(bool enabled)
{
    m_sepiaEnabled = enabled;
    for (const auto& child : getChildren()) StagePicture::setSepiaProgram(child.get(), enabled);
}
