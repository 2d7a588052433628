/*
 * Builds the route selection menu once in init and leaves it through scene changes. Every route
 * button ends in openCharacter, which pushes a page on top, so this screen stays alive below and
 * onEnter runs again on the return. The prologue, and back in next-story mode, replace the scene
 * instead. The heroine's name lives in the game data; the label is only a copy that onEnter
 * refreshes. The lock states of the last two routes are read in init alone, so they stay as they
 * were when the screen was built.
 */
#include "shell/ScenarioSelectScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/CharaInfoScene.hpp"
#include "shell/HeroineName.hpp"
#include "shell/NameEditScene.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

namespace {
constexpr float kPictureScale = 0.375f;
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kNameKey = "想い出.想い出用名";
constexpr const char* kUnlockHelp = "ヘルプ・その他_キャラクターの解禁";
constexpr int kButtonSound = 0;
constexpr int kRequestTitle = -2;
constexpr int kNewGame = -1;

// Falls back to the default name when the stored value is not a string, so the label has a text
// even before a name was saved.
std::string storedName()
{
    engine::Value name = GameDataUtil::getGameDataObject(kNameKey);
    return name.isString() ? name.asString() : std::string(heroine_name::kDefaultName);
}

engine::RefPtr<VNMenuItemImage> button(const char* normal, const char* pressed, std::function<void()> action)
{
    // The menu calls back with the tapped item; the wrapper drops it, so callers can pass an
    // action without parameters.
    return VNMenuItemImage::create(normal, pressed, [action = std::move(action)](engine::MenuItem*) { action(); });
}
} // namespace

engine::RefPtr<engine::Scene> ScenarioSelectScene::scene()
{
    // The temporary RefPtr lives until the end of the full expression, which keeps the new layer
    // alive while createWith takes it.
    return engine::Scene::createWith(create(false).get());
}

engine::RefPtr<engine::Scene> ScenarioSelectScene::sceneWithNextStory()
{
    return engine::Scene::createWith(create(true).get());
}

engine::RefPtr<ScenarioSelectScene> ScenarioSelectScene::create(bool nextStory)
{
    return engine::adoptIfInit(new ScenarioSelectScene(), &ScenarioSelectScene::init, nextStory);
}

