// EventAnimeSprite: building the chain from the animation table and playing it.
#include "stage/EventAnimeSprite.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/base/Log.hpp"
#include "stage/StagePicture.hpp"

#include <cstdio>
#include <set>

using namespace engine;

// Builds a chain of frame animations from table rows and plays it as one action sequence.
// initWithEffectId follows the rows, loads their frames and keeps one Animate for each row that
// has any; show strings these together, once or endlessly. The loaded paths are remembered so that
// dismiss and the destructor can drop their textures.
RefPtr<EventAnimeSprite> EventAnimeSprite::createWithEffectId(int animationId)
{
    return adoptIfInit(new EventAnimeSprite(), &EventAnimeSprite::initWithEffectId, animationId);
}

EventAnimeSprite::~EventAnimeSprite()
{
    for (const std::string& path : m_framePaths) StagePicture::dropTexture(path);
}

bool EventAnimeSprite::initWithEffectId(int animationId)
{
    if (!Sprite::init()) return false;
    std::set<int> visited;   // a chain that leads back into itself ends where it repeats
    RefPtr<SpriteFrame> firstFrame;
    bool first = true;
    // insert reports false for an id already seen, so 5 → 7 → 5 plays rows 5 and 7 once and stops.
    for (int id = animationId; visited.insert(id).second;) {
        const Value* row = GameDataUtil::getAnimeData(id);
        const std::string name = row ? row->get("名前").asString() : std::string();
        if (!row || name.empty() || name == "なし") {
            log("[Error] -- animation row %d missing (chain of %d), chain ends there", id, animationId);
            break;
        }
        const int start = row->get("開始番号").asInt();
        const int count = row->get("フレーム数").asInt();
        const float seconds = row->get("切り替え秒").asFloat();
        if (first) {
            m_loops = row->get("ループ").asString() == "1";
            if (m_loops) m_totalTime = -1;
        }
        std::vector<RefPtr<SpriteFrame>> frames;
        for (int i = 0; i < count; ++i) {
            char path[256];
            std::snprintf(path, sizeof path, "effect/%s/%s_%02d.pg", name.c_str(), name.c_str(), start + i);
            auto frame = StagePicture::frame(path);
            if (!frame) {
                log("[Error] -- animation frame missing: %s (animation %d), frame left out", path, id);
                continue;
            }
            m_framePaths.push_back(path);
            frames.push_back(frame);
        }
        if (!frames.empty()) {
            if (!firstFrame) firstFrame = frames.front();
            auto animation = Animation::createWithSpriteFrames(frames, seconds);
            // Leaves the last frame standing, so the sprite does not flash back to an earlier
            // picture between chained animations.
            animation->setRestoreOriginalFrame(false);
            m_actions.push_back(Animate::create(animation.get()));
            // Only frames that loaded count: four of five at 0.1 s add 0.4 s.
            if (!m_loops) m_totalTime += seconds * static_cast<float>(frames.size());
        }
        first = false;
        const Value& next = row->get("差分ID");
        if (next.asString().empty() || next.asString() == "なし") break;
        id = next.asInt();
    }
    // A later row that is missing only shortens the chain; creation fails when no row gave a
    // frame.
    if (!firstFrame) {
        log("[Error] -- animation %d has no frame to show, no animation", animationId);
        return false;
    }
    setDisplayFrame(firstFrame.get());
    return true;
}

void EventAnimeSprite::show(bool removeAtEnd)
{
    stopAllActions();
    std::vector<FiniteTimeAction*> steps;
    for (const auto& animate : m_actions) steps.push_back(animate.get());
    // A looping chain has no last step, so removeAtEnd has no effect on it.
    if (m_loops) {
        runAction(RepeatForever::create(Sequence::createWithArray(steps)));
        return;
    }
    // Declared outside the if because steps holds plain pointers: the CallFunc must live until the
    // sequence has been created.
    RefPtr<CallFunc> end;
    if (removeAtEnd) {
        end = CallFunc::create([this] { dismiss(); });
        steps.push_back(end.get());
    }
    runAction(Sequence::createWithArray(steps));
}

void EventAnimeSprite::dismiss()
{
    // Called from its own last step: the parent may hold the last reference.
    keepUntilFrameEnd();
    stopAllActions();
    for (const std::string& path : m_framePaths) StagePicture::dropTexture(path);
    removeFromParent(true);
}
