// EventScene, pictures: backgrounds (tag 1), frames (2), stills (4), mini-stills (5-8) and the
// screen transitions of the flash (19) and fade (18) layers. A replaced picture goes one z step
// down under tag 9999 while it leaves. While the story skips or a save is restored every picture
// appears and leaves at once and flashes are not drawn; "ブラックアウト" still blackens the screen.
// Each command records what is on stage in 進行状況 for a restore.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/BrightColor.hpp"
#include "stage/EventBackgroundNode.hpp"
#include "stage/EventStillNode.hpp"
#include "stage/StagePicture.hpp"
#include "stage/StageState.hpp"
#include "story/script/StoryAssets.hpp"
#include "story/script/StringUtil.hpp"


using engine::Value;
using engine::Vec2;

namespace {

constexpr int kBackgroundTag = 1, kBackgroundZ = 0;
// The frame at 20 lies above the background at 0 and below the still at 30.
constexpr int kFrameTag = 2, kFrameZ = 20;
constexpr int kStillZ = 30;
// A mini-still normally lies above the still at 30; the world value puts it under the frame at 20,
// just above the background.
constexpr int kMiniStillZ = 50, kMiniStillWorldZ = 10;
constexpr int kReplayOpeningBackground = 499;

using Attributes = EventElement::Attributes;

std::optional<std::string> attribute(const Attributes& attributes, const char* name)
{
    auto it = attributes.find(name);
    if (it == attributes.end()) return std::nullopt;
    return it->second;
}

bool attributeIs(const Attributes& attributes, const char* name, const char* value)
{
    auto it = attributes.find(name);
    return it != attributes.end() && it->second == value;
}

// Stored next to the picture number in the stage state, so the record holds the effect, position
// and brightness the picture was shown with.
Value attributesValue(const Attributes& attributes)
{
    Value dictionary = Value::makeDictionary();
    for (const auto& [name, value] : attributes) dictionary.set(name, Value(value));
    return dictionary;
}

// "時間待ち" is in tenths of a second.
float waitSeconds(const Attributes& attributes, float fallback)
{
    // "5" gives 0.5 seconds. A missing or non-integer value gives the caller's fallback.
    auto wait = attribute(attributes, "時間待ち");
    if (!wait || !StringUtil::isIntegerString(*wait)) return fallback;
    return static_cast<float>(StringUtil::intValue(*wait)) / 10.0f;
}

// Mini-still slots: 識別ID 1-3 use tags 6-8 and entries 1-3; anything else tag 5, entry 0.
int miniStillIdentifier(const Attributes& attributes)
{
    auto id = attribute(attributes, "識別ID");
    // "2" gives slot 2 and so tag 7, while "4", "0" or text give slot 0 and tag 5.
    if (!id || !StringUtil::isIntegerString(*id)) return 0;
    const int n = StringUtil::intValue(*id);
    return n >= 1 && n <= 3 ? n : 0;
}

int miniStillTag(int identifier) { return identifier == 0 ? 5 : 5 + identifier; }

int miniStillEffect(const Attributes& attributes)
{
    auto effect = attribute(attributes, "効果");
    // A missing or unknown effect falls back to the fade.
    if (!effect) return kAnimationSpriteTypeFade;
    if (*effect == "ホワイト") return kAnimationSpriteTypeWhite;
    if (*effect == "ブラック") return kAnimationSpriteTypeBlack;
    if (*effect == "ワイプ") return kAnimationSpriteTypeWipe;
    return kAnimationSpriteTypeFade;
}

} // namespace

// ---- backgrounds ----------------------------------------------------------------------------------

