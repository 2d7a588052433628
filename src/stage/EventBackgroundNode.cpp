// EventBackgroundNode: building a background from its table row, its clouds and birds, and the
// overrides that carry the layers along with the picture.
#include "stage/EventBackgroundNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "stage/EventAnimeSprite.hpp"
#include "stage/StagePicture.hpp"
#include "story/script/StoryAssets.hpp"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Builds a stage background from its table row and keeps its moving parts going. Index 0 to 2
// means the same layer in these tables, in m_layerPaths and in m_layers. initWithBgId packs the
// picture and layers into one sheet, lets the base class set up the picture, then adds layers,
// particles, animations, clouds and birds. Clouds and flights renew themselves from the last step
// of their own actions. The overrides carry opacity, tint and sepia from the picture to the parts
// around it.
constexpr const char* kLayerSuffix[3] = {"a", "b", "c"};
constexpr int kLayerTags[3] = {EventBackgroundNode::kLayerATag, EventBackgroundNode::kLayerBTag,
                               EventBackgroundNode::kLayerCTag};
constexpr int kLayerZs[3] = {EventBackgroundNode::kLayerAZ, EventBackgroundNode::kLayerBZ,
                             EventBackgroundNode::kLayerCZ};
constexpr float kSlideSeconds[4] = {1.0f, 0.8f, 0.5f, 0.3f};   // picture, A, B, C
constexpr float kSlidePoints = 30;

bool isNone(const Value& v) { return v.asString().empty() || v.asString() == "なし"; }

// A pattern may use fewer than three numbers; printf ignores spare arguments.
std::string format(const char* pattern, int a, int b = 0, int c = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

} // namespace

RefPtr<EventBackgroundNode> EventBackgroundNode::createWithBgId(int bgId)
{
    return adoptIfInit(new EventBackgroundNode(), &EventBackgroundNode::initWithBgId, bgId);
}

EventBackgroundNode::~EventBackgroundNode()
{
    for (const std::string& path : m_layerPaths) StagePicture::dropTexture(path);
    for (const std::string& path : m_birdFramePaths) StagePicture::dropTexture(path);
    StagePicture::dropTexture(m_cloudPath);
}

bool EventBackgroundNode::initWithBgId(int bgId)
{
    const Value* row = GameDataUtil::getBackgroundData(bgId);
    if (!row) return false;
    m_bgId = bgId;
    const std::string picture = StoryAssets::kBackground.path(row->get("表示CG").asInt());
    const Value& layers = row->get("レイヤーCG");
    std::vector<std::string> paths{picture};
    for (int i = 0; i < 3; ++i) {
        const Value& number = layers.at(static_cast<std::size_t>(i));
        if (isNone(number)) continue;
        // Number 12 in the second place gives "bg/bg_talk_012_b.pg".
        m_layerPaths[i] = "bg/bg_talk_" + format("%03d", number.asInt()) + "_" + kLayerSuffix[i] + ".pg";
        paths.push_back(m_layerPaths[i]);
    }
    // Must be ready before initWithPath, which gets its frame from this sheet through
    // loadPictureFrame. When the picture file is absent there is no sheet, the frame is null and
    // creation fails.
    if (StagePicture::exists(picture)) m_sheet = PictureSheet::create(picture, paths);
    if (!initWithPath(picture, kAnimationSpriteAlignmentTopLeft, m_scale)) return false;
    addLayers();
    addParticles(row->get("パーティクル"));
    addAnimations(row->get("アニメ"));
    const Value& clouds = row->get("雲");
    if (!isNone(clouds)) {
        m_cloudKind = 1;
        m_cloudOpacity = clouds.asString() == "1" ? 255 : 80;
    }
    const Value& birds = row->get("鳥");
    if (!isNone(birds)) m_birdKind = birds.asInt();
    // Switching sepia on starts the clouds and birds in the right program; otherwise start them here.
    if (m_sepiaEnabled) {
        // initWithPath has already made this call once, but before the layers existed; this one
        // reaches them too.
        setEnableSepia(true);
    } else {
        startClouds();
        if (m_birdKind != -1) startFlight();
    }
    return true;
}

RefPtr<SpriteFrame> EventBackgroundNode::loadPictureFrame(const std::string& path)
{
    return m_sheet ? RefPtr<SpriteFrame>(m_sheet->frameFor(path)) : nullptr;
}

