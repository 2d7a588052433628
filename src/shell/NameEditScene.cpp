/*
 * Lets the player change a name through the host's text entry and stores it when the done button
 * is pressed. The label is itself the current value: it starts from the memory data,
 * didExitTextField() overwrites it with the checked text, and onInputDone() reads it back. Between
 * the tap and the host's answer, m_editing and the overlay keep the screen from reacting to
 * further taps. Where the scene leads afterwards depends on m_omakeMode and the ClearPrologue
 * setting.
 */
#include "shell/NameEditScene.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/HeroineName.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNStretchSprite.hpp"
#include "ui/VNString.hpp"

namespace {
constexpr float kPictureScale = 0.375f;
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kNameKey = "想い出.想い出用名";
constexpr const char* kHelpDefinition = "ヘルプ・システム_名前入力";
constexpr int kDoneSound = 0;
constexpr int kRequestPrologue = -1;
const engine::Size kFieldSize{200, 38};
const engine::Rect kFieldCentre{10, 11, 86, 85};

// A missing or non-text entry yields the default name, so init has a text to build the label from.
std::string storedName()
{
    engine::Value name = GameDataUtil::getGameDataObject(kNameKey);
    return name.isString() ? name.asString() : std::string(heroine_name::kDefaultName);
}
} // namespace

engine::RefPtr<engine::Scene> NameEditScene::scene() { return sceneOmakeStory(false); }

engine::RefPtr<engine::Scene> NameEditScene::sceneOmakeStory(bool omake)
{
    // The temporary from create() lives until the end of the full expression, so the layer is
    // still held while createWith() takes it.
    return engine::Scene::createWith(create(omake).get());
}

engine::RefPtr<NameEditScene> NameEditScene::create(bool omake)
{
    return engine::adoptIfInit(new NameEditScene(), &NameEditScene::initWithOmakeStory, omake);
}

bool NameEditScene::initWithOmakeStory(bool omake)
{
    if (!NavigationScene::init()) return false;
    m_omakeMode = omake;
    setBackgroundImageWithPath("bg/bg_sys_story_00.pg");
    setTitleImageWithPath("in/title/title_caraname.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();

    if (auto heroine = VNSprite::create("in/start/caracter_sayane.pg")) {
        heroine->setAnchorPoint({0, 0});
        heroine->setPosition(-30, 0);
        heroine->setScale(0.3f);
        addChild(heroine.get());
    }
    const engine::Vec2 fieldCentre{visible.width / 2, visible.height / 2 - 2};
    // Worked out from the constants and not from the picture, so the field can be tapped even when
    // its picture is missing. At 480 × 270 the centre is (240, 133) and the rectangle starts at
    // (140, 114).
    m_inputRect = {fieldCentre.x - kFieldSize.width / 2, fieldCentre.y - kFieldSize.height / 2, kFieldSize.width,
                   kFieldSize.height};
    if (auto field = VNStretchSprite::createWithFile("in/start/form_00.pg", kFieldCentre)) {
        // Divided by the scale set next, so the field ends up at its intended size: 200 / 0.375 is
        // about 533, and 533 × 0.375 is 200 again.
        field->setContentSize({kFieldSize.width / kPictureScale, kFieldSize.height / kPictureScale});
        field->setScale(kPictureScale);
        field->setPosition(fieldCentre);
        addChild(field.get());
    }
    if (auto done = VNMenuItemImage::create("in/start/bt_input.pg", "in/start/bt_input_off.pg",
                                            [this](engine::MenuItem*) { onInputDone(); })) {
        done->setAnchorPoint({1, 0.5f});
        done->setPosition(visible.width - 5, visible.height / 2);
        done->setScale(kPictureScale);
        done->setSeNo(kDoneSound);
        auto menu = engine::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(done.get());
        addChild(menu.get(), 1);
    }
    if (auto prompt = engine::LabelBMFont::create("主人公名を入力してください（4文字まで）", kFont)) {
        prompt->setScale(0.47f);
        prompt->setAnchorPoint({1, 0});
        prompt->setPosition(visible.width - 3, 3);
        addChild(prompt.get(), 1);
    }
    if (auto allowed = VNString::createWithContentsOfFile(kAllowedCharactersPath)) {
        m_allowedCharacters = allowed->getString();
    } else {
        engine::log("[Error] NameEditScene - %s could not be read: every name character is rejected",
                    kAllowedCharactersPath);
    }
    m_nameLabel = engine::LabelBMFont::create(storedName(), kFont);
    // Unlike the pictures above, the label is required: currentName() dereferences it without a
    // test.
    if (!m_nameLabel) return false;
    m_nameLabel->setScale(0.65f);
    m_nameLabel->setColor({0, 0, 0});
    m_nameLabel->setAnchorPoint({0, 0.5f});
    m_nameLabel->setPosition(150, visible.height / 2);
    addChild(m_nameLabel.get(), 2);
    return true;
}

void NameEditScene::onEnter()
{
    NavigationScene::onEnter();
    engine::log("NameEditScene - entered, name %s", currentName().c_str());
    // A missing definition or state returns -1, which is not 0, so no help opens. Once showHelp()
    // has recorded the page as 2, later entries skip it.
    int number = -1;
    // This screen's help is due at state 0, not 1 as elsewhere.
    if (helpStateOf(kHelpDefinition, &number) == 0) showHelp(number);
}

std::string NameEditScene::currentName() const { return m_nameLabel->getString(); }

void NameEditScene::xtTouchesEnded(const engine::Vec2& point)
{
    // A second tap while the host's entry is open is dropped, so only one entry runs at a time.
    if (m_editing || !m_inputRect.containsPoint(point)) return;
    m_editing = true;
    // Stays up until didExitTextField() dismisses it; every path through that method must reach
    // the dismissal.
    showOverlay(false);
    NativeLauncher::showTextField(currentName(), this, &NameEditScene::didExitTextField);
}

void NameEditScene::didExitTextField(engine::Node*, const std::string& text)
{
    m_editing = false;
    engine::log("get : %s", text.c_str());
    heroine_name::Result result = heroine_name::resolve(text, m_allowedCharacters);
    if (!result.rejected.empty())
        NativeLauncher::showAlertView(std::nullopt, heroine_name::rejectionMessage(result.rejected), "閉じる");
    // Set whether or not anything was rejected: the label takes the name resolve() settled on,
    // never the raw text.
    m_nameLabel->setString(result.name);
    dismissOverlay();
}

void NameEditScene::onInputDone()
{
    const std::string name = currentName();
    engine::log("text : %s", name.c_str());
    // The memory data is changed before it is saved, or the save would miss the new name. The
    // temporary name is set as well, for the story that follows.
    GameDataUtil::setSubstituteGameData(engine::Value(name), kNameKey);
    GameDataUtil::saveSystemMemoryData();
    GameManager::sharedGameManager().setTmpHeroineName(name);
    if (m_omakeMode || engine::UserDefaults::shared().getBool("ClearPrologue", false)) {
        onBack();
        return;
    }
    // With `load` true the -1 is a load number for the story player; without it the same -1 would
    // ask the root for the logo.
    replaceNextScene(kRequestPrologue, true);
}
