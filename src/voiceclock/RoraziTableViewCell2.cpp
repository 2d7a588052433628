/*
 * Fills and lays out one list row with an optional background, text and button. The button lives
 * inside a menu node and is found again by its tag, so no separate pointer to it is kept.
 */
#include "voiceclock/RoraziTableViewCell2.hpp"

#include "voiceclock/RoraziCellParts.hpp"

using namespace engine;

RefPtr<RoraziTableViewCell2> RoraziTableViewCell2::create()
{
    return adoptIfInit(new RoraziTableViewCell2(), &RoraziTableViewCell2::init);
}

bool RoraziTableViewCell2::init()
{
    setContentSize(Size(kWidth, kHeight));
    return true;
}

void RoraziTableViewCell2::setBackground(const std::string& path)
{
    rorazicell::replacePicture(*this, m_background, path, 0.5f, 0);
}

void RoraziTableViewCell2::setText(const std::string& text) { rorazicell::setText(*this, m_label, text, 0.4f, {0, 0}, 1); }

void RoraziTableViewCell2::setOnClickBtn(const std::string& image, const std::string& pressedImage, int tag,
                                         std::function<void(MenuItem*)> callback)
{
    // getButton searches by this tag, so it has to change together with the button.
    m_buttonTag = tag;
    rorazicell::replaceButton(*this, m_buttons, rorazicell::imageButton(image, pressedImage, std::move(callback)).get(),
                              tag);
    // The new button has no place in the row until it is laid out.
    needsLayout();
}

MenuItem* RoraziTableViewCell2::getButton() const
{
    return m_buttons ? dynamic_cast<MenuItem*>(m_buttons->getChildByTag(m_buttonTag)) : nullptr;
}

void RoraziTableViewCell2::needsLayout()
{
    if (m_background) {
        m_background->setAnchorPoint({0, 0});
        m_background->setPosition(0, 0);
    }
    if (m_label) m_label->setPosition(5, 12.75f);
    // A quarter of the unscaled width is half of the drawn one: 80 points wide gives 270 - 20 - 7
    // = 243.
    if (MenuItem* button = getButton()) button->setPosition(kWidth - button->getContentSize().width / 4 - 7, 21.25f);
}
