// EventCharacterNode: loading the figure's sheet, the blink and mouth state machines (one step
// per frame), and the composite picture that stands in for the parts while the figure fades.
#include "stage/EventCharacterNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/scene/GLView.hpp"
#include "stage/StagePicture.hpp"
#include "story/script/StoryAssets.hpp"

#include <cstdio>

using namespace engine;

namespace {
constexpr int kFramesPerPart = 5;
// Both tables are indexed by mode and give the number of the picture file. Two modes can share a
// picture: eye modes 0 and 1 both show frame 0, as do mouth modes 0 and 5, yet each mode has its
// own timing and successor.
constexpr int kEyeFrames[6] = {0, 0, 1, 2, 3, 4};
constexpr int kMouthFrames[6] = {0, 1, 2, 3, 4, 0};
} // namespace

// The -1 for a mode outside 0-5 is what setStopEye tests to reject a bad request.
int EventCharacterNode::eyeFrameOfMode(int mode) { return mode >= 0 && mode < 6 ? kEyeFrames[mode] : -1; }
int EventCharacterNode::mouthFrameOfMode(int mode) { return mode >= 0 && mode < 6 ? kMouthFrames[mode] : -1; }

RefPtr<EventCharacterNode> EventCharacterNode::createWithWuId(int wuId)
{
    return adoptIfInit(new EventCharacterNode(), &EventCharacterNode::initWithWuId, wuId);
}

EventCharacterNode::~EventCharacterNode()
{
    // The sheet is null when initWithWuId failed before creating it, and this destructor still
    // runs then.
    if (m_sheet) StagePicture::dropTexture(m_sheet->getKey());
}

std::string EventCharacterNode::eyePathFor(int frame) const
{
    char path[64];
    // Figure 1234 with frame 2 gives "wu_e/wu_00001234_0002.pg".
    std::snprintf(path, sizeof path, "wu_e/wu_%08d_%04d.pg", m_wuId, frame);
    return path;
}

std::string EventCharacterNode::mouthPathFor(int frame) const
{
    char path[64];
    std::snprintf(path, sizeof path, "wu_m/wu_%08d_%04d.pg", m_wuId, frame);
    return path;
}

// Prepares the sheet and the node's size but creates no sprites; show does that later. Only a
// missing body makes it fail, because a figure without some eye or mouth pictures can still be
// drawn.
bool EventCharacterNode::initWithWuId(int wuId)
{
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    m_wuId = wuId;
    m_bodyPath = StoryAssets::kFigure.path(wuId);
    if (!StagePicture::exists(m_bodyPath)) return false;
    std::vector<std::string> paths{m_bodyPath};
    for (int i = 0; i < kFramesPerPart; ++i) paths.push_back(eyePathFor(i));
    for (int i = 0; i < kFramesPerPart; ++i) paths.push_back(mouthPathFor(i));
    m_sheet = PictureSheet::create(m_bodyPath, paths);
    if (!m_sheet || !m_sheet->contains(m_bodyPath)) return false;
    // The untrimmed size is used because the body, eyes and mouth are all positioned against the
    // full picture area.
    const Size picture = m_sheet->frameFor(m_bodyPath)->getOriginalSize();
    setContentSize(Size(picture.width * m_figureScale, picture.height * m_figureScale));
    m_sepiaEnabled = GameDataUtil::getEnableSepia();
    drawOpenEyeFrames();
    return true;
}

// ---- pictures -----------------------------------------------------------------------------------

void EventCharacterNode::loadBody()
{
    // Tint, opacity and sepia may have been set before this sprite existed, so the stored values
    // are applied here. The body stays hidden while a composite is up, or the figure would be
    // drawn twice.
    m_bodySprite = Sprite::createWithSpriteFrame(m_sheet->frameFor(m_bodyPath));
    m_bodySprite->setScale(m_figureScale);
    m_bodySprite->setColor(m_brightColor);
    m_bodySprite->setOpacity(m_opacity);
    m_bodySprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    StagePicture::setSepiaProgram(m_bodySprite.get(), m_sepiaEnabled);
    m_bodySprite->setVisible(!getChildByTag(kCompositeTag));
    addChild(m_bodySprite.get(), 0, kBodyTag);
}