bool EventScene::setEventBackground(int number, const Attributes& attributes)
{
    // Made before the stage is touched, so a picture that cannot be loaded leaves the old
    // background in place.
    auto background = EventBackgroundNode::createWithBgId(number);
    if (!background) {
        engine::log("[Error] -- Background Get From File Failed %d, the old background stays", number);
        return false;
    }
    bool animate = isEventAnimation() && !isOverlayScene();
    // In a replay the first background other than the opening one appears at once. The flag makes
    // this happen a single time, and the opening background does not use it up.
    if (m_recollection && number != kReplayOpeningBackground && !m_replayBackgroundShown) {
        m_replayBackgroundShown = true;
        animate = false;
    }

    int type = kAnimationSpriteTypeNone;
    if (animate) {
        // The ordinary fade is the default. A black or white effect covers the change with a
        // flash, and the slow overlap makes the story wait until the picture is in.
        type = kAnimationSpriteTypeFade;
        if (auto effect = attribute(attributes, "効果")) {
            const float wait = waitSeconds(attributes, 0.1f);
            if (*effect == "ブラック" || *effect == "ホワイト") {
                setEventTransition(*effect, wait);
                type = kAnimationSpriteTypeUnderFlash;
            } else if (*effect == "遅オーバーラップ") {
                type = kAnimationSpriteTypeSlowFade;
            }
        }
    }

    // Looked up now, while the tag still belongs to the old picture; further down the new
    // background takes the same tag.
    auto* outgoing = dynamic_cast<AnimationSprite*>(getChildByTag(kBackgroundTag));
    if (attributeIs(attributes, "セピア", "ＯＦＦ")) {
        auto* frame = dynamic_cast<AnimationSprite*>(getChildByTag(kFrameTag));
        functionSepiaOff();
        if (animate) {
            // The pictures on their way out keep the look they had.
            if (outgoing) outgoing->setEnableSepia(true);
            if (frame) {
                frame->setEnableSepia(true);
                // The sepia frame fades out as it was while a fresh copy of the recorded frame
                // fades in without sepia, so the colour changes gradually.
                frame->dismissWithReoder(kAnimationSpriteTypeKeepLong);
                const Value& current = StageState::get("現在会話背景枠");
                if (current.isString() && current.asString() != "なし") {
                    if (auto again = AnimationSprite::createWithPath(StoryAssets::kFrame.path(current.asInt()),
                                                                     kAnimationSpriteAlignmentCenter, 1.0f)) {
                        addChild(again.get(), kFrameZ, kFrameTag);
                        again->show(kAnimationSpriteTypeSlowFade);
                    }
                }
            }
        }
        // The picture made at the top was created before sepia was switched off, so it is made
        // again.
        background = EventBackgroundNode::createWithBgId(number);
        if (!background) return false;
    }

    // The added frame shares the background's number, and the request is passed over if there is
    // no frame picture with that number.
    if (attributeIs(attributes, "追加", "背景枠") && StagePicture::exists(StoryAssets::kFrame.path(number))) {
        if (auto* old = dynamic_cast<AnimationSprite*>(getChildByTag(kFrameTag)))
            old->dismissWithReoder(animate ? kAnimationSpriteTypeKeepShort : kAnimationSpriteTypeNone);
        if (auto frame = AnimationSprite::createWithPath(StoryAssets::kFrame.path(number),
                                                         kAnimationSpriteAlignmentCenter, 1.0f)) {
            addChild(frame.get(), kFrameZ, kFrameTag);
            frame->show(type);
        }
    }

    if (outgoing) {
        // The old picture must stay beneath the new one for as long as that takes to come in, so a
        // slow fade needs the longer stay; otherwise the stage would show through.
        const int leave = !animate ? kAnimationSpriteTypeNone
                          : type == kAnimationSpriteTypeSlowFade ? kAnimationSpriteTypeKeepLong
                                                                 : kAnimationSpriteTypeKeepShort;
        // Leaving moves the old picture to another tag, so this must come before the new one is
        // added or two children would share the background's tag.
        outgoing->dismissWithReoder(leave);
    }

    addChild(background.get(), kBackgroundZ, kBackgroundTag);
    if (auto bright = attribute(attributes, "輝度")) background->setBrightColor(brightStringToColor3B(*bright));

    if (animate) {
        if (type == kAnimationSpriteTypeSlowFade) {
            // Only the slow fade holds the story here, and its end callback releases it. With a
            // flash, setEventTransition has already locked the story and unlocks it itself.
            lockUntilAnimationEnds();
            background->show(type, [this] { touchUnLockAndNextEvent(); });
        } else {
            if (type == kAnimationSpriteTypeUnderFlash) background->delayShowPerticle(type);
            background->show(type);
        }
        // Sliding in is part of the animated path, so it does not happen during a skip or a
        // restore.
        if (attributeIs(attributes, "固定", "なし")) background->slideIn();
    } else {
        background->show(kAnimationSpriteTypeNone);
    }
    return true;
}

