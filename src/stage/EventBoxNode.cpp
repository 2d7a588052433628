/*
 * Builds a text panel from a label, a stretchable base picture and two end markers, then fits the
 * box around the text it is given. The children are created once in init and stay attached to the
 * node; setTextAndWordList only refills the label. sizeToTextFit derives the box, base and marker
 * positions from the label's measured size, so it has to be called after each change of text.
 */
#include "stage/EventBoxNode.hpp"

#include "engine/base/Log.hpp"

namespace {
const engine::Rect kBaseCentre(17, 17, 66, 66);
constexpr float kPaddingWidth = 40, kPaddingHeight = 30;   // the box around the text, in points
constexpr float kBaseShift = 7;                            // the base sits this much to the right
constexpr float kMarkerGap = 5;                            // beyond the text's lower right corner
} // namespace

engine::RefPtr<EventBoxNode> EventBoxNode::create()
{
    return engine::adoptIfInit(new EventBoxNode(), &EventBoxNode::init);
}

bool EventBoxNode::init()
{
    if (!LayerRGBA::init()) return false;
    ignoreAnchorPointForPosition(false);
    m_label = EventTextLabel::createWithFont(textpanel::kFont);
    m_baseSprite = VNStretchSprite::createWithFile("ui/ui_box.pg", kBaseCentre);
    if (!m_label || !m_baseSprite) {
        engine::log("[Error] -- text box: its label or ui/ui_box.pg could not be made, no panel");
        return false;
    }
    m_label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_label->setScale(textpanel::kFontScale);
    m_label->setAlignment(engine::LabelBMFont::Alignment::Center);
    addChild(m_label.get(), kLabelZ, kLabelTag);
    m_baseSprite->setScale(textpanel::kPictureScale);
    addChild(m_baseSprite.get(), kBaseZ, kBaseTag);
    m_markers = textpanel::EndMarkers::create(engine::Vec2(0, 0));
    addChild(m_markers.manual.get(), kMarkerZ, kEndMarkerTag);
    addChild(m_markers.automatic.get(), kMarkerZ, kAutoEndMarkerTag);
    return true;
}

void EventBoxNode::setTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words)
{
    m_label->reset();
    for (const auto& word : words)
        if (word && word->isGlossary()) m_label->addMaskWord(word->getName().c_str());
    m_label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_label->setColor(engine::Color3B(0, 0, 0));
    m_label->setText(text);
    m_label->moveFinish();
}

void EventBoxNode::sizeToTextFit()
{
    // The content size is measured before the label's own scale, hence the factor. A text that
    // comes to 200 x 40 points gives a 240 x 70 box, the label at (120, 35), the base at (127, 35)
    // and the markers at (225, 15).
    const engine::Size text = m_label->getContentSize();
    const float width = text.width * textpanel::kFontScale, height = text.height * textpanel::kFontScale;
    const engine::Size box(kPaddingWidth + width, kPaddingHeight + height);
    setContentSize(box);
    m_label->setPosition(box.width / 2, box.height / 2);
    m_baseSprite->setPosition(box.width / 2 + kBaseShift, box.height / 2);
    // The base sprite carries its own picture scale, so its size is set in image units, not
    // points.
    m_baseSprite->setContentSize(
        engine::Size(box.width * textpanel::kImageUnitsPerPoint, box.height * textpanel::kImageUnitsPerPoint));
    const engine::Vec2 labelAt = m_label->getPosition();
    m_markers.setPosition(engine::Vec2(labelAt.x + width / 2 + kMarkerGap, labelAt.y - height / 2));
}