// Brings one part in line with the wanted picture. With no such picture the sprite is removed and
// the shown path and frame are reset to empty and -1; otherwise the sprite is created on first
// use, or just given the new frame.
void EventCharacterNode::reloadPart(RefPtr<Sprite>& sprite, int tag, int z, const std::string& path, int frame,
                                    std::string& shownPath, int& shownFrame)
{
    SpriteFrame* picture = m_sheet ? m_sheet->frameFor(path) : nullptr;
    if (!picture) {
        if (sprite) removeChild(sprite.get(), true);
        sprite = nullptr;
        shownPath.clear();
        shownFrame = -1;
        return;
    }
    if (!sprite) {
        sprite = Sprite::createWithSpriteFrame(picture);
        sprite->setScale(m_figureScale);
        // Eyes and mouth are pinned by their top left corner to that of the figure, so their
        // pictures need no offsets of their own.
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition(0, getContentSize().height);
        sprite->setOpacity(m_opacity);
        sprite->setColor(m_brightColor);
        StagePicture::setSepiaProgram(sprite.get(), m_sepiaEnabled);
        sprite->setVisible(!getChildByTag(kCompositeTag));
        addChild(sprite.get(), z, tag);
    } else {
        // Changing only the frame keeps the tint, opacity, program and visibility the sprite
        // already has.
        sprite->setDisplayFrame(picture);
    }
    shownPath = path;
    shownFrame = frame;
}

void EventCharacterNode::reloadEye()
{
    const int frame = eyeFrameOfMode(m_eyeMode);
    reloadPart(m_eyeSprite, kEyeTag, 1, eyePathFor(frame), frame, m_eyePath, m_shownEyeFrame);
}

void EventCharacterNode::reloadMouth()
{
    const int frame = mouthFrameOfMode(m_mouthMode);
    reloadPart(m_mouthSprite, kMouthTag, 2, mouthPathFor(frame), frame, m_mouthPath, m_shownMouthFrame);
}

void EventCharacterNode::setLivePartsVisible(bool visible)
{
    for (Sprite* part : {m_bodySprite.get(), m_eyeSprite.get(), m_mouthSprite.get()})
        if (part) part->setVisible(visible);
}

// Draws the parts into one texture, so that a fade blends a single picture; fading them separately
// would let the body show through half-transparent eyes and mouth. Returns null without a body, a
// GL context or a render target, and callers then fade the node itself. The returned sprite is
// owned by this node as a child.
Sprite* EventCharacterNode::addComposite(std::uint8_t opacity)
{
    // Removing an earlier composite with cleanup also stops its actions, so a fade-in cut short by
    // dismiss never reaches its closing callback.
    removeComposite();
    if (!m_bodySprite || !GLView::shared().hasContext()) return nullptr;
    const Size picture = m_sheet->frameFor(m_bodyPath)->getOriginalSize();
    auto target = RenderTexture::create(static_cast<int>(picture.width), static_cast<int>(picture.height));
    if (!target) return nullptr;
    // The parts at scale 1, untinted (the composite carries the tint) and in the normal program.
    auto root = Node::create();
    // Copies are drawn because the live sprites carry the figure's scale, tint and opacity, which
    // would otherwise be applied a second time by the composite.
    auto clone = [&](Sprite* part, Vec2 anchor, Vec2 position) {
        if (!part) return;
        auto copy = Sprite::createWithSpriteFrame(part->getDisplayFrame().get());
        copy->setAnchorPoint(anchor);
        copy->setPosition(position);
        root->addChild(copy.get());
    };
    clone(m_bodySprite.get(), {0.5f, 0.5f}, {picture.width / 2, picture.height / 2});
    clone(m_eyeSprite.get(), {0, 1}, {0, picture.height});
    clone(m_mouthSprite.get(), {0, 1}, {0, picture.height});
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(root.get());
    target->end();

    auto composite = Sprite::createWithTexture(target->getTexture());
    composite->setFlipY(true);   // render targets fill bottom-up
    composite->setScale(m_figureScale);
    composite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    composite->setColor(m_brightColor);
    composite->setOpacity(opacity);
    StagePicture::setSepiaProgram(composite.get(), m_sepiaEnabled);
    // Depth 3 puts it above the mouth at 2. The live parts are hidden in the same step so that
    // they don't show behind it.
    addChild(composite.get(), 3, kCompositeTag);
    setLivePartsVisible(false);
    return composite.get();
}