bool EventScene::functionBackground(const EventElement& element)
{
    // The value may be an expression. It is resolved first and must give an integer before
    // anything on stage changes.
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) {
        engine::log("[Error] -- 背景 \"%s\" names no background number, nothing shown", element.getValue().c_str());
        return false;
    }
    const int number = StringUtil::intValue(*value);
    const Attributes& attributes = element.getAttributes();
    if (!setEventBackground(number, attributes)) return false;
    // These four use the fade layer and are run here whether or not the scene animates, so a
    // skipped blackout still leaves the screen black. "ブラック" and "ホワイト" are handled in
    // setEventBackground, since they hide the change of picture.
    if (auto effect = attribute(attributes, "効果");
        effect && (*effect == "ブラックイン" || *effect == "ブラックアウト" || *effect == "ホワイトアウト" ||
                   *effect == "ホワイトイン")) {
        setEventTransition(*effect, 0.1f);
        StageState::set("現在画面遷移", Value(*effect));
    }
    // Recorded after the picture was accepted, so a number that failed does not enter the stage
    // state.
    StageState::set("現在会話背景", Value::fromInt(number));
    StageState::set("現在会話背景属性", attributesValue(attributes));
    engine::log("[Function] -- Set Background : %d", number);
    return true;
}

// ---- frames -----------------------------------------------------------------------------------------

bool EventScene::setEventDispFrame(int number, const Attributes& attributes)
{
    (void)attributes;
    const std::string path = StoryAssets::kFrame.path(number);
    // Both tests come before the old frame is dismissed, so a missing or unreadable picture leaves
    // it in place.
    if (!StagePicture::exists(path)) {
        engine::log("[Error] -- DispFrame Get From File Failed %s", path.c_str());
        return false;
    }
    auto frame = AnimationSprite::createWithPath(path, kAnimationSpriteAlignmentCenter, 1.0f);
    if (!frame) {
        engine::log("[Error] -- DispFrame Get From File Failed %s", path.c_str());
        return false;
    }
    const bool animate = isEventAnimation();
    auto* current = dynamic_cast<AnimationSprite*>(getChildByTag(kFrameTag));
    if (current) current->dismissWithReoder(animate ? kAnimationSpriteTypeKeepShort : kAnimationSpriteTypeNone);
    addChild(frame.get(), kFrameZ, kFrameTag);
    // A frame fades in only when it replaces another; the first one appears at once.
    frame->show(current && animate ? kAnimationSpriteTypeFade : kAnimationSpriteTypeNone);
    return true;
}

bool EventScene::functionDispFrame(const EventElement& element)
{
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) {
        engine::log("[Error] -- 背景枠 \"%s\" names no frame number, nothing shown", element.getValue().c_str());
        return false;
    }
    const int number = StringUtil::intValue(*value);
    if (!setEventDispFrame(number, element.getAttributes())) return false;
    StageState::set("現在会話背景枠", Value::fromInt(number));
    engine::log("[Function] -- Set DispFrame : %d", number);
    return true;
}

bool EventScene::functionEraseFrame(const EventElement& element)
{
    (void)element;
    // The record is cleared even if no frame is on stage, so a restore brings none back.
    StageState::set("現在会話背景枠", Value("なし"));
    auto* frame = dynamic_cast<AnimationSprite*>(getChildByTag(kFrameTag));
    if (!frame) return false;
    frame->dismiss(isEventAnimation() ? kAnimationSpriteTypeFade : kAnimationSpriteTypeNone);
    return true;
}

// ---- stills -----------------------------------------------------------------------------------------

