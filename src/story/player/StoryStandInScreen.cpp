/*
 * Builds a coloured layer with a centred title and a back button, and wraps it in a scene ready
 * for the director. Going back pops that scene once per visit, guarded by a flag that entering the
 * screen resets.
 */
#include "story/player/StoryStandInScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNMenuItemImage.hpp"

namespace {
constexpr float kImageScale = 0.375f;
constexpr int kBackSound = 3;
} // namespace

engine::RefPtr<engine::Scene> StoryStandInScreen::scene(const std::string& name)
{
    auto scene = engine::Scene::create();
    auto layer = create(name);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<StoryStandInScreen> StoryStandInScreen::create(const std::string& name)
{
    return engine::adoptIfInit(new StoryStandInScreen(), &StoryStandInScreen::init, name);
}

bool StoryStandInScreen::init(const std::string& name)
{
    // The base init comes first because the layout below reads the layer's content size.
    if (!initWithColor(engine::Color4B(22, 32, 62, 255))) return false;
    m_name = name;
    const engine::Size size = getContentSize();
    // A title or button that cannot be created is left out, and init still succeeds.
    if (auto title = engine::LabelBMFont::create(name + " (stand-in)", "testFont.fnt")) {
        title->setScale(0.56f);
        title->setPosition(size.width / 2, size.height / 2);
        addChild(title.get());
    }
    if (auto back = VNMenuItemImage::create("in/menu/bt_back.pg", "in/menu/bt_back_on.pg",
                                            [this](engine::MenuItem*) { onBack(); })) {
        back->setSeNo(kBackSound);
        back->setScale(kImageScale);
        // Anchoring at the top right corner keeps the whole button inside the layer when it is
        // placed at the full width and height.
        back->setAnchorPoint({1, 1});
        back->setPosition(size.width, size.height);
        addChild(engine::Menu::create({back.get()}).get());
    }
    return true;
}

void StoryStandInScreen::onEnter()
{
    engine::LayerColor::onEnter();
    // Cleared on every entry, or a layer entered again after leaving would ignore its back button.
    m_leaving = false;
    engine::log("[Placeholder] %s screen entered", m_name.c_str());
}

void StoryStandInScreen::onBack()
{
    // A second tap during the fade would otherwise pop another scene.
    if (m_leaving) return;
    m_leaving = true;
    engine::Director::shared().popScene(engine::TransitionFade::maker(kFadeSeconds));
}
