/*
 * Lays out the text window and switches its place between ordinary story text and one of three
 * panels. A panel pointer is set exactly while that panel is up: story text removes all panels,
 * and a new panel first clears the window and removes the others. The usual order for story text
 * is setNovelTextAndWordList(), then moveNovelEndText() to complete the reveal and show the
 * marker, then setAutoTimer() if the story is to advance by itself. The timer is a tagged action
 * on this node, and its default delay is worked out from whatever is showing when it is set.
 */
#include "stage/EventNovelNode.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "stage/TextPanelParts.hpp"

#include <algorithm>

namespace {

constexpr float kNovelFontScale = 0.49f;
constexpr int kNovelLines = 3;
constexpr float kNameFontScale = 0.56f;
constexpr float kPanelLineSeconds = 3.0f;   // per line of a fudo or box text in auto mode
constexpr float kHelpSeconds = 9.0f;

// Gives the shared null value when the settings object is absent, so callers can convert the
// result without testing a pointer.
const engine::Value& setting(std::string_view key)
{
    const engine::Value* settings = GameDataUtil::getCoreDataObject("環境設定");
    return settings ? settings->get(key) : engine::Value::null();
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

    m_windowSprite = textpanel::picture("ui/ui_bg_talk.pg");
    m_windowSprite->setScale(textpanel::kPictureScale);
    m_windowSprite->setAnchorPoint(engine::Vec2(0.5f, 0));
    m_windowSprite->setPosition(30 + size.width / 2, 0);
    m_windowSprite->setVisible(false);
    addChild(m_windowSprite.get(), 40, kWindowTag);

    m_speakerPlate = textpanel::picture("ui/ui_bg_speaker.pg");
    m_speakerPlate->setScale(0.3f);
    m_speakerPlate->setAnchorPoint(engine::Vec2(0, 1));
    m_speakerPlate->setPosition(0, 105);
    m_speakerPlate->setVisible(false);
    addChild(m_speakerPlate.get(), 20, kSpeakerPlateTag);

    textpanel::EndMarkers markers = textpanel::EndMarkers::create(engine::Vec2(0.5f, 0.5f));
    m_endMarker = markers.manual;
    m_autoEndMarker = markers.automatic;
    // The tags count up through the list: the manual marker gets 7 and the automatic one 8,
    // matching kEndMarkerTag and kAutoEndMarkerTag. Keep the list in this order.
    int tag = kEndMarkerTag;
    for (engine::Sprite* marker : {m_endMarker.get(), m_autoEndMarker.get()}) {
        marker->setPosition(410, 10);
        marker->setVisible(false);
        addChild(marker, 60, tag++);
    }

    // Must come after the window sprite is made, because it sets that sprite's opacity directly.
    reloadSetting();
    return true;
}

void EventNovelNode::reloadSetting()
{
    // 0-5 in the settings; ×51 gives 0-255, kept to 8 bits as the window has always done.
    auto opacity = static_cast<unsigned>(setting("台詞ウィンドウの濃さ").asFloat() * 51);
    // A setting of 3 gives 153 and 5 gives 255. There is no clamp: 6 would give 306, which the
    // mask turns into 50.
    m_windowOpacity = static_cast<std::uint8_t>(opacity & 0xff);
    // A fade still running would go on towards the old opacity and overwrite the new one.
    m_windowSprite->stopAllActions();
    m_windowSprite->setOpacity(m_windowOpacity);
}

// Resetting the pointer matters as much as dismissing: the other methods test it to learn whether
// the panel is up. An empty pointer is accepted, so callers need no check.
template <class Panel>
void EventNovelNode::removePanel(engine::RefPtr<Panel>& panel)
{
    if (!panel) return;
    panel->dismiss();
    panel.reset();
}

void EventNovelNode::setNovelTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words,
                                             bool isKidoku)
{
    removePanels();
    if (!m_windowSprite->isVisible()) {
        // Fade to the setting's opacity, not to whatever an unfinished fade had reached: a window
        // cleared and shown again within 0.2 s would otherwise stay dimmer for good.
        m_windowSprite->stopAllActions();
        m_windowSprite->setOpacity(0);
        m_windowSprite->setVisible(true);
        m_windowSprite->runAction(engine::FadeTo::create(textpanel::kFadeSeconds, m_windowOpacity));
    }
    // New text starts without its marker; moveNovelEndText() brings it back once the reveal is
    // complete.
    currentEndMarker()->setVisible(false);
    m_isKidoku = isKidoku;
    const bool showRead = setting("既読表示フラグ").asBool();
    // The read flag reaches the label only if the text was read before and the setting asks for
    // it, while m_isKidoku keeps the plain fact.
    m_novelLabel->setText(text, &words, m_isKidoku && showRead);
    m_novelLabel->setVisible(true);
}

void EventNovelNode::moveNovelEndText()
{
    // While a panel is up the label is hidden by resetNovel(), so this call does nothing and no
    // marker appears over the panel.
    if (!m_novelLabel->isVisible()) return;
    m_novelLabel->moveFinish();
    currentEndMarker()->setVisible(true);
}

