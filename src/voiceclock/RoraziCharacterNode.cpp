/*
 * Draws a figure from three stacked sprites and animates its eyes and mouth with two independent
 * state machines. show() sizes the node from the base picture, adds the layers and schedules
 * update(), which steps updateEye and updateMouth once per call. Both machines draw through
 * showPicture, which also records the paths whose textures dismiss() later drops from the cache.
 * The voice reports do not change the mouth directly: they fill a single pending slot that
 * updateMouth empties when the present state allows it.
 */
#include "voiceclock/RoraziCharacterNode.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "ui/VNTexture2D.hpp"
#include "voiceclock/RoraziAssets.hpp"

#include <algorithm>

using namespace engine;

namespace {
constexpr float kFadeInSeconds = 0.2f;
constexpr int kEyePictures[6] = {1, 1, 2, 2, 2, 0};     // by eye state 0..5
constexpr int kMouthPictures[6] = {0, 1, 2, 3, 4, 0};   // by mouth state 0..5
} // namespace

// A state outside 0 to 5 falls back to picture 0 instead of reading past the table.
int RoraziCharacterNode::eyePictureOf(int state) { return state >= 0 && state < 6 ? kEyePictures[state] : 0; }
int RoraziCharacterNode::mouthPictureOf(int state) { return state >= 0 && state < 6 ? kMouthPictures[state] : 0; }

RefPtr<RoraziCharacterNode> RoraziCharacterNode::createWithWuId(int waistUpId)
{
    return adoptIfInit(new RoraziCharacterNode(), &RoraziCharacterNode::initWithWuId, waistUpId);
}

bool RoraziCharacterNode::initWithWuId(int waistUpId)
{
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setContentSize(Size());
    m_waistUpId = waistUpId;
    drawEyeOpenTicks();
    return true;
}

std::string RoraziCharacterNode::basePath() const { return RoraziAssets::figure(m_waistUpId); }
std::string RoraziCharacterNode::eyePath(int picture) const { return RoraziAssets::figureEye(m_waistUpId, picture); }
std::string RoraziCharacterNode::mouthPath(int picture) const { return RoraziAssets::figureMouth(m_waistUpId, picture); }

bool RoraziCharacterNode::isMissing(const std::string& path)
{
    // A cached texture settles the question without a file check, which matters because this runs
    // whenever an eye or mouth state begins.
    if (TextureCache::shared().textureForKey(path)) return false;
    if (GameManager::sharedGameManager().isFileExist(path)) return false;
    // Once per picture: the eyes come back to a missing picture every blink.
    if (m_missingPaths.insert(path).second) log("[Error] -- File Not Found Exception %s", path.c_str());
    return true;
}

void RoraziCharacterNode::showPicture(int tag, int z, const std::string& path)
{
    auto* sprite = static_cast<Sprite*>(getChildByTag(tag));
    RefPtr<Texture2D> texture = isMissing(path) ? nullptr : VNTexture2D::create(path);
    // With no texture the layer's old sprite goes too, so that a stale eye or mouth does not stay
    // on the figure. A later picture that loads makes a new sprite.
    if (!texture) {
        if (sprite) removeChild(sprite, true);
        return;
    }
    // Each path is kept once. The list stays short: one base, three eye and five mouth pictures at
    // the most.
    if (std::find(m_loadedPaths.begin(), m_loadedPaths.end(), path) == m_loadedPaths.end())
        m_loadedPaths.push_back(path);
    if (sprite) {
        if (sprite->getTexture() == texture.get()) return;
        sprite->setTexture(texture.get());
        // The rect is set along with the texture, so that a picture of another size is shown
        // whole.
        sprite->setTextureRect(Rect(Vec2(), texture->getContentSize()));
        return;
    }
    auto created = Sprite::createWithTexture(texture.get());
    if (!created) return;
    created->setScale(kPictureScale);
    // A layer may be made late, for instance in the middle of a fade, so it takes over the
    // figure's present opacity and colour.
    created->setOpacity(m_opacity);
    created->setColor(m_color);
    // The base sits in the middle of the content size; eyes and mouth hang by their top-left
    // corner from the node's top-left, at (0, height). All of them depend on the content size
    // being set already.
    if (tag == kBaseTag) {
        created->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    } else {
        created->setAnchorPoint({0, 1});
        created->setPosition(0, getContentSize().height);
    }
    addChild(created.get(), z, tag);
}

void RoraziCharacterNode::show(bool fade)
{
    const std::string base = basePath();
    if (isMissing(base)) return;   // an empty figure
    RefPtr<Texture2D> texture = VNTexture2D::create(base);
    if (!texture) {
        log("[Error] -- figure picture %s could not be read, figure left empty", base.c_str());
        return;
    }
    const Size picture = texture->getContentSize();
    // This must come before showPicture, which places the sprites by the content size. A picture
    // of 1000 by 2000 gives 410 by 820.
    setContentSize(Size(picture.width * kPictureScale, picture.height * kPictureScale));
    showPicture(kBaseTag, 0, base);
    showPicture(kEyeTag, 1, eyePath(eyePictureOf(m_eyeState)));
    showPicture(kMouthTag, 2, mouthPath(mouthPictureOf(m_mouthState)));
    m_shown = true;
    if (fade) {
        // The layers exist by now, so setOpacity reaches them and the fade begins with the whole
        // figure transparent.
        setOpacity(0);
        runAction(FadeIn::create(kFadeInSeconds));
    }
    scheduleUpdate();
}

