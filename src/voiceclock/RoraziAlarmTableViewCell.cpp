/*
 * Draws an alarm row from a background, two texts, an icon and an arrow. Each part has its own
 * setter, so a reused cell can take over another alarm's data piece by piece. The positions are
 * kept together in needsLayout(), which skips parts that are not set, and highlighting changes the
 * background alone.
 */
#include "voiceclock/RoraziAlarmTableViewCell.hpp"

#include "engine/scene/Director.hpp"
#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

RefPtr<RoraziAlarmTableViewCell> RoraziAlarmTableViewCell::create()
{
    return adoptIfInit(new RoraziAlarmTableViewCell(), &RoraziAlarmTableViewCell::init);
}

bool RoraziAlarmTableViewCell::init()
{
    // The visible width is read once, at creation; needsLayout() works from the content size
    // afterwards.
    setContentSize(Size(Director::shared().getVisibleSize().width, kHeight));
    return true;
}

void RoraziAlarmTableViewCell::setBackground(const std::string& path)
{
    rorazicell::replacePicture(*this, m_background, path, 0.5f, 0);
}

void RoraziAlarmTableViewCell::setTime(const std::string& text)
{
    rorazicell::setText(*this, m_time, text, 0.7f, {0.5f, 0.5f}, 1);
}

void RoraziAlarmTableViewCell::setDays(const std::string& text)
{
    rorazicell::setText(*this, m_days, text, 0.4f, {0.5f, 0.5f}, 1);
}

void RoraziAlarmTableViewCell::setOnOffIcon(const std::string& path)
{
    rorazicell::replacePicture(*this, m_onOff, path, 0.375f, 2);
}

void RoraziAlarmTableViewCell::setArrow(const std::string& path) { rorazicell::replacePicture(*this, m_arrow, path, 0.5f, 2); }

void RoraziAlarmTableViewCell::highlight() { rorazicell::setHighlighted(m_background.get(), true); }
void RoraziAlarmTableViewCell::unhighlight() { rorazicell::setHighlighted(m_background.get(), false); }

void RoraziAlarmTableViewCell::needsLayout()
{
    const Size size = getContentSize();
    if (m_background) {
        m_background->setAnchorPoint({0, 0});
        m_background->setPosition(0, 0);
    }
    // The heights are shares of the row: at 53.5 the upper line lies at about 34.8 and the lower
    // at about 13.4. The 135 is fixed and does not follow the width.
    if (m_time) m_time->setPosition(135, size.height * 0.65f);
    if (m_days) m_days->setPosition(135, size.height * 0.25f);
    if (m_onOff) m_onOff->setPosition(size.width * 0.3f, size.height * 0.65f);
    if (m_arrow) m_arrow->setPosition(size.width - m_arrow->getContentSize().width / 2 - 7, size.height * 0.25f);
}