bool EventScene::setEventDispStill(int number, const Attributes& attributes)
{
    const bool animating = isEventAnimation();
    const bool overlaid = isOverlayScene();
    int type = animating && !overlaid ? kAnimationSpriteTypeFade : kAnimationSpriteTypeNone;
    Vec2 offset;
    if (auto position = attribute(attributes, "位置")) {
        // The script counts y downwards and the stage upwards, hence the minus: "30 40" moves the
        // still by (30, -40).
        if (auto point = StagePicture::parsePoint(*position)) offset = Vec2(point->x, -point->y);
        else engine::log("[Error] -- スチル表示 位置 \"%s\" is not \"x y\", not moved", position->c_str());
    }
    if (animating) {
        if (auto effect = attribute(attributes, "効果")) {
            if (*effect == "ブラック" || *effect == "ホワイト") {
                setEventTransition(*effect, waitSeconds(attributes, 0.1f));
                type = kAnimationSpriteTypeUnderFlash;
            } else if (*effect == "遅オーバーラップ") {
                type = kAnimationSpriteTypeSlowFade;
            }
        }
    }
    auto still = EventStillNode::createWithStillId(number);
    // The old still has not been dismissed yet, so it stays if the new one cannot be made.
    if (!still) return false;
    if (auto* current = dynamic_cast<AnimationSprite*>(getChildByTag(kStillTag))) {
        // Works as for backgrounds: the old still waits underneath for the length of the new one's
        // entry, and goes at once when nothing is animated.
        const int leave = !animating || overlaid ? kAnimationSpriteTypeNone
                          : type == kAnimationSpriteTypeSlowFade ? kAnimationSpriteTypeKeepLong
                                                                 : kAnimationSpriteTypeKeepShort;
        current->dismissWithReoder(leave);
    }
    still->setPictureId(number);
    if (offset.x != 0 || offset.y != 0) still->moveByPosition(offset);
    addChild(still.get(), kStillZ, kStillTag);
    if (type == kAnimationSpriteTypeSlowFade) {
        // The story is locked before the fade starts and goes on from its end callback; with the
        // other types the still itself does not hold it.
        lockUntilAnimationEnds();
        still->show(type, [this] { touchUnLockAndNextEvent(); });
    } else {
        still->show(type);
    }
    if (auto bright = attribute(attributes, "輝度")) still->setBrightColor(brightStringToColor3B(*bright));
    return true;
}

bool EventScene::functionDispStill(const EventElement& element)
{
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) {
        engine::log("[Error] -- スチル表示 \"%s\" names no still number, nothing shown", element.getValue().c_str());
        return false;
    }
    const int number = StringUtil::intValue(*value);
    const std::string path = StoryAssets::kStill.path(number);
    // Tested ahead of setEventDispStill, so a missing picture starts no flash and does not reach
    // the album.
    if (!StagePicture::exists(path)) {
        engine::log("[Error] -- DispStill Get From File Failed %s", path.c_str());
        return false;
    }
    if (!setEventDispStill(number, element.getAttributes())) return false;
    // Showing the still unlocks it in the album; the flag is written only if it is not set yet.
    if (!GameDataUtil::getAlbumFlg(number)) GameDataUtil::setAlbumFlg(number, 1);
    StageState::set("現在スチル", Value::fromInt(number));
    StageState::set("現在スチル属性", attributesValue(element.getAttributes()));
    engine::log("[Function] -- Set DispStill : %d", number);
    return true;
}

bool EventScene::functionEraseStill(const EventElement& element)
{
    auto* still = dynamic_cast<AnimationSprite*>(getChildByTag(kStillTag));
    // With no still on stage nothing is recorded and no flash is started.
    if (!still) return false;
    const Attributes& attributes = element.getAttributes();
    const bool animate = isEventAnimation() && !isOverlayScene();
    int type = animate ? kAnimationSpriteTypeFade : kAnimationSpriteTypeNone;
    if (auto effect = attribute(attributes, "効果"); animate && effect && (*effect == "ブラック" || *effect == "ホワイト")) {
        setEventTransition(*effect, waitSeconds(attributes, 0.1f));
        // The flash covers the moment the still goes, so the still leaves under it without a fade
        // of its own.
        type = kAnimationSpriteTypeUnderFlash;
    }
    still->dismissWithReoder(type);
    StageState::set("現在スチル", Value("なし"));
    StageState::set("現在スチル属性", Value::makeDictionary());
    return true;
}

