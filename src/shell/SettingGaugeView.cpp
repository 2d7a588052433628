/*
 * Joins a slide menu of five flowers with two step buttons into one gauge. The slide menu holds
 * the count, and this class keeps no copy of it. Buttons and owners go through setSelectedCount to
 * the slide menu, whose callback slideMenuDidSelectCount passes the count on to the gauge's
 * delegate, so taps, slides and code share one path.
 */
#include "shell/SettingGaugeView.hpp"

#include "ui/VNMenuItemImage.hpp"

#include <algorithm>
#include <vector>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr const char* kFlowerOff = "in/setting/setting_icon_hana_off.pg";
constexpr const char* kFlowerOn = "in/setting/setting_icon_hana_on.pg";
} // namespace

engine::RefPtr<SettingGaugeView> SettingGaugeView::createWithSideImage(const std::string& leftImage,
                                                                       const std::string& leftPressed,
                                                                       const std::string& rightImage,
                                                                       const std::string& rightPressed)
{
    return engine::adoptIfInit(new SettingGaugeView(), &SettingGaugeView::initWithSideImage, leftImage, leftPressed,
                               rightImage, rightPressed);
}

bool SettingGaugeView::initWithSideImage(const std::string& leftImage, const std::string& leftPressed,
                                         const std::string& rightImage, const std::string& rightPressed)
{
    if (!engine::Layer::init()) return false;
    // Makes the centre anchor count for setPosition, so owners place the gauge by its middle.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kWidth, kHeight});

    // Holds the references while items carries plain pointers; without it each flower could be
    // freed at the end of its loop pass, before the menu takes it.
    std::vector<engine::RefPtr<VNMenuItemImage>> flowers;
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < kFlowerCount; ++i) {
        // The flowers have no action: the slide menu lights them.
        auto flower = VNMenuItemImage::create(kFlowerOff, kFlowerOn, nullptr);
        if (!flower) return false;
        flower->setScale(kPictureScale);
        items.push_back(flower.get());
        flowers.push_back(flower);
    }
    auto gauge = VNSlideMenu::createWithArray(items);
    if (!gauge) return false;
    gauge->alignItemsHorizontallyWithPadding(kFlowerSpacing);
    gauge->setPosition(kWidth / 2, kHeight / 2);
    // From here on each count the menu reports comes back to slideMenuDidSelectCount.
    gauge->setSlideDelegate(this);
    addChild(gauge.get(), 0, kTagFlowers);

    auto left = VNMenuItemImage::create(leftImage, leftPressed, [this](engine::MenuItem*) { onLeft(); });
    auto right = VNMenuItemImage::create(rightImage, rightPressed, [this](engine::MenuItem*) { onRight(); });
    if (!left || !right) return false;
    left->setScale(kPictureScale);
    left->setPosition(kLeftButtonX, kButtonY);
    right->setScale(kPictureScale);
    right->setPosition(kRightButtonX, kButtonY);
    auto buttons = engine::Menu::create({left.get(), right.get()});
    buttons->setPosition(0, 0);
    addChild(buttons.get(), 0, kTagButtons);
    return true;
}

// The cast relies on kTagFlowers being given to the slide menu alone. The callers do not check for
// null, so they need a gauge whose init succeeded.
VNSlideMenu* SettingGaugeView::getSlideMenu() const { return static_cast<VNSlideMenu*>(getChildByTag(kTagFlowers)); }

int SettingGaugeView::getSelectedCount() const { return getSlideMenu()->getSelectedCount(); }

void SettingGaugeView::setSelectedCount(int count)
{
    // A count of 7 lights five flowers and -1 lights none.
    getSlideMenu()->setSelectedCount(std::clamp(count, 0, kFlowerCount));
}

void SettingGaugeView::onLeft()
{
    const int count = getSelectedCount();
    // At 0 nothing is set, so the delegate hears no change and the owner neither stores nor plays
    // a sound; from 3 the count goes to 2.
    if (count > 0) setSelectedCount(count - 1);
}

void SettingGaugeView::onRight()
{
    const int count = getSelectedCount();
    // The same at the upper end: a tap at 5 is silent.
    if (count < kFlowerCount) setSelectedCount(count + 1);
}

void SettingGaugeView::slideMenuDidSelectCount(VNSlideMenu* menu, int count)
{
    (void)menu;
    // Without a delegate the count still changes but is reported to nobody, which is how an owner
    // sets the first value quietly.
    if (m_gaugeDelegate) m_gaugeDelegate->settingGaugeViewDidChangeCount(this, count);
}
