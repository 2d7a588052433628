/*
 * Lays out the text first, because its scaled width decides how wide the plate becomes, and keeps
 * the opacity of both parts equal.
 */
#include "shell/OmakeStillLabel.hpp"

#include "engine/base/Log.hpp"

namespace {
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kPlateImage = "in/omake/scene_title_bg.pg";
const engine::Rect kPlateCentre(0, 1, 1, 62);
constexpr float kTextLeft = 20, kTextBottom = 3, kTextTrail = 25;
constexpr float kImageUnitsPerPoint = 2.6666667f;
} // namespace

engine::RefPtr<OmakeStillLabel> OmakeStillLabel::create(const std::string& text)
{
    return engine::adoptIfInit(new OmakeStillLabel(), &OmakeStillLabel::init, text);
}

bool OmakeStillLabel::init(const std::string& text)
{
    if (!LayerRGBA::init()) return false;
    m_label = engine::LabelBMFont::create(text, kFont);
    m_plate = VNStretchSprite::createWithFile(kPlateImage, kPlateCentre);
    // Both parts are required, so a caption never appears with only one.
    if (!m_label || !m_plate) {
        engine::log("[Error] -- still caption \"%s\": its font or %s could not be loaded", text.c_str(), kPlateImage);
        return false;
    }
    m_label->setScale(kTextScale);
    m_label->setAnchorPoint({0, 0});
    m_label->setPosition(kTextLeft, kTextBottom);
    m_label->setColor(engine::Color3B(0, 0, 0));
    addChild(m_label.get(), 1);

    // A text 200 units wide takes 98 points; with the margins that is 143 points, or about 381.3
    // image units, which kPlateScale brings back to 143.
    const float width = (kTextLeft + m_label->getContentSize().width * kTextScale + kTextTrail) * kImageUnitsPerPoint;
    m_plate->setContentSize({width, m_plate->getImageSize().height});
    m_plate->setScale(kPlateScale);
    m_plate->setAnchorPoint({0, 0});
    m_plate->setPosition(-kTextLeft, 0);
    addChild(m_plate.get(), 0);
    setContentSize({width * kPlateScale, m_plate->getImageSize().height * kPlateScale});
    // Set after both children were added, since it reaches them through getChildren.
    setOpacity(255);
    return true;
}

void OmakeStillLabel::setOpacity(std::uint8_t opacity)
{
    // Stored because getOpacity answers from it.
    m_opacity = opacity;
    LayerRGBA::setOpacity(opacity);
    for (const auto& child : getChildren())
        if (child->supportsColorOpacity()) child->setOpacity(opacity);
}
