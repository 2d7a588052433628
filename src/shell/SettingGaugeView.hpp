// SettingGaugeView: a five-flower gauge (180 × 30 points, positioned by its centre) with a slow
// and a fast button at its sides. Its value is the number of lit flowers, 0 to 5; touching or
// sliding over the flowers lights up to the one under the finger. Every count set, by the
// buttons, the flowers or setSelectedCount, reaches the delegate, so an owner that must not hear
// the first count sets it before it becomes the delegate.
#pragma once

#include "engine/scene/Layer.hpp"
#include "ui/VNSlideMenu.hpp"

#include <string>

class SettingGaugeView;

class SettingGaugeViewDelegate {
public:
    virtual ~SettingGaugeViewDelegate() = default;
    virtual void settingGaugeViewDidChangeCount(SettingGaugeView* gauge, int count) = 0;
};

class SettingGaugeView : public engine::Layer, public VNSlideMenuDelegate {
public:
    enum Tag { kTagFlowers = 10, kTagButtons = 11 };
    static constexpr int kFlowerCount = 5;
    static constexpr float kWidth = 180;
    static constexpr float kHeight = 30;
    static constexpr float kFlowerSpacing = 3;
    // The side buttons' centres: a little above the middle.
    static constexpr float kLeftButtonX = 30;
    static constexpr float kRightButtonX = 167;
    static constexpr float kButtonY = 17;

    // None when a picture cannot be loaded.
    static engine::RefPtr<SettingGaugeView> createWithSideImage(const std::string& leftImage,
                                                                const std::string& leftPressed,
                                                                const std::string& rightImage,
                                                                const std::string& rightPressed);
    bool initWithSideImage(const std::string& leftImage, const std::string& leftPressed,
                           const std::string& rightImage, const std::string& rightPressed);

    // Clamped to 0..5; the delegate hears it.
    void setSelectedCount(int count);
    int getSelectedCount() const;
    void onLeft();
    void onRight();

    // Borrowed: the delegate outlives the gauge.
    void setGaugeDelegate(SettingGaugeViewDelegate* delegate) { m_gaugeDelegate = delegate; }
    VNSlideMenu* getSlideMenu() const;

    void slideMenuDidSelectCount(VNSlideMenu* menu, int count) override;

protected:
    SettingGaugeView() = default;

private:
    SettingGaugeViewDelegate* m_gaugeDelegate = nullptr;
};
