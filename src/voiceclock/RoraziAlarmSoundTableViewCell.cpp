/*
 * Builds a voice row whose title and buttons can be replaced whenever the cell is reused. Each
 * button sits in a menu of its own, and both button setters finish with needsLayout(), because a
 * new button has no position yet. The buttons are not kept as members but found by tag: the play
 * toggle by the tag last given to setPlayBtn(), the set button by a fixed one.
 */
#include "voiceclock/RoraziAlarmSoundTableViewCell.hpp"

#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

namespace {
constexpr int kSetButtonTag = 1;
}

RefPtr<RoraziAlarmSoundTableViewCell> RoraziAlarmSoundTableViewCell::create()
{
    return adoptIfInit(new RoraziAlarmSoundTableViewCell(), &RoraziAlarmSoundTableViewCell::init);
}

bool RoraziAlarmSoundTableViewCell::init()
{
    setContentSize(Size(kWidth, kHeight));
    rorazicell::replacePicture(*this, m_background, "crono/ui/bt_bg.pg", 0.5f, 0);
    return true;
}

void RoraziAlarmSoundTableViewCell::setTitle(const std::string& text)
{
    rorazicell::setText(*this, m_title, text, 0.5f, {0, 0}, 1);
}

void RoraziAlarmSoundTableViewCell::setPlayBtn(const std::string& normal, const std::string& other, int tag,
                                               Callback callback)
{
    // Stored first, because needsLayout() at the end finds the toggle through this tag.
    m_playTag = tag;
    RefPtr<MenuItem> first = rorazicell::imageButton(normal, "", nullptr);
    RefPtr<MenuItem> second = rorazicell::imageButton(other, "", nullptr);
    RefPtr<MenuItemToggle> toggle;
    // The toggle needs both pictures. If either is missing it stays null, and null is what
    // replaceButton() receives.
    if (first && second) {
        // The toggle carries the scale; its two looks stay at 1 inside it.
        first->setScale(1);
        second->setScale(1);
        toggle = MenuItemToggle::create({first.get(), second.get()}, std::move(callback));
        toggle->setScale(0.5f);
    }
    rorazicell::replaceButton(*this, m_playMenu, toggle.get(), tag);
    needsLayout();
}

void RoraziAlarmSoundTableViewCell::setSetBtn(const std::string& image, const std::string& pressedImage,
                                              Callback callback)
{
    rorazicell::replaceButton(*this, m_setMenu, rorazicell::imageButton(image, pressedImage, std::move(callback)).get(),
                              kSetButtonTag);
    needsLayout();
}

MenuItemToggle* RoraziAlarmSoundTableViewCell::getPlayButton() const
{
    return m_playMenu ? dynamic_cast<MenuItemToggle*>(m_playMenu->getChildByTag(m_playTag)) : nullptr;
}

MenuItem* RoraziAlarmSoundTableViewCell::getSetButton() const
{
    return m_setMenu ? dynamic_cast<MenuItem*>(m_setMenu->getChildByTag(kSetButtonTag)) : nullptr;
}

void RoraziAlarmSoundTableViewCell::needsLayout()
{
    // Parts that do not exist yet are skipped, so layout can run on a partly filled cell.
    if (m_background) {
        m_background->setAnchorPoint({0, 0});
        m_background->setPosition(0, 0);
    }
    if (m_title) m_title->setPosition(40.5f, 13);
    // A quarter of the width is half the drawn width at scale 0.5. A toggle 60 wide is centred at
    // 5 + 15 = 20, so its left edge is at 5; a set button of that width is centred at 270 - 15 -
    // 10 = 245 and ends at 260.
    if (MenuItemToggle* play = getPlayButton()) play->setPosition(5 + play->getContentSize().width / 4, 21);
    if (MenuItem* set = getSetButton()) set->setPosition(kWidth - set->getContentSize().width / 4 - 10, 21);
}