bool EventScene::functionMoveStill(const EventElement& element)
{
    auto* still = dynamic_cast<AnimationSprite*>(getChildByTag(kStillTag));
    const Attributes& attributes = element.getAttributes();
    // A move without attributes has neither target nor speed and is ignored.
    if (!still || attributes.empty()) return false;
    const float height = engine::Director::shared().getVisibleSize().height;
    Vec2 target(0, height);
    auto position = attribute(attributes, "位置");
    if (position) {
        auto point = StagePicture::parsePoint(*position);
        if (!point) {
            engine::log("[Error] -- スチル移動 位置 \"%s\" is not \"x y\", not moved", position->c_str());
            return false;
        }
        // Turns the script's downward y into the stage's upward y: with a height of 640, "10 20"
        // becomes (10, 620). Without a position the target is (0, 640), the same as "0 0".
        target = Vec2(point->x, height - point->y);
    }
    float speed = 60;
    if (auto given = attribute(attributes, "速度"); given && StringUtil::isIntegerString(*given))
        speed = static_cast<float>(StringUtil::intValue(*given));
    // While skipping the still jumps straight to its end position, so the stage looks as if the
    // move had finished.
    if (isEventAnimation()) still->move(speed, target);
    else still->moveToPosition(target);
    if (position) {
        // The moved position is merged into the still's stored attributes under the name
        // setEventDispStill reads, so showing it again from this record puts it where the move
        // ended. The other attributes are kept.
        Value stored = StageState::get("現在スチル属性");
        if (!stored.isDictionary()) stored = Value::makeDictionary();
        stored.set("位置", Value(*position));
        StageState::set("現在スチル属性", std::move(stored));
    }
    return true;
}

// ---- mini-stills ------------------------------------------------------------------------------------

bool EventScene::setEventDispMiniStill(const std::string& path, const Attributes& attributes)
{
    // Mini-stills are named by path, not by number, and a missing file leaves the slot's present
    // picture alone.
    if (!StagePicture::exists(path)) {
        engine::log("[Error] -- DispMillStill Get From File Failed %s", path.c_str());
        return false;
    }
    auto picture = AnimationSprite::createWithPath(path, kAnimationSpriteAlignmentCenter, 0.375f);
    if (!picture) {
        engine::log("[Error] -- DispMillStill Get From File Failed %s", path.c_str());
        return false;
    }
    // The identifier picks the slot. A new picture replaces just the one with the same tag, so up
    // to four can stand side by side.
    const int tag = miniStillTag(miniStillIdentifier(attributes));
    const int z = attributeIs(attributes, "対象", "ワールド中央") ? kMiniStillWorldZ : kMiniStillZ;
    Vec2 offset;
    if (auto position = attribute(attributes, "位置")) {
        // The position may name a variable holding it.
        std::optional<Vec2> point;
        // The text is first evaluated as an expression. If that gives no point, the text itself is
        // read as one, so a plain "10 20" works as well as a variable name.
        if (auto resolved = getEventValue(*position)) point = StagePicture::parsePoint(*resolved);
        if (!point) point = StagePicture::parsePoint(*position);
        if (point) offset = Vec2(point->x, -point->y);
        else engine::log("[Error] -- ミニスチル表示 位置 \"%s\" is not \"x y\", shown at the centre", position->c_str());
    }
    const int effect = miniStillEffect(attributes);
    const bool slide = !attributeIs(attributes, "固定", "はい");
    const bool animating = isEventAnimation();
    if (auto* current = dynamic_cast<AnimationSprite*>(getChildByTag(tag)))
        current->dismissWithReoder(animating ? kAnimationSpriteTypeFade : kAnimationSpriteTypeNone);
    // The slot's old picture was dismissed just above, which frees the tag for this one.
    addChild(picture.get(), z, tag);
    if (!animating) {
        picture->moveByPosition(offset);
        picture->show(kAnimationSpriteTypeNone);
    } else if (slide && effect == kAnimationSpriteTypeFade) {
        // Rises 30 points into place while it fades in.
        picture->moveByPosition(offset - Vec2(0, 30));
        // The position "10 20" gives the offset (10, -20). The picture starts at (10, -50), and
        // the rise of 30 ends at (10, -20).
        picture->show(kAnimationSpriteTypeFade, Vec2(0, 30), nullptr);
    } else {
        picture->moveByPosition(offset);
        picture->show(effect);
    }
    return true;
}