void EventCharacterNode::removeComposite()
{
    if (Node* composite = getChildByTag(kCompositeTag)) removeChild(composite, true);
}

// ---- show and dismiss ---------------------------------------------------------------------------

void EventCharacterNode::show(bool animate)
{
    // Sprites are made on the first show and reused afterwards, using whatever eye and mouth modes
    // were set before.
    if (!m_bodySprite) loadBody();
    if (!m_eyeSprite) reloadEye();
    if (!m_mouthSprite) reloadMouth();
    m_isShown = true;
    if (!animate) {
        startAnimations();
        return;
    }
    const float seconds = m_showType == 2 ? 1.0f : 0.2f;
    // Runs when the fade ends: the live parts replace the composite, and only then do blinking and
    // talking start, since the composite is a still picture.
    auto done = CallFunc::create([this] {
        removeComposite();
        setLivePartsVisible(true);
        startAnimations();
    });
    if (Sprite* composite = addComposite(0)) {
        composite->runAction(Sequence::create(FadeIn::create(seconds), done));
    } else {
        // Without a render target the parts fade together.
        setOpacity(0);
        // The node's setOpacity passes the value on to its children, so an action on the node
        // fades them all.
        runAction(Sequence::create(FadeIn::create(seconds), done));
    }
}

void EventCharacterNode::startAnimations()
{
    // show has already loaded the current pictures, so counting starts at 1 and skips the reload
    // that a count of 0 triggers in updateEye and updateMouth.
    if (m_isPlayingEye) m_eyeFrameCount = 1;
    if (m_isPlayingMouth) m_mouthFrameCount = 1;
    scheduleUpdate();
}

void EventCharacterNode::dismiss(int type)
{
    // From here on playEye and playMouth no longer schedule updates.
    m_leaving = true;
    unscheduleUpdate();
    float wait = 0, fade = 0;
    // Type 7 is gone after 0.1 + 0.2 = 0.3 s and type 8 after 0.5 + 0.2 = 0.7 s. Types not listed
    // keep a fade of 0 and leave at once, as does a figure whose body was never loaded.
    switch (type) {
    case 1: fade = 0.2f; break;
    case 6: fade = 0.3f; break;
    case 7: wait = 0.1f; fade = 0.2f; break;
    case 8: wait = 0.5f; fade = 0.2f; break;
    default: break;
    }
    if (fade == 0 || !m_bodySprite) {
        leave();
        return;
    }
    Sprite* composite = addComposite(m_opacity);
    // The parts are gone at once; the composite (or, without GL, the body alone) fades for them.
    for (RefPtr<Sprite>* part : {&m_eyeSprite, &m_mouthSprite})
        if (*part) {
            removeChild(part->get(), true);
            *part = nullptr;
        }
    Node* fading = composite ? static_cast<Node*>(composite) : this;
    // The composite has its own texture, so the body and the sheet's texture can be given up
    // before the fade is over.
    if (composite) {
        removeChild(m_bodySprite.get(), true);
        m_bodySprite = nullptr;
        if (m_sheet) StagePicture::dropTexture(m_sheet->getKey());
    }
    fading->runAction(Sequence::create(DelayTime::create(wait), FadeOut::create(fade), CallFunc::create([this] { leave(); })));
}

void EventCharacterNode::dismissWithReoder(int type)
{
    // The new tag frees the old one for a successor, and the lower depth lets that successor cover
    // this figure. Both must come before dismiss, which may detach the node from its parent
    // immediately.
    setTag(kLeavingTag);
    if (Node* parent = getParent()) parent->reorderChild(this, getZOrder() - 1);
    dismiss(type);
}

