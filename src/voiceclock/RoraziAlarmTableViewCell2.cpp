/*
 * Adds a delete mark to the alarm row by holding both pictures and showing one of them, so that a
 * change of selection loads no image.
 */
#include "voiceclock/RoraziAlarmTableViewCell2.hpp"

#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

// init() is the inherited one, so a new row has no mark until setBtnDeleteImagePath() is called.
RefPtr<RoraziAlarmTableViewCell2> RoraziAlarmTableViewCell2::create()
{
    return adoptIfInit(new RoraziAlarmTableViewCell2(), &RoraziAlarmTableViewCell2::init);
}

void RoraziAlarmTableViewCell2::setBtnDeleteImagePath(const std::string& markedImage, const std::string& unmarkedImage)
{
    rorazicell::replacePicture(*this, m_deleteOn, markedImage, 0.5f, 3);
    rorazicell::replacePicture(*this, m_deleteOff, unmarkedImage, 0.5f, 3);
    // The new pictures do not know the state, so the remembered selection is applied to them
    // again.
    setSelected(m_selected);
    needsLayout();
}

void RoraziAlarmTableViewCell2::setSelected(bool selected)
{
    m_selected = selected;
    if (m_deleteOn) m_deleteOn->setVisible(selected);
    if (m_deleteOff) m_deleteOff->setVisible(!selected);
}

void RoraziAlarmTableViewCell2::needsLayout()
{
    // The base method places the shared parts; only the marks are added here.
    RoraziAlarmTableViewCell::needsLayout();
    const Size size = getContentSize();
    for (VNSprite* mark : {m_deleteOn.get(), m_deleteOff.get()})
        if (mark) mark->setPosition(size.width - mark->getContentSize().width / 4 - 7, size.height / 2);
}
