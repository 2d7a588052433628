#include "stage/EventNovelNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "ui/VNSprite.hpp"

namespace {

constexpr float kNovelFontScale = 0.49f;
constexpr int kNovelLines = 3;
constexpr float kNameFontScale = 0.56f;
constexpr float kPictureScale = 0.375f;
constexpr float kWindowFadeSeconds = 0.2f;
constexpr float kMarkerPulseSeconds = 0.5f;

const engine::Value& setting(std::string_view key)
{
    const engine::Value* settings = GameDataUtil::getCoreDataObject("環境設定");
    return settings ? settings->get(key) : engine::Value::null();
}

// A packaged picture; a missing one leaves an empty sprite so the window still works.
engine::RefPtr<engine::Sprite> pictureSprite(const char* path)
{
    if (auto sprite = VNSprite::create(path)) return sprite;
    engine::log("[Error] -- text window picture missing: %s, drawn empty", path);
    return VNSprite::create();
}

void startPulse(engine::Sprite& marker)
{
    auto pulse = engine::Sequence::create(engine::FadeTo::create(kMarkerPulseSeconds, 128),
                                          engine::FadeTo::create(kMarkerPulseSeconds, 255));
    marker.runAction(engine::RepeatForever::create(pulse));
}

} // namespace

engine::RefPtr<EventNovelNode> EventNovelNode::createWithSize(const engine::Size& size)
{
    return engine::adoptIfInit(new EventNovelNode(), &EventNovelNode::initWithSize, size);
}

bool EventNovelNode::initWithSize(const engine::Size& size)
{
    if (!Layer::init()) return false;
    setContentSize(size);
    ignoreAnchorPointForPosition(false);

    m_novelLabel = NovelLabel::create(kNovelFontScale, kNovelLines, engine::Size(340, 75));
    m_nameLabel = RubyLabel::createWithFontScale(kNameFontScale);
    if (!m_novelLabel || !m_nameLabel) {
        engine::log("[Error] -- text window: the labels could not be made, no text window");
        return false;
    }
    m_novelLabel->setAnchorPoint(engine::Vec2(0, 0));
    m_novelLabel->setPosition(105, 2);
    m_novelLabel->setVisible(false);
    addChild(m_novelLabel.get(), 50, kNovelLabelTag);

    m_nameLabel->setContentSize(engine::Size(107, 25));
    m_nameLabel->setAnchorPoint(engine::Vec2(0, 0));
    m_nameLabel->setPosition(0, 81);
    // Names are right-aligned against the plate's right edge.
    m_nameLabel->getBaseLabel()->setAnchorPoint(engine::Vec2(1, 0));
    m_nameLabel->getBaseLabel()->setPosition(107, 0);
    m_nameLabel->setVisible(false);
    addChild(m_nameLabel.get(), 30, kNameLabelTag);

    m_windowSprite = pictureSprite("ui/ui_bg_talk.pg");
    m_windowSprite->setScale(kPictureScale);
    m_windowSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    m_windowSprite->setPosition(30 + size.width / 2, 0);
    m_windowSprite->setVisible(false);
    addChild(m_windowSprite.get(), 40, kWindowTag);

    m_speakerPlate = pictureSprite("ui/ui_bg_speaker.pg");
    m_speakerPlate->setScale(0.3f);
    m_speakerPlate->setAnchorPoint(engine::Vec2(0, 1));
    m_speakerPlate->setPosition(0, 105);
    m_speakerPlate->setVisible(false);
    addChild(m_speakerPlate.get(), 20, kSpeakerPlateTag);

    m_endMarker = pictureSprite("in/common/text_end2.pg");
    m_autoEndMarker = pictureSprite("in/common/text_end.pg");
    int tag = kEndMarkerTag;
    for (engine::Sprite* marker : {m_endMarker.get(), m_autoEndMarker.get()}) {
        marker->setScale(kPictureScale);
        marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        marker->setPosition(410, 10);
        marker->setVisible(false);
        addChild(marker, 60, tag++);
        startPulse(*marker);
    }

    reloadSetting();
    return true;
}

void EventNovelNode::reloadSetting()
{
    // 0-5 in the settings; ×51 gives 0-255, kept to 8 bits as the window has always done.
    auto opacity = static_cast<unsigned>(setting("台詞ウィンドウの濃さ").asFloat() * 51);
    m_windowOpacity = static_cast<std::uint8_t>(opacity & 0xff);
    m_windowSprite->stopAllActions();
    m_windowSprite->setOpacity(m_windowOpacity);
}