void EventCharacterNode::leave()
{
    // removeFromParent can release the last reference while a callback of this very node is still
    // running, so the node is kept alive first.
    keepUntilFrameEnd();
    unscheduleUpdate();
    if (m_sheet) StagePicture::dropTexture(m_sheet->getKey());
    removeFromParent(true);
}

// ---- tint, opacity, sepia -------------------------------------------------------------------------

void EventCharacterNode::setBright(const Color3B& color)
{
    // Stored as well as applied, because parts created later take their tint from it. The loop
    // also reaches a composite that is fading.
    m_brightColor = color;
    for (const auto& child : getChildren()) child->setColor(color);
}

void EventCharacterNode::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    for (const auto& child : getChildren()) child->setOpacity(opacity);
}

void EventCharacterNode::setEnableSepia(bool enabled)
{
    m_sepiaEnabled = enabled;
    for (const auto& child : getChildren()) StagePicture::setSepiaProgram(child.get(), enabled);
}

// ---- eyes -----------------------------------------------------------------------------------------

void EventCharacterNode::drawOpenEyeFrames()
{
    auto& random = Random::shared();
    // Gives 101 to 199 updates with open eyes: r is 0 to 49 and is added or subtracted with equal
    // chance, so r = 30 yields 180 or 120.
    const int r = static_cast<int>(random.below(50));
    m_openEyeFrames = random.below(100) > 49 ? 150 + r : 150 - r;
}

void EventCharacterNode::updateEye()
{
    // A count of 0 means the mode was just entered, so its picture is loaded now. The blink runs
    // through modes 5, 1, 2, 3, 4, 0 and back to 5, showing frames 4, 0, 1, 2, 3, 0, 4. Each mode
    // but 5 lasts two updates, one at count 0 and one at count 1, so a blink takes ten.
    if (m_eyeFrameCount == 0) reloadEye();
    int next = m_eyeMode;
    switch (m_eyeMode) {
    case 5: if (m_eyeFrameCount == m_openEyeFrames) next = 1; break;
    case 1: if (m_eyeFrameCount == 1) next = 2; break;
    case 2: if (m_eyeFrameCount == 1) next = 3; break;
    case 3: if (m_eyeFrameCount == 1) next = 4; break;
    case 4: if (m_eyeFrameCount == 1) next = 0; break;
    case 0:
        if (m_eyeFrameCount == 1) {
            next = 5;
            // A new length is drawn after every blink, which keeps the rhythm irregular.
            drawOpenEyeFrames();
        }
        break;
    default: next = 5; break;
    }
    m_nextEyeMode = next;
    if (next == m_eyeMode) {
        ++m_eyeFrameCount;
    } else {
        m_eyeMode = next;
        m_eyeFrameCount = 0;
    }
}

void EventCharacterNode::setStopEye(int mode)
{
    // Checked before anything changes, so a bad mode leaves a running blink untouched.
    if (eyeFrameOfMode(mode) < 0) {
        log("[Error] -- eye mode %d of figure %08d is not 0-5, eyes unchanged", mode, m_wuId);
        return;
    }
    m_isPlayingEye = false;
    m_eyeMode = mode;
    m_eyeFrameCount = 0;
    // With playing off, updateEye no longer runs to load the picture, so it is loaded here. Before
    // the first show the mode is only remembered.
    if (m_bodySprite) reloadEye();
}

void EventCharacterNode::playEye()
{
    m_isPlayingEye = true;
    m_eyeMode = 0;
    m_eyeFrameCount = 0;
    // Before the first show nothing is scheduled here, because startAnimations will do it.
    if (m_isShown && !m_leaving && !isUpdateScheduled()) scheduleUpdate();
}

// ---- mouth ----------------------------------------------------------------------------------------