void EventNovelNode::setNameText(const char* name, const char* ruby, int speakerId)
{
    m_speakerId = speakerId;
    // A speaker id of -1 means a text without a speaker: the plate and name are hidden, and the
    // name and ruby arguments are ignored.
    if (speakerId == -1) {
        m_speakerPlate->setVisible(false);
        m_nameLabel->setVisible(false);
        return;
    }
    m_speakerPlate->setVisible(true);
    m_nameLabel->setVisible(true);
    m_nameLabel->reset();
    // A null name becomes an empty one, with the plate still shown; a null ruby simply adds none.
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
    // Read before m_isShowAuto changes, because currentEndMarker() picks the sprite by that flag.
    // Hiding the old marker first keeps the two from showing together.
    bool wasShown = shown->isVisible();
    shown->setVisible(false);
    m_isShowAuto = on;
    currentEndMarker()->setVisible(wasShown);
    if (m_fudoNode) m_fudoNode->setShowAuto(on);
    if (m_boxNode) m_boxNode->setShowAuto(on);
}

// ---- the panels in the window's place -----------------------------------------------------------

void EventNovelNode::removePanels()
{
    removePanel(m_fudoNode);
    removePanel(m_boxNode);
    removePanel(m_helpNode);
}

// Centres the panel on the window's content area. With fadeIn it starts transparent and reaches
// 255; otherwise its opacity is left alone.
void EventNovelNode::addPanel(engine::Node& panel, int tag, bool fadeIn)
{
    panel.setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    panel.setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(&panel, kPanelZ, tag);
    if (fadeIn) {
        panel.setOpacity(0);
        panel.runAction(engine::FadeTo::create(textpanel::kFadeSeconds, 255));
    }
}

void EventNovelNode::setFudoTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words,
                                            bool showBase, bool animate, bool isKidoku)
{
    (void)showBase;
    // A fudo panel already up is reused: only its text changes and `animate` has no effect. When
    // there is none, the window and other panels are cleared before the new one is made, so they
    // stay cleared even if creation fails.
    if (!m_fudoNode) {
        resetNovel();
        removePanels();
        m_fudoNode = EventFudoNode::create();
        if (!m_fudoNode) return;
        addPanel(*m_fudoNode, kFudoTag, animate);
    }
    m_isKidoku = isKidoku;
    m_fudoNode->setTextAndWordList(text, words, m_isKidoku && setting("既読表示フラグ").asBool());
    m_fudoNode->sizeToTextFit();
    // setShowAuto() reaches only panels that exist when it is called, so a new one has to be given
    // the current mode here.
    m_fudoNode->setShowAuto(m_isShowAuto);
}

void EventNovelNode::setBoxTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words)
{
    if (!m_boxNode) {
        resetNovel();
        removePanels();
        m_boxNode = EventBoxNode::create();
        if (!m_boxNode) return;
        addPanel(*m_boxNode, kBoxTag, true);
    }
    // Unlike the other two texts, a box text carries no read flag, and m_isKidoku keeps its last
    // value.
    m_boxNode->setTextAndWordList(text, words);
    m_boxNode->sizeToTextFit();
    m_boxNode->setShowAuto(m_isShowAuto);
}

void EventNovelNode::setHelpTextAndTitleAndImageIdAndMode(const char* text, const char* title, int imageId,
                                                          kHelpShowMode mode)
{
    if (!m_helpNode) {
        resetNovel();
        removePanels();
        m_helpNode = EventHelpNode::create();
        if (!m_helpNode) return;
        addPanel(*m_helpNode, kHelpTag, false);
    }
    // Text, title and image are all in place before sizeToFit(), on a new panel and a reused one
    // alike.
    m_helpNode->setText(text);
    m_helpNode->setTitle(title);
    m_helpNode->setImageIdWithMode(imageId, mode);
    m_helpNode->sizeToFit();
}

float EventNovelNode::getAutoDelaySeconds() const
{
    // Three lines in the fudo label give 9 seconds. Panels are tested before the story text
    // because the hidden novel label may still hold an earlier text.
    if (m_fudoNode && m_fudoNode->getLabel())
        return kPanelLineSeconds * static_cast<float>(m_fudoNode->getLabel()->getTextLines());
    if (m_boxNode) {
        const std::string& shown = m_boxNode->getLabel()->getString();
        // Lines are line breaks plus one: a text with two breaks gives 3 lines and 9 seconds, and
        // an empty text still gets 3 seconds.
        return kPanelLineSeconds * static_cast<float>(std::count(shown.begin(), shown.end(), '\n') + 1);
    }
    if (m_helpNode) return kHelpSeconds;
    const int length = m_novelLabel->getTextLength();
    // Slow reveals (up to 4 points a frame, and the at-once setting) give the reader more time.
    return static_cast<float>(length) * (m_novelLabel->getAdvance() <= 4 ? 0.5f : 0.3f);
}

void EventNovelNode::setAutoTimer(AutoCallback callback)
{
    const float seconds = getAutoDelaySeconds();
    if (!m_fudoNode && !m_boxNode && !m_helpNode)
        engine::log("set autotimer len->%d :  time->%f ", m_novelLabel->getTextLength(), seconds);
    setAutoTimer(std::move(callback), seconds);
}

void EventNovelNode::setAutoTimer(AutoCallback callback, float seconds)
{
    // At most one timer runs: setting a new one drops the old one together with its callback,
    // which is then not called.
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

// Only the current marker needs hiding, since setShowAuto() hides the other whenever the mode
// changes. The novel label's text is not cleared, only hidden.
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

// Clears everything on show but leaves the auto timer running; stopAutoTimer() is a separate call.
void EventNovelNode::resetAll()
{
    resetNovel();
    resetFudo();
    resetBox();
    resetHelp();
}