bool EventScene::functionDispMiniStill(const EventElement& element)
{
    // A value that does not resolve is taken as the path itself, so a script can write the path
    // directly or name a variable.
    const std::string path = getEventValue(element.getValue()).value_or(element.getValue());
    if (path.empty() || !setEventDispMiniStill(path, element.getAttributes())) return false;
    const int entry = miniStillIdentifier(element.getAttributes());
    // The entry number matches the slot, so replacing one mini-still leaves the records of the
    // others as they are.
    StageState::setEntry("現在ミニスチル", entry, Value(path));
    StageState::setEntry("現在ミニスチル属性", entry, attributesValue(element.getAttributes()));
    return true;
}

bool EventScene::functionMoveMiniStill(const EventElement& element)
{
    const Attributes& attributes = element.getAttributes();
    auto* picture = dynamic_cast<AnimationSprite*>(getChildByTag(miniStillTag(miniStillIdentifier(attributes))));
    if (!picture) return false;
    // x from the centre, as where the mini-still was put; y from the middle, downwards.
    const engine::Size screen = engine::Director::shared().getVisibleSize();
    Vec2 target(screen.width / 2, screen.height / 2);
    if (auto position = attribute(attributes, "位置")) {
        auto point = StagePicture::parsePoint(*position);
        if (!point) {
            engine::log("[Error] -- ミニスチル移動 位置 \"%s\" is not \"x y\", not moved", position->c_str());
            return false;
        }
        // On a screen of 960 by 640, "10 20" gives (490, 300). Without a position the picture
        // moves to the centre.
        target = Vec2(screen.width / 2 + point->x, screen.height / 2 - point->y);
    }
    float speed = 60;
    if (auto given = attribute(attributes, "速度"); given && StringUtil::isIntegerString(*given))
        speed = static_cast<float>(StringUtil::intValue(*given));
    // A skip goes straight to the target, as with stills.
    if (isEventAnimation()) picture->move(speed, target);
    else picture->moveToPosition(target);
    return true;
}

bool EventScene::functionSyncMiniStill(const EventElement& element)
{
    (void)element;
    return true;
}

bool EventScene::functionEraseMiniStill(const EventElement& element)
{
    const Attributes& attributes = element.getAttributes();
    // Without an identifier this is slot 0, the same slot a mini-still shown without one went to.
    const int identifier = miniStillIdentifier(attributes);
    auto* picture = dynamic_cast<AnimationSprite*>(getChildByTag(miniStillTag(identifier)));
    if (!picture) return false;
    const bool animate = isEventAnimation() && !isOverlayScene();
    picture->dismissWithReoder(animate ? miniStillEffect(attributes) : kAnimationSpriteTypeNone);
    // The picture's own record is reset; mini-stills in other slots keep theirs.
    StageState::setEntry("現在ミニスチル", identifier, Value("なし"));
    StageState::setEntry("現在ミニスチル属性", identifier, Value::makeDictionary());
    return true;
}

bool EventScene::functionEraseAllMiniStill(const EventElement& element)
{
    const int type = isEventAnimation() ? miniStillEffect(element.getAttributes()) : kAnimationSpriteTypeNone;
    // Goes through slots 0 to 3, which are tags 5 to 8. The records are reset even for empty
    // slots, so none is left over for a restore.
    for (int identifier = 0; identifier <= 3; ++identifier) {
        if (auto* picture = dynamic_cast<AnimationSprite*>(getChildByTag(miniStillTag(identifier))))
            picture->dismissWithReoder(type);
        StageState::setEntry("現在ミニスチル", identifier, Value("なし"));
        StageState::setEntry("現在ミニスチル属性", identifier, Value::makeDictionary());
    }
    return true;
}

