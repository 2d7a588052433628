/*
 * Holds the parts of one row, a picture, a text, an icon and a set button, and puts them in their
 * places. Each setter swaps a single part and leaves the others, so a reused cell keeps whatever
 * its owner does not replace. Setting the button also lays out the row, so the owner sets picture
 * and text before it.
 */
#include "voiceclock/RoraziTalkSettingListTableViewCell.hpp"

#include "engine/scene/Director.hpp"
#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

namespace {
// A starting value only, which the owner may overwrite; getSetButton therefore looks for the
// button by its position in the menu.
constexpr int kSetButtonTag = 1;
}

RefPtr<RoraziTalkSettingListTableViewCell> RoraziTalkSettingListTableViewCell::create()
{
    return adoptIfInit(new RoraziTalkSettingListTableViewCell(), &RoraziTalkSettingListTableViewCell::init);
}

bool RoraziTalkSettingListTableViewCell::init()
{
    // needsLayout measures from this size, so it is set before any part is added.
    setContentSize(Size(Director::shared().getVisibleSize().width, kHeight));
    return true;
}

void RoraziTalkSettingListTableViewCell::setPicture(const std::string& path)
{
    rorazicell::replacePicture(*this, m_picture, path, 0.5f, 0);
}

void RoraziTalkSettingListTableViewCell::setText(const std::string& text)
{
    rorazicell::setText(*this, m_label, text, 0.4f, {0, 0}, 1);
}

void RoraziTalkSettingListTableViewCell::setIcon(const std::string& path)
{
    rorazicell::replacePicture(*this, m_icon, path, 0.5f, 2);
}

void RoraziTalkSettingListTableViewCell::setSetBtn(const std::string& image, const std::string& pressedImage,
                                                   std::function<void(MenuItem*)> callback)
{
    rorazicell::replaceButton(*this, m_setMenu, rorazicell::imageButton(image, pressedImage, std::move(callback)).get(),
                              kSetButtonTag);
    // The new button has no place in the row yet; this call positions it together with the parts
    // set earlier.
    needsLayout();
}

void RoraziTalkSettingListTableViewCell::clearBtn() { rorazicell::replaceButton(*this, m_setMenu, nullptr, 0); }

MenuItem* RoraziTalkSettingListTableViewCell::getSetButton() const
{
    // The button's tag is the owner's (the talk choice tags it with the character index).
    if (!m_setMenu || m_setMenu->getChildren().empty()) return nullptr;
    // The cast gives null if the first child is not a menu item, so callers test the result.
    return dynamic_cast<MenuItem*>(m_setMenu->getChildren().front().get());
}

void RoraziTalkSettingListTableViewCell::needsLayout()
{
    const Size size = getContentSize();
    // Without a picture the height counts as 0 and the text sits on the row's lower edge. A
    // picture 200 high puts it at 25.
    const float pictureHeight = m_picture ? m_picture->getContentSize().height : 0;
    if (m_picture) {
        m_picture->setAnchorPoint({0, 0});
        m_picture->setPosition(0, 0);
    }
    if (m_label) m_label->setPosition(size.width / 3, pictureHeight * 0.125f);
    if (m_icon) m_icon->setPosition(size.width - m_icon->getContentSize().width / 2 - 7, size.height * 0.25f);
    // The button's x depends on its width but not on the row's: a button 80 wide is placed at 270
    // - 20 - 10 = 240.
    if (MenuItem* set = getSetButton()) set->setPosition(270 - set->getContentSize().width / 4 - 10, 31.75f);
}
