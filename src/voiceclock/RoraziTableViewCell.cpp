/*
 * Fills, dims and lays out one list row whose picture, text and icon are each optional. The
 * setters pass the member to shared rorazicell helpers that create or replace the part, and
 * needsLayout then places whatever parts exist.
 */
#include "voiceclock/RoraziTableViewCell.hpp"

#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

RefPtr<RoraziTableViewCell> RoraziTableViewCell::create()
{
    return adoptIfInit(new RoraziTableViewCell(), &RoraziTableViewCell::init);
}

bool RoraziTableViewCell::init()
{
    setContentSize(Size(kWidth, kHeight));
    return true;
}

void RoraziTableViewCell::setPicture(const std::string& path)
{
    rorazicell::replacePicture(*this, m_picture, path, 0.5f, 0);
}
void RoraziTableViewCell::setText(const std::string& text) { rorazicell::setText(*this, m_label, text, 0.4f, {0, 0}, 1); }
void RoraziTableViewCell::setIcon(const std::string& path) { rorazicell::replacePicture(*this, m_icon, path, 0.5f, 2); }

void RoraziTableViewCell::highlight() { setPartsHighlighted(true); }
void RoraziTableViewCell::unhighlight() { setPartsHighlighted(false); }

void RoraziTableViewCell::setPartsHighlighted(bool highlighted)
{
    rorazicell::setHighlighted(m_picture.get(), highlighted);
    rorazicell::setHighlighted(m_icon.get(), highlighted);
    rorazicell::setHighlighted(m_label.get(), highlighted);
}

void RoraziTableViewCell::needsLayout()
{
    const float pictureHeight = m_picture ? m_picture->getContentSize().height : 0;
    if (m_picture) {
        m_picture->setAnchorPoint({0, 0});
        m_picture->setPosition(0, 0);
    }
    // The text height follows the picture's unscaled height: 127 points, which fill the 63.5 point
    // row at scale 0.5, give 127 × 0.125 = 15.875, level with the icon. Without a picture the text
    // sits at 0.
    if (m_label) m_label->setPosition(90, pictureHeight * 0.125f);
    if (m_icon) m_icon->setPosition(kWidth - m_icon->getContentSize().width / 2 - 7, 15.875f);
}