void EventBackgroundNode::addLayers()
{
    const Size screen = getContentSize();
    for (int i = 0; i < 3; ++i) {
        if (m_layerPaths[i].empty()) continue;
        SpriteFrame* frame = m_sheet->frameFor(m_layerPaths[i]);
        if (!frame) {
            log("[Error] -- background %d layer missing: %s, layer left out", m_bgId, m_layerPaths[i].c_str());
            m_layerPaths[i].clear();
            continue;
        }
        auto layer = Sprite::createWithSpriteFrame(frame);
        layer->setPosition(screen.width / 2, screen.height / 2);
        addChild(layer.get(), kLayerZs[i], kLayerTags[i]);
        // Stored by its letter's index, so layer b stays at index 1 even when a is absent.
        m_layers[i] = layer;
    }
}

void EventBackgroundNode::addParticles(const Value& positions)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Value& entry = positions.at(i);
        if (isNone(entry)) continue;
        // The file number follows the place in the list, and skipped entries do not shift it: the
        // third entry of background 12 is "particle/bg_talk_012/bg_talk_012_03.plist".
        const std::string file = format("particle/bg_talk_%03d/bg_talk_%03d_%02d.plist", m_bgId, m_bgId,
                                        static_cast<int>(i) + 1);
        if (!StagePicture::exists(file)) continue;   // a background may list more than it ships
        auto point = StagePicture::parsePoint(entry.asString());
        if (!point) {
            log("[Error] -- background %d particle position \"%s\" is not \"x y\", %s left out", m_bgId,
                entry.asString().c_str(), file.c_str());
            continue;
        }
        auto particles = ParticleSystem::create(file);
        if (!particles) continue;
        particles->setPositionType(ParticleSystem::PositionType::Free);
        particles->setPosition(*point);
        particles->setScale(1.0f);
        particles->setVisible(!m_sepiaEnabled);
        addChild(particles.get(), kParticleZ, kFirstParticleTag + static_cast<int>(i));
        m_particles.push_back(particles.get());
    }
}

void EventBackgroundNode::addAnimations(const Value& numbers)
{
    const Size screen = getContentSize();
    const Size picture(m_sprite->getContentSize().width * m_sprite->getScaleX(),
                       m_sprite->getContentSize().height * m_sprite->getScaleY());
    for (const Value& number : numbers.arrayItems()) {
        if (isNone(number)) continue;
        auto anime = EventAnimeSprite::createWithEffectId(number.asInt());
        if (!anime) continue;
        // The centre of the scaled picture, whose top-left corner is at the screen's. A 640 × 360
        // picture on a 480 × 270 screen gives (320, 90), not the screen centre.
        anime->setPosition(picture.width / 2, screen.height - picture.height / 2);
        anime->setVisible(!m_sepiaEnabled);
        addChild(anime.get(), kAnimationZ, kAnimationTag);
        // Played without removal at the end, so an animation that does not loop stays on its last
        // frame.
        anime->show();
    }
}

// ---- look ---------------------------------------------------------------------------------------

void EventBackgroundNode::setOpacity(std::uint8_t opacity)
{
    // Not AnimationSprite's: the children take their opacity below, clouds their own.
    Node::setOpacity(opacity); // NOLINT(bugprone-parent-virtual-call)
    auto children = getChildren();
    for (const auto& child : children) {
        if (child->getTag() == kCoverTag || !child->supportsColorOpacity()) continue;
        // With a cloud opacity of 80, a layer opacity of 200 leaves the cloud at 80, and one of 40
        // takes it down to 40.
        const bool cloud = std::find(m_clouds.begin(), m_clouds.end(), child.get()) != m_clouds.end();
        // Clouds never rise above their own faintness, and still fade with the picture.
        child->setOpacity(cloud ? std::min<int>(opacity, m_cloudOpacity) : opacity);
    }
}

void EventBackgroundNode::setBrightColor(const Color4B& color)
{
    AnimationSprite::setBrightColor(color);
    for (const auto& layer : m_layers)
        if (layer) layer->setColor({color.r, color.g, color.b});
}

void EventBackgroundNode::setEnableSepia(bool enabled)
{
    // Has to run first: it stores the new sepia state, which the clouds and birds created below
    // read. They start over from the edge, because the old ones are removed rather than
    // recoloured.
    AnimationSprite::setEnableSepia(enabled);
    for (const auto& layer : m_layers) StagePicture::setSepiaProgram(layer.get(), enabled);
    // New clouds and birds take the program they are created in.
    stopClouds();
    stopBirds();
    startClouds();
    if (m_birdKind != -1) startFlight();
}