void EventCharacterNode::updateMouth()
{
    // Modes 0 to 3 are the talking shapes: mode 0 lasts 8 updates (counts 0 to 7) and the others
    // 13. Each picks at random among the other three, so the shape changes every time. Modes 4 and
    // 5 hold still until a request arrives.
    if (m_mouthFrameCount == 0) reloadMouth();
    auto& random = Random::shared();
    auto oneOf = [&](int a, int b, int c) {
        const int pick[3] = {a, b, c};
        return pick[random.below(3)];
    };
    int next = m_mouthMode;
    switch (m_mouthMode) {
    case 0: if (m_mouthFrameCount == 7) next = oneOf(1, 2, 3); break;
    case 1: if (m_mouthFrameCount == 12) next = oneOf(0, 2, 3); break;
    case 2: if (m_mouthFrameCount == 12) next = oneOf(1, 0, 3); break;
    case 3: if (m_mouthFrameCount == 12) next = oneOf(1, 2, 0); break;
    case 4:
    case 5:
        if (m_mouthRequestPending) next = m_requestedMouthMode;
        break;
    default: next = 4; break;
    }
    // A request waits for the end of the current shape, then wins over the random choice.
    if (next != m_mouthMode && m_mouthRequestPending) {
        // For example, voiceEnd called in mode 2 at count 5 takes effect at count 12, when the
        // mouth goes to mode 5 and not to a random shape.
        next = m_requestedMouthMode;
        m_mouthRequestPending = false;
    }
    m_nextMouthMode = next;
    if (next == m_mouthMode) {
        ++m_mouthFrameCount;
    } else {
        m_mouthMode = next;
        m_mouthFrameCount = 0;
    }
}

void EventCharacterNode::setStopMouth(int mode)
{
    if (mouthFrameOfMode(mode) < 0) {
        log("[Error] -- mouth mode %d of figure %08d is not 0-5, mouth unchanged", mode, m_wuId);
        return;
    }
    m_isPlayingMouth = false;
    // playMouth doesn't clear a pending request, so one left here would take over as soon as the
    // mouth played again.
    m_mouthRequestPending = false;
    m_mouthMode = mode;
    m_mouthFrameCount = 0;
    if (m_bodySprite) reloadMouth();
}

void EventCharacterNode::playMouth()
{
    m_isPlayingMouth = true;
    // Mode 4 is a resting shape, so the mouth stays still until a sound or voice call requests
    // another mode.
    m_mouthMode = 4;
    m_mouthFrameCount = 0;
    if (m_isShown && !m_leaving && !isUpdateScheduled()) scheduleUpdate();
}

void EventCharacterNode::resetEyeAndMouth()
{
    // Returns to open eyes with a newly drawn duration and a resting mouth, dropping any request.
    // Loaded figures show this at once, without waiting for the next update.
    m_isPlayingEye = true;
    m_eyeMode = 5;
    m_eyeFrameCount = 0;
    m_isPlayingMouth = true;
    m_mouthMode = 4;
    m_mouthFrameCount = 0;
    m_mouthRequestPending = false;
    drawOpenEyeFrames();
    if (m_bodySprite) {
        reloadEye();
        reloadMouth();
    }
}

void EventCharacterNode::requestMouth(int mode)
{
    // A mouth fixed by setStopMouth ignores sound and voice. There is one slot, so a later request
    // replaces one still waiting: soundStart followed at once by voiceStart leaves only mode 0.
    if (!m_isPlayingMouth) return;
    m_requestedMouthMode = mode;
    m_mouthRequestPending = true;
}

// Only voiceStart leads into the random talking shapes, through mode 0. Sound without voice holds
// mode 5, to which the mouth also returns between voices, and soundEnd brings back the resting
// mode 4.
void EventCharacterNode::soundStart() { requestMouth(5); }
void EventCharacterNode::voiceStart() { requestMouth(0); }
void EventCharacterNode::voiceEnd() { requestMouth(5); }
void EventCharacterNode::soundEnd() { requestMouth(4); }

void EventCharacterNode::update(float)
{
    // The elapsed time is ignored: all eye and mouth durations count updates, so they stretch or
    // shrink with the frame rate.
    if (m_isPlayingEye) updateEye();
    if (m_isPlayingMouth) updateMouth();
}