bool ScenarioSelectScene::init(bool nextStory)
{
    if (!NavigationScene::init()) return false;
    m_nextStoryMode = nextStory;
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath("in/title/title_story.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // One button: its pictures, its lock state and the handler to run. The handler is a member
    // pointer, so the table can name methods without binding this.
    struct Route {
        const char* normal;
        const char* pressed;
        const char* locked;   // null: never locked
        bool unlocked;
        void (ScenarioSelectScene::*action)();
    };
    // The order here fixes both the place on screen and the tag, index + 1. It is not the
    // character number: the sixth entry runs onChara6, which opens character 7.
    const Route routes[kRouteButtonCount] = {
        {"in/start/hajime_suzaku02_off.pg", "in/start/hajime_suzaku02_on.pg", nullptr, true,
         &ScenarioSelectScene::onChara1},
        {"in/start/hajime_byakko02_off.pg", "in/start/hajime_byakko02_on.pg", nullptr, true,
         &ScenarioSelectScene::onChara2},
        {"in/start/hajime_genbu02_off.pg", "in/start/hajime_genbu02_on.pg", nullptr, true,
         &ScenarioSelectScene::onChara3},
        {"in/start/hajime_seiryu02_off.pg", "in/start/hajime_seiryu02_on.pg", nullptr, true,
         &ScenarioSelectScene::onChara4},
        {"in/start/hajime_kirin02_off.pg", "in/start/hajime_kirin02_on.pg", nullptr, true,
         &ScenarioSelectScene::onChara5},
        {"in/start/hajime_houou02_off.pg", "in/start/hajime_houou02_on.pg", "in/start/hajime_houou03_off.pg",
         GameDataUtil::getEnableHououSei(), &ScenarioSelectScene::onChara6},
        {"in/start/hajime_hakuja02_off.pg", "in/start/hajime_hakuja02_on.pg", "in/start/hajime_hakuja03_off.pg",
         GameDataUtil::getEnableHakujaKyou(), &ScenarioSelectScene::onChara7},
    };
    // Centres the row of slots. With a visible width of 569 the seven slots take 7 * 67 = 469, so
    // left is 50 and the buttons start at x 50, 117, 184 and so on.
    const float left = (visible.width - kRouteButtonCount * kRouteButtonSpacing) / 2;
    for (int i = 0; i < kRouteButtonCount; ++i) {
        const Route& route = routes[i];
        const engine::Vec2 position{left + kRouteButtonSpacing * static_cast<float>(i), visible.height - 35};
        // The handler is copied into the lambda because routes is a local array that is gone by
        // the time a button is tapped.
        auto action = [this, f = route.action] { (this->*f)(); };
        // A locked route shows its locked picture and has no pressed one, since it is disabled
        // below.
        engine::RefPtr<engine::MenuItem> item =
            route.unlocked ? getCharaItem(route.normal, route.pressed, action, position)
                           : getCharaItem(route.locked, "", action, position);
        // A button that cannot be made leaves a gap: place and tag come from i, so the others keep
        // theirs.
        if (!item) continue;
        item->setEnabled(route.unlocked);
        menu->addChild(item.get(), 0, i + 1);
    }

    if (auto prologue = button("in/start/bt_prologue_off.pg", "in/start/bt_prologue_on.pg", [this] { onPrologue(); })) {
        prologue->setAnchorPoint({1, 0});
        prologue->setPosition(visible.width - 10, 5);
        prologue->setScale(kPictureScale);
        menu->addChild(prologue.get(), 0, kTagPrologue);
    }
    if (auto plate = VNSprite::create("in/start/top_charaname_change_bg.pg")) {
        plate->setAnchorPoint({0, 0});
        plate->setPosition(3, 3);
        plate->setScale(kPictureScale);
        addChild(plate.get());
    }
    m_nameLabel = engine::LabelBMFont::create(storedName(), kFont);
    // The label is required, unlike the pictures: onEnter and shownName use it without a check.
    if (!m_nameLabel) return false;
    m_nameLabel->setScale(0.56f);
    m_nameLabel->setAnchorPoint({0, 0});
    m_nameLabel->setPosition(55, 8);
    // Drawn at order 1, above the name plate at order 0.
    addChild(m_nameLabel.get(), 1);
    if (auto change = button("in/start/heroine_name_change_off.pg", "in/start/heroine_name_change_on.pg",
                             [this] { onNameChange(); })) {
        change->setAnchorPoint({0, 0});
        change->setPosition(135, 8);
        change->setScale(kPictureScale);
        menu->addChild(change.get(), 0, kTagNameChange);
    }
    addChild(menu.get(), 1, kTagMenu);
    return true;
}

engine::RefPtr<engine::MenuItem> ScenarioSelectScene::getCharaItem(const std::string& normal,
                                                                   const std::string& pressed,
                                                                   std::function<void()> action,
                                                                   const engine::Vec2& position)
{
    // The position is the top left corner because of the {0, 1} anchor, so the row hangs down from
    // 35 points below the top edge.
    auto item = VNMenuItemImage::create(normal, pressed, [action = std::move(action)](engine::MenuItem*) { action(); });
    if (!item) return nullptr;
    item->setAnchorPoint({0, 1});
    item->setPosition(position);
    item->setScale(kPictureScale);
    item->setSeNo(kButtonSound);
    return item;
}

void ScenarioSelectScene::onEnter()
{
    NavigationScene::onEnter();
    // The name entry may have changed the name since this screen was built.
    m_nameLabel->setString(storedName());
    // Logged after the label is refreshed, because shownName reads the label and not the store.
    engine::log("ScenarioSelectScene - entered, name %s%s", shownName().c_str(),
                m_nextStoryMode ? ", after a story" : "");
    int number = -1;
    // The unlock help opens only when its state is exactly 1; helpStateOf fills in the number that
    // showHelp needs.
    if (helpStateOf(kUnlockHelp, &number) == 1) showHelp(number);
}

std::string ScenarioSelectScene::shownName() const { return m_nameLabel->getString(); }

void ScenarioSelectScene::onBack()
{
    // After a story the request for the title replaces this scene; otherwise the base class
    // handles back.
    if (m_nextStoryMode) replaceNextScene(kRequestTitle);
    else NavigationScene::onBack();
}

void ScenarioSelectScene::openCharacter(int characterType)
{
    engine::log("ScenarioSelectScene - character %d", characterType);
    // Pushed, not replaced, so that back on the character's page can return here.
    pushNextScene(CharaInfoScene::scene(characterType).get());
}

void ScenarioSelectScene::onPrologue() { replaceNextScene(kNewGame, true); }

// Pushed as well: coming back runs onEnter, which puts the edited name in the label.
void ScenarioSelectScene::onNameChange() { pushNextScene(NameEditScene::scene().get()); }