RefPtr<Sprite> EventBackgroundNode::createSepiaSprite(Sprite* sprite)
{
    std::vector<Sprite*> layers;
    // The layers go into the copy along with the picture, which is why setLivePictureVisible hides
    // them while it is shown.
    for (const auto& layer : m_layers)
        if (layer) layers.push_back(layer.get());
    return StagePicture::createSepiaCopy(sprite, layers);
}

void EventBackgroundNode::setLivePictureVisible(bool visible)
{
    AnimationSprite::setLivePictureVisible(visible);
    for (const auto& layer : m_layers)
        if (layer) layer->setVisible(visible);
}

void EventBackgroundNode::slideIn()
{
    Node* pictures[4] = {m_sprite.get(), m_layers[0].get(), m_layers[1].get(), m_layers[2].get()};
    for (int i = 0; i < 4; ++i) {
        if (!pictures[i]) continue;
        const float leg = kSlideSeconds[i] / 2;
        // Out to the right by 30 points and back to the start, half the time each way: 0.5 s for
        // the picture but 0.15 s for layer C.
        pictures[i]->runAction(Sequence::create(MoveBy::create(leg, {kSlidePoints, 0}), MoveBy::create(leg, {-kSlidePoints, 0})));
    }
}

void EventBackgroundNode::delayShowPerticle(int type)
{
    for (ParticleSystem* particles : m_particles) particles->setVisible(false);
    scheduleOnce("showParticles", [this](float) {
        // Sepia is tested when the timer fires, not when it is set, so particles stay hidden if
        // sepia was switched on in between.
        if (m_sepiaEnabled) return;
        for (ParticleSystem* particles : m_particles) particles->setVisible(true);
    }, type == kAnimationSpriteTypeKeepLong ? 1.0f : 0.3f);
}

// ---- clouds -------------------------------------------------------------------------------------
// The first cloud crosses the screen in 25 s, sends the second one off behind it (50 s to two
// screens' width) and goes on off screen for another 25 s, then starts again.

void EventBackgroundNode::startClouds()
{
    if (m_cloudKind == -1) return;
    startFirstCloud();
}

RefPtr<Sprite> EventBackgroundNode::makeCloud(int tag)
{
    m_cloudPath = format("effect/cloud/cloud_%02d.pg", 1);
    auto cloud = StagePicture::sprite(m_cloudPath);
    if (!cloud) {
        log("[Error] -- background %d cloud missing: %s, no clouds", m_bgId, m_cloudPath.c_str());
        // Also stops later attempts: startClouds returns early from now on.
        m_cloudKind = -1;
        return nullptr;
    }
    const Size screen = getContentSize();
    cloud->setScale(0.375f);
    // Anchored at its right edge, so at x = 0 the whole cloud is still left of the screen, and at
    // x = screen.width its right edge touches the far side.
    cloud->setAnchorPoint({1, 1});
    // A cloud can be created while the layer is faded, and must not be brighter than the layer.
    cloud->setOpacity(static_cast<std::uint8_t>(std::min<int>(m_cloudOpacity, getOpacity())));
    cloud->setPosition(0, screen.height - 10);
    StagePicture::setSepiaProgram(cloud.get(), m_sepiaEnabled);
    addChild(cloud.get(), kCloudZ, tag);
    // setOpacity knows a cloud by its presence in this list; outside it, the cloud would lose its
    // limit.
    m_clouds.push_back(cloud.get());
    return cloud;
}

void EventBackgroundNode::startFirstCloud()
{
    auto cloud = makeCloud(kFirstCloudTag);
    if (!cloud) return;
    const Size screen = getContentSize();
    Sprite* raw = cloud.get();
    // Both clouds cover one screen width in 25 s, so the second keeps one width behind. The first
    // is replaced at 50 s, the second ends at 75 s, just as the new first cloud sends off its own
    // follower.
    cloud->runAction(Sequence::create(MoveTo::create(kCloudCrossSeconds, {screen.width, screen.height - 10}),
                                      CallFunc::create([this] { startSecondCloud(); }),
                                      MoveTo::create(kCloudCrossSeconds, {2 * screen.width, screen.height - 10}),
                                      CallFunc::create([this, raw] {
                                          // The old cloud goes first, so two children do not share
                                          // the first cloud's tag.
                                          forgetCloud(raw);
                                          startFirstCloud();
                                      })));
}