// ---- transitions ------------------------------------------------------------------------------------
// Outs and ins use the fade layer (18): an out locks the story until the layer is opaque, an in
// does not wait. "ブラック", "ホワイト" and "フラッシュ" use the flash layer (19): the story goes on
// once the flash has held for `seconds`, while the layer fades away behind it.

bool EventScene::setEventTransition(const std::string& name, float seconds)
{
    engine::log("[Function] -- Transition : %s", name.c_str());
    auto* fade = dynamic_cast<engine::LayerColor*>(getChildByTag(kTransitionLayerTag));
    auto* flash = dynamic_cast<engine::LayerColor*>(getChildByTag(kCoverLayerTag));
    // Both layers have to be there whichever one the effect uses. The false result keeps
    // functionTransition from recording the effect.
    if (!fade || !flash) return false;
    const bool animate = isEventAnimation();
    const bool white = name == "ホワイトアウト" || name == "ホワイトイン" || name == "ホワイト" || name == "フラッシュ";
    const engine::Color3B colour = white ? engine::Color3B::white() : engine::Color3B::black();
    using namespace engine;

    if (name == "ブラックアウト" || name == "ホワイトアウト") {
        // A fade still running would go on changing the opacity set below.
        fade->stopAllActions();
        fade->setColor(colour);
        if (!animate) {
            // Without animation the screen is covered at once and the story is not locked, since
            // no callback would come to release it.
            fade->setOpacity(255);
            return true;
        }
        lockUntilAnimationEnds();
        fade->setOpacity(0);
        // The unlock comes after the fade in the sequence, so the next command runs behind a fully
        // covered screen and the change it makes is not seen.
        auto steps = Sequence::create(FadeTo::create(seconds, 255), CallFunc::create([this] { touchUnLockAndNextEvent(); }));
        steps->setTag(0);
        fade->runAction(steps);
        return true;
    }
    if (name == "ブラックイン" || name == "ホワイトイン") {
        fade->stopAllActions();
        fade->setColor(colour);
        if (!animate) {
            fade->setOpacity(0);
            return true;
        }
        // An in starts from an opaque layer even if no out came before it, and the story goes on
        // while it clears.
        fade->setOpacity(255);
        auto steps = FadeTo::create(seconds, 0);
        steps->setTag(1);
        fade->runAction(steps);
        return true;
    }
    if (name == "ブラック" || name == "ホワイト" || name == "フラッシュ") {
        // Counts as done although nothing is drawn, so functionTransition still records it and the
        // story is not locked.
        if (!animate) return true;
        lockUntilAnimationEnds();
        flash->stopAllActions();
        flash->setColor(colour);
        flash->setOpacity(0);
        const bool flashOnly = name == "フラッシュ";
        // With 0.1 seconds the layer is opaque after 0.3 and the story is released at 0.4. "フラッシュ"
        // then fades at once and ends at 0.7, while "ブラック" and "ホワイト" stay opaque for another 0.3
        // and end at 1.0, giving the new picture time to settle behind them.
        std::vector<RefPtr<FiniteTimeAction>> steps{FadeTo::create(0.3f, 255), DelayTime::create(seconds),
                                                    CallFunc::create([this] { touchUnLockAndNextEvent(); })};
        if (!flashOnly) steps.push_back(DelayTime::create(0.3f));
        steps.push_back(FadeTo::create(0.3f, 0));
        auto sequence = Sequence::createWithArray(steps);
        sequence->setTag(flashOnly ? 3 : 2);
        flash->runAction(sequence);
        return true;
    }
    // Reached by names that none of the branches above takes; neither layer has been changed by
    // then.
    engine::log("[Error] -- transition \"%s\" is not one the stage knows, nothing done", name.c_str());
    return false;
}

bool EventScene::functionTransition(const EventElement& element)
{
    auto effect = element.getAttribute("効果");
    if (!effect || effect->empty()) {
        engine::log("[Error] -- 画面遷移 without 効果, nothing done");
        return false;
    }
    // The fade takes 0.3 seconds here, while one started from a background command takes 0.1. The
    // effect is recorded only if it was accepted.
    if (!setEventTransition(*effect, isEventAnimation() ? 0.3f : 0.0f)) return false;
    StageState::set("現在画面遷移", Value(*effect));
    return true;
}