void EventNovelNode::removePanel(engine::RefPtr<engine::Node>& panel)
{
    if (!panel) return;
    panel->removeFromParent();
    panel.reset();
}

void EventNovelNode::setNovelTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words,
                                             bool isKidoku)
{
    removePanel(m_fudoNode);
    removePanel(m_boxNode);
    removePanel(m_helpNode);
    if (!m_windowSprite->isVisible()) {
        // Fade to the setting's opacity, not to whatever an unfinished fade had reached: a window
        // cleared and shown again within 0.2 s would otherwise stay dimmer for good.
        m_windowSprite->stopAllActions();
        m_windowSprite->setOpacity(0);
        m_windowSprite->setVisible(true);
        m_windowSprite->runAction(engine::FadeTo::create(kWindowFadeSeconds, m_windowOpacity));
    }
    currentEndMarker()->setVisible(false);
    m_isKidoku = isKidoku;
    const bool showRead = setting("既読表示フラグ").asBool();
    m_novelLabel->setText(text, &words, m_isKidoku && showRead);
    m_novelLabel->setVisible(true);
}

void EventNovelNode::moveNovelEndText()
{
    if (!m_novelLabel->isVisible()) return;
    m_novelLabel->moveFinish();
    currentEndMarker()->setVisible(true);
}

void EventNovelNode::setNameText(const char* name, const char* ruby, int speakerId)
{
    m_speakerId = speakerId;
    if (speakerId == -1) {
        m_speakerPlate->setVisible(false);
        m_nameLabel->setVisible(false);
        return;
    }
    m_speakerPlate->setVisible(true);
    m_nameLabel->setVisible(true);
    m_nameLabel->reset();
    m_nameLabel->setText(name ? name : "");
    if (ruby) m_nameLabel->addRubyText(ruby, 0);
}

void EventNovelNode::setVisibleNameText(bool visible)
{
    m_speakerPlate->setVisible(visible);
    m_nameLabel->setVisible(visible);
}

void EventNovelNode::setShowAuto(bool on)
{
    if (on == m_isShowAuto) return;
    // The marker keeps its visibility and changes its picture.
    engine::Sprite* shown = currentEndMarker();
    bool wasShown = shown->isVisible();
    shown->setVisible(false);
    m_isShowAuto = on;
    currentEndMarker()->setVisible(wasShown);
}

float EventNovelNode::getAutoDelaySeconds() const
{
    const int length = m_novelLabel->getTextLength();
    // Slow reveals (up to 4 points a frame, and the at-once setting) give the reader more time.
    return static_cast<float>(length) * (m_novelLabel->getAdvance() <= 4 ? 0.5f : 0.3f);
}

void EventNovelNode::setAutoTimer(AutoCallback callback)
{
    const float seconds = getAutoDelaySeconds();
    engine::log("set autotimer len->%d :  time->%f ", m_novelLabel->getTextLength(), seconds);
    setAutoTimer(std::move(callback), seconds);
}

void EventNovelNode::setAutoTimer(AutoCallback callback, float seconds)
{
    stopAutoTimer();
    auto timer = engine::Sequence::create(engine::DelayTime::create(seconds),
                                          engine::CallFunc::create(std::move(callback)));
    timer->setTag(kAutoTimerActionTag);
    runAction(timer);
}

void EventNovelNode::stopAutoTimer()
{
    if (getActionByTag(kAutoTimerActionTag)) stopActionByTag(kAutoTimerActionTag);
}

bool EventNovelNode::isAutoTimerRunning() const
{
    return getActionByTag(kAutoTimerActionTag) != nullptr;
}

void EventNovelNode::resetNovel()
{
    m_windowSprite->setVisible(false);
    m_novelLabel->setVisible(false);
    m_speakerPlate->setVisible(false);
    m_nameLabel->reset();
    m_nameLabel->setVisible(false);
    currentEndMarker()->setVisible(false);
}

void EventNovelNode::resetFudo() { removePanel(m_fudoNode); }
void EventNovelNode::resetBox() { removePanel(m_boxNode); }
void EventNovelNode::resetHelp() { removePanel(m_helpNode); }

void EventNovelNode::resetAll()
{
    resetNovel();
    resetFudo();
    resetBox();
    resetHelp();
}
