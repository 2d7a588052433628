/*
 * Builds the floating narration band and fits it to its text. init() sets up the stretched base
 * and the two end markers once, while setTextAndWordList() makes a new label for each text, sized
 * with the help of a throwaway bitmap font label. sizeToTextFit() then reads the size of that
 * label to place the text, the base and the markers, so it has to run after every change of text.
 */
#include "stage/EventFudoNode.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <algorithm>

namespace {
const engine::Rect kBaseCentre(0, 8, 90, 74);
constexpr float kLineGap = 10;          // font units added per line to the measured height
constexpr float kBandPadding = 7;       // the band is this much taller than the text
constexpr float kBaseDrop = 2;          // the base sits this much below the band's centre
constexpr float kMarkerGap = 20;        // from the text's right edge to the markers
constexpr float kMarkerY = 3;
} // namespace

engine::RefPtr<EventFudoNode> EventFudoNode::create()
{
    return engine::adoptIfInit(new EventFudoNode(), &EventFudoNode::init);
}

bool EventFudoNode::init()
{
    if (!LayerRGBA::init()) return false;
    ignoreAnchorPointForPosition(false);
    m_baseSprite = VNStretchSprite::createWithFile("ui/ui_fudo.pg", kBaseCentre);
    // sizeToTextFit() uses the base without a check, so a panel without one must not come into
    // use.
    if (!m_baseSprite) {
        engine::log("[Error] -- floating text: no base picture ui/ui_fudo.pg, no panel");
        return false;
    }
    m_baseSprite->setScale(textpanel::kPictureScale);
    addChild(m_baseSprite.get(), kBaseZ, kBaseTag);
    m_markers = textpanel::EndMarkers::create(engine::Vec2(0.5f, 0));
    addChild(m_markers.manual.get());
    addChild(m_markers.automatic.get());
    return true;
}

void EventFudoNode::setTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words,
                                       bool isRead)
{
    // The old label goes first, so if the new one cannot be made the band is left without text
    // rather than with the previous one.
    if (m_label) {
        m_label->removeFromParent();
        m_label.reset();
    }
    const std::string value = text ? text : "";
    // Lines are one more than the breaks: a text with two line breaks has three lines and gets 3 ×
    // 10 = 30 font units added to its measured height before scaling.
    const int breaks = static_cast<int>(std::count(value.begin(), value.end(), '\n'));
    auto measure = engine::LabelBMFont::create(value, textpanel::kFont, engine::LabelBMFont::Alignment::Center);
    const engine::Size measured = measure ? measure->getContentSize() : engine::Size();
    const engine::Size size(measured.width * textpanel::kFontScale,
                            (kLineGap * breaks + kLineGap + measured.height) * textpanel::kFontScale);
    m_label = NovelLabel::create(textpanel::kFontScale, breaks + 1, size);
    if (!m_label) {
        engine::log("[Error] -- floating text: its label could not be made, no text shown");
        return;
    }
    m_label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A provisional place; sizeToTextFit() moves the label to the centre of the band.
    m_label->setPosition(105, 2);
    addChild(m_label.get(), kLabelZ, kLabelTag);
    m_label->setText(value.c_str(), &words, isRead);
}

void EventFudoNode::sizeToTextFit()
{
    const engine::Size screen = engine::Director::shared().getVisibleSize();
    const engine::Size text = m_label ? m_label->getContentSize() : engine::Size();
    // A text 40 points high gives a band of 47, with the text centred at 23.5 and the base at
    // 21.5. Without a label the text counts as zero and the band is 7 high.
    const float height = text.height + kBandPadding;
    setContentSize(engine::Size(screen.width, height));
    const engine::Vec2 centre(screen.width / 2, height / 2);
    if (m_label) m_label->setPosition(centre);
    m_baseSprite->setPosition(centre.x, centre.y - kBaseDrop);
    m_baseSprite->setContentSize(engine::Size(screen.width * textpanel::kImageUnitsPerPoint,
                                              height * textpanel::kImageUnitsPerPoint));
    // Mended: the markers follow the text's right edge, but a line as wide as the screen would
    // push them off it, so they are kept inside.
    const float halfMarker = m_markers.manual->getContentSize().width * textpanel::kPictureScale / 2;
    // On a screen 480 wide with a half marker of 10, a text 200 wide puts the markers at 240 + 100
    // + 20 = 360, while one 480 wide would give 500 and is held at 470. The screen must be at
    // least one marker wide, since std::clamp needs its lower bound not above its upper one.
    const float x = std::clamp(centre.x + text.width / 2 + kMarkerGap, halfMarker, screen.width - halfMarker);
    m_markers.setPosition(engine::Vec2(x, kMarkerY));
}