void EventBackgroundNode::startSecondCloud()
{
    auto cloud = makeCloud(kSecondCloudTag);
    if (!cloud) return;
    const Size screen = getContentSize();
    Sprite* raw = cloud.get();
    cloud->runAction(Sequence::create(MoveTo::create(2 * kCloudCrossSeconds, {2 * screen.width, screen.height - 10}),
                                      CallFunc::create([this, raw] { forgetCloud(raw); })));
}

void EventBackgroundNode::forgetCloud(Sprite* cloud)
{
    m_clouds.erase(std::remove(m_clouds.begin(), m_clouds.end(), cloud), m_clouds.end());
    // Called from the cloud's own last step: keep it to the end of the frame.
    cloud->keepUntilFrameEnd();
    cloud->removeFromParent(true);
}

void EventBackgroundNode::stopClouds()
{
    // A copy, because forgetCloud erases from m_clouds.
    auto clouds = m_clouds;
    for (Sprite* cloud : clouds) forgetCloud(cloud);
}

// ---- birds --------------------------------------------------------------------------------------
// A flight of two to four birds, each 6 s across the top, one second apart with a little jitter;
// the next flight leaves 3 s after the last bird of this one.

void EventBackgroundNode::startFlight()
{
    auto& random = Random::shared();
    const Size screen = getContentSize();
    const bool white = m_birdKind == 1;
    std::vector<RefPtr<SpriteFrame>> frames;
    m_birdFramePaths.clear();
    for (int i = 1; i <= 6; ++i) {
        const std::string path = white ? format("effect/bird/bird_%02d.pg", i) : format("effect/bird_black/bird_black_%02d.pg", i);
        if (auto frame = StagePicture::frame(path)) {
            frames.push_back(frame);
            m_birdFramePaths.push_back(path);
        }
    }
    if (frames.empty()) {
        log("[Error] -- background %d bird frames missing (kind %d), no birds", m_bgId, m_birdKind);
        // With the kind at -1, setEnableSepia does not try the flight again.
        m_birdKind = -1;
        return;
    }
    m_birdsDone = 0;
    m_birdCount = 2 + static_cast<int>(random.below(3));
    for (int i = 0; i < m_birdCount; ++i) {
        auto bird = Sprite::createWithSpriteFrame(frames.front().get());
        auto animation = Animation::createWithSpriteFrames(frames, 0.1f);
        bird->runAction(RepeatForever::create(Animate::create(animation.get())));
        bird->setScale(0.15f);
        bird->setFlipX(!white);
        // White birds fly left to right; the others come from the right with their picture
        // flipped. Both start and end 20 points beyond the edge.
        const float startX = white ? -20.0f : screen.width + 20;
        const float endX = white ? screen.width + 20 : -20.0f;
        // Between 20 and 49 points below the top edge; the same y is used for the target, so the
        // path is level.
        const float y = screen.height - (20 + static_cast<float>(random.below(30)));
        bird->setPosition(startX, y);
        StagePicture::setSepiaProgram(bird.get(), m_sepiaEnabled);
        // Jitter of 0.0 to 0.9 s on top of the bird's number: the third waits 2.0 to 2.9 s. It
        // stays below one second, so birds leave in order, 0.1 to 1.9 s apart.
        const float wait = static_cast<float>(random.below(10)) / 10.0f + static_cast<float>(i);
        Sprite* raw = bird.get();
        bird->runAction(Sequence::create(DelayTime::create(wait), MoveTo::create(kBirdFlightSeconds, {endX, y}),
                                         CallFunc::create([this, raw] { birdFinished(raw); })));
        addChild(bird.get(), kBirdZ, kFirstBirdTag + i);
        m_birds.push_back(bird.get());
    }
}

void EventBackgroundNode::birdFinished(Sprite* bird)
{
    m_birds.erase(std::remove(m_birds.begin(), m_birds.end(), bird), m_birds.end());
    bird->keepUntilFrameEnd();
    bird->removeFromParent(true);
    // Only the last bird to arrive brings the count to m_birdCount, so one flight schedules one
    // successor.
    if (++m_birdsDone == m_birdCount)
        scheduleOnce("nextFlight", [this](float) { startFlight(); }, kNextFlightSeconds);
}

void EventBackgroundNode::stopBirds()
{
    // A flight may be waiting on its timer with no bird in the air. Left scheduled, it would start
    // beside the one setEnableSepia begins and reset the counters they share.
    unschedule("nextFlight");
    auto birds = m_birds;
    for (Sprite* bird : birds) {
        // Removed without birdFinished, so stopping a flight does not schedule the next.
        bird->removeFromParent(true);
    }
    m_birds.clear();
}