void RoraziCharacterNode::dismiss(int mode)
{
    (void)mode;
    // Removal from the parent may drop the last reference to this node while the method is still
    // running.
    keepUntilFrameEnd();
    unscheduleUpdate();
    // With the mouth no longer animating, voice reports that arrive after this are ignored by
    // setPendingMouth.
    m_eyeAnimating = m_mouthAnimating = false;
    // The sprites go before the textures are dropped, so that they no longer hold them.
    removeAllChildren(true);
    dropTextures();
    removeFromParent(true);
}

void RoraziCharacterNode::dropTextures()
{
    GameManager& manager = GameManager::sharedGameManager();
    for (const std::string& path : m_loadedPaths) manager.removeTextureCacheByPath(path);
    m_loadedPaths.clear();
}

void RoraziCharacterNode::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    // The layers are separate sprites, so the value is passed on to each child that supports it;
    // showPicture does the same for sprites made later.
    for (const auto& child : getChildren())
        if (child->supportsColorOpacity()) child->setOpacity(opacity);
}

void RoraziCharacterNode::setColor(const Color3B& color)
{
    Node::setColor(color);
    for (const auto& child : getChildren())
        if (child->supportsColorOpacity()) child->setColor(color);
}

// ---- eyes -----------------------------------------------------------------------------------

void RoraziCharacterNode::drawEyeOpenTicks()
{
    Random& random = Random::shared();
    const int amount = static_cast<int>(random.below(50));
    // Half the draws shorten the wait and half lengthen it, giving 101 to 199: an amount of 20
    // yields 130 or 170.
    m_eyeOpenTicks = random.below(100) < 50 ? 150 - amount : 150 + amount;
}

// The picture is drawn at tick 0, so a state chosen in one update becomes visible in the next. The
// counter runs from 0 through the tick tested below: with m_eyeOpenTicks at 150 the eyes stay open
// for 151 updates, then the five blink states take two each, 161 for the cycle.
void RoraziCharacterNode::updateEye()
{
    if (m_eyeTicks == 0) showPicture(kEyeTag, 1, eyePath(eyePictureOf(m_eyeState)));
    int next = m_eyeState;
    switch (m_eyeState) {
    case 5: if (m_eyeTicks == m_eyeOpenTicks) next = 1; break;
    case 1: if (m_eyeTicks == 1) next = 2; break;
    case 2: if (m_eyeTicks == 1) next = 3; break;
    case 3: if (m_eyeTicks == 1) next = 4; break;
    case 4: if (m_eyeTicks == 1) next = 0; break;
    case 0:
        if (m_eyeTicks == 1) {
            next = 5;
            // A new wait is drawn for every blink, so that the blinks do not fall into a steady
            // beat.
            drawEyeOpenTicks();
        }
        break;
    default: next = kEyeOpen; break;
    }
    m_eyeNextState = next;
    if (next == m_eyeState) {
        ++m_eyeTicks;
    } else {
        m_eyeState = next;
        m_eyeTicks = 0;
    }
}

// ---- mouth ----------------------------------------------------------------------------------

void RoraziCharacterNode::updateMouth()
{
    if (m_mouthTicks == 0) showPicture(kMouthTag, 2, mouthPath(mouthPictureOf(m_mouthState)));
    // Each call lists the three speech states other than the present one, so a random change never
    // repeats the shape.
    auto pick = [](int a, int b, int c) {
        const int choices[3] = {a, b, c};
        return choices[Random::shared().below(3)];
    };
    int next = m_mouthState;
    switch (m_mouthState) {
    case 0: if (m_mouthTicks == 7) next = pick(1, 2, 3); break;
    case 1: if (m_mouthTicks == 12) next = pick(0, 2, 3); break;
    case 2: if (m_mouthTicks == 12) next = pick(1, 0, 3); break;
    case 3: if (m_mouthTicks == 12) next = pick(1, 2, 0); break;
    case 4:
    case 5:
        // Rest and closed have no time limit. A report that names the present state changes
        // nothing and stays pending until another one replaces it.
        if (m_mouthPending) next = m_pendingMouthState;
        break;
    default: next = kMouthRest; break;
    }
    m_mouthNextState = next;
    if (next == m_mouthState) {
        ++m_mouthTicks;
        return;
    }
    m_mouthState = next;
    m_mouthTicks = 0;
    if (m_mouthPending) {
        // A report waits for the end of the present shape, then wins over the random choice.
        m_mouthState = m_mouthNextState = m_pendingMouthState;
        m_mouthPending = false;
    }
}

void RoraziCharacterNode::setPendingMouth(int state)
{
    // There is one slot, so a newer report replaces an unread one: voiceEnd followed by soundEnd
    // within one shape leaves only state 4.
    if (!m_mouthAnimating) return;
    m_pendingMouthState = state;
    m_mouthPending = true;
}

void RoraziCharacterNode::soundStart() { setPendingMouth(kMouthClosed); }
void RoraziCharacterNode::voiceStart() { setPendingMouth(0); }
void RoraziCharacterNode::voiceEnd() { setPendingMouth(kMouthClosed); }
void RoraziCharacterNode::soundEnd() { setPendingMouth(kMouthRest); }

void RoraziCharacterNode::update(float)
{
    if (!m_shown) return;
    if (m_eyeAnimating) updateEye();
    if (m_mouthAnimating) updateMouth();
}
