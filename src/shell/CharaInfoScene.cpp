/*
 * Builds the page once, then swaps parts of it by tag: a change of character stores the new type,
 * replaces the panel and the story menu, and slides the pictures. Arrows and swipes share
 * changeCharacter(), which disables the arrow menu first; a timer as long as the slide enables it
 * again, so two changes cannot overlap. The menu's enabled flag is thus the lock for swipes too.
 * m_characterType must be set before setCharaType() and setStoryButtons() run, since both build
 * from it.
 */
#include "shell/CharaInfoScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/CharaInfoView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNSystemSound.hpp"

namespace {
constexpr float kPictureScale = 0.375f;
constexpr int kButtonSound = 0;
constexpr int kSwipeSound = 4;
constexpr int kRequestTitle = -2;
constexpr int kHakuja = 6;
constexpr int kHouou = 7;
// Stacking from back to front: the pictures slide beneath the panel, and the bottom bar and story
// buttons stay above both.
constexpr int kZPicture = 1;
constexpr int kZPanel = 2;
constexpr int kZFront = 3;

// Hakuja has no case because it is the fallback, the same one the panel's profiles use, so picture
// and panel agree on an unknown type.
const char* pictureOf(int type)
{
    switch (type) {
    case 1: return "in/start/caracter_suzaku.pg";
    case 2: return "in/start/caracter_byakko.pg";
    case 3: return "in/start/caracter_genbu.pg";
    case 4: return "in/start/caracter_seiryu.pg";
    case 5: return "in/start/caracter_kirin.pg";
    case kHouou: return "in/start/caracter_houou.pg";
    }
    return "in/start/caracter_hakuja.pg";
}

// The channel was given a plain pointer to the panel as its delegate, so this has to run while the
// panel still exists.
void stopProfileVoice()
{
    GameManager& manager = GameManager::sharedGameManager();
    manager.stopMusic(CharaInfoView::kVoiceChannel, 0.0f);
    manager.setMusicDelegate(CharaInfoView::kVoiceChannel, nullptr);
}
} // namespace

engine::RefPtr<engine::Scene> CharaInfoScene::scene(int characterType)
{
    return engine::Scene::createWith(create(characterType, false).get());
}

engine::RefPtr<engine::Scene> CharaInfoScene::sceneWithNextStory(int characterType)
{
    return engine::Scene::createWith(create(characterType, true).get());
}

engine::RefPtr<CharaInfoScene> CharaInfoScene::create(int characterType, bool nextStory)
{
    return engine::adoptIfInit(new CharaInfoScene(), &CharaInfoScene::initWithType, characterType, nextStory);
}

bool CharaInfoScene::initWithType(int characterType, bool nextStory)
{
    if (!NavigationScene::init()) return false;
    // The page shows hakuja for any other number, so its story buttons must start hakuja's parts.
    if (characterType < 1 || characterType > kHouou) {
        engine::log("[Error] CharaInfoScene - character %d is no route character: hakuja's page is shown",
                    characterType);
        characterType = kHakuja;
    }
    m_characterType = characterType;
    m_nextStoryMode = nextStory;
    engine::log("CharaInfoScene - character %d%s", m_characterType, m_nextStoryMode ? ", after a story" : "");
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath("in/title/title_cast.pg");
    setArrow([this] { onLeft(); }, [this] { onRight(); });
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    if (auto bar = VNSprite::create("in/start/hajimekara_bottom.pg")) {
        bar->setAnchorPoint({0.5f, 0});
        bar->setPosition(visible.width / 2, 0);
        bar->setScale(kPictureScale);
        addChild(bar.get(), kZFront);
    }
    // There is no earlier picture to slide out yet, so the first one goes straight to its place
    // and toNext has no effect.
    setCharaType(false, false);
    setStoryButtons();
    return true;
}

// The full round is 1, 2, 3, 4, 5, 7, 6 and back to 1: houou comes before hakuja although its
// number is higher. With houou closed, 5 wraps to 1.
int CharaInfoScene::nextCharacter(int type, bool hououOpen, bool hakujaOpen)
{
    switch (type) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return hououOpen ? kHouou : 1;
    case kHouou: return hakujaOpen ? kHakuja : 1;
    }
    return 1;
}

// From 1 it wraps to the end of the round: hakuja if open, else houou if open, else 5.
int CharaInfoScene::previousCharacter(int type, bool hououOpen, bool hakujaOpen)
{
    switch (type) {
    case 1: return hakujaOpen ? kHakuja : hououOpen ? kHouou : 5;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case kHouou: return 5;
    }
    return kHouou;
}

void CharaInfoScene::setCharaType(bool toNext, bool animated)
{
    // Has to come before the new panel is created: that panel starts its first voice on the same
    // channel while it is being built, and a later stop would silence it.
    stopProfileVoice();
    const engine::Size visible = engine::Director::shared().getVisibleSize();

    removeChildByTag(kTagPanel);
    if (auto panel = CharaInfoView::createWithType(m_characterType)) {
        panel->setAnchorPoint({1, 1});
        panel->setPosition(visible.width - 35, visible.height - 15);
        addChild(panel.get(), kZPanel, kTagPanel);
    }

    engine::Node* old = getChildByTag(kTagPicture);
    engine::RefPtr<engine::Sprite> picture = VNSprite::create(pictureOf(m_characterType));
    // A missing image leaves an empty sprite, so the tag and the slide still have a node to work
    // on.
    if (!picture) picture = VNSprite::create();
    picture->setScale(kPictureScale);
    picture->setAnchorPoint({0, 0});
    if (!animated) {
        if (old) removeChild(old);
        picture->setPosition(0, 0);
        addChild(picture.get(), kZPicture, kTagPicture);
        return;
    }
    // Next moves both pictures left, previous moves them right. On a screen 480 wide, next gives
    // away = −480: the old picture moves by −480 while the new one starts at +480 and ends at 0.
    const float away = toNext ? -visible.width : visible.width;
    if (old) {
        // Gives up kTagPicture, so the next change finds the incoming picture and not the one on
        // its way out.
        old->setTag(kTagLeavingPicture);
        old->runAction(engine::Sequence::create(engine::MoveBy::create(kSlideSeconds, {away, 0}),
                                                engine::CallFuncN::create([this](engine::Node* n) { endMoveChara(n); })));
    }
    picture->setPosition(-away, 0);
    addChild(picture.get(), kZPicture, kTagPicture);
    picture->runAction(engine::MoveTo::create(kSlideSeconds, {0, 0}));
}

// Runs as the last step of the leaving picture's sequence, which hands over the node itself, so no
// lookup by tag is needed.
void CharaInfoScene::endMoveChara(engine::Node* picture) { removeChild(picture); }

// The callbacks read m_characterType when tapped and would follow a change by themselves; the menu
// is rebuilt because the second button's enabled state belongs to one character.
void CharaInfoScene::setStoryButtons()
{
    removeChildByTag(kTagStoryMenu);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    if (auto first = VNMenuItemImage::create("in/start/bt_buyout01_02_off.pg", "in/start/bt_buyout01_02_on.pg",
                                             [this](engine::MenuItem*) { onFirstStory(); })) {
        first->setAnchorPoint({0, 0});
        first->setPosition(40, 10);
        first->setScale(kPictureScale);
        first->setSeNo(kButtonSound);
        menu->addChild(first.get(), 0, kTagFirstStory);
    }
    if (auto second = VNMenuItemImage::create("in/start/bt_buyout02_02_off.pg", "in/start/bt_buyout02_02_on.pg",
                                              "in/start/bt_buyout02_02_off_02.pg",
                                              [this](engine::MenuItem*) { onSecondStory(); })) {
        second->setAnchorPoint({1, 0});
        second->setPosition(visible.width - 40, 10);
        second->setScale(kPictureScale);
        // The first part's end saves this slot; a damaged one reads as none.
        second->setEnabled(GameDataUtil::getSaveData(kSecondPartLoad + m_characterType - 1).has_value());
        menu->addChild(second.get(), 0, kTagSecondStory);
    }
    addChild(menu.get(), kZFront, kTagStoryMenu);
}

// The type is within 1-7 here, because initWithType() replaces other numbers and the stepping
// functions return none, so the load is 100 to 106.
void CharaInfoScene::onFirstStory() { replaceNextScene(kFirstPartLoad + m_characterType - 1, true); }

void CharaInfoScene::onSecondStory()
{
    // The first button gets its sound through setSeNo(); the second is given none when built, so
    // its sound is started here.
    VNSystemSound::play(kButtonSound);
    replaceNextScene(kSecondPartLoad + m_characterType - 1, true);
}

void CharaInfoScene::onRight()
{
    changeCharacter(nextCharacter(m_characterType, GameDataUtil::getEnableHououSei(), GameDataUtil::getEnableHakujaKyou()),
                    true);
}

void CharaInfoScene::onLeft()
{
    changeCharacter(
        previousCharacter(m_characterType, GameDataUtil::getEnableHououSei(), GameDataUtil::getEnableHakujaKyou()),
        false);
}

void CharaInfoScene::changeCharacter(int characterType, bool toNext)
{
    setArrowsEnabled(false);
    m_characterType = characterType;
    engine::log("CharaInfoScene - character %d", m_characterType);
    setCharaType(toNext, true);
    setStoryButtons();
    // The panel and the story buttons already belong to the new character; only the arrows and
    // swipes wait for this timer.
    scheduleOnce("endSetChara", [this](float) { endSetChara(); }, kSlideSeconds);
}

void CharaInfoScene::endSetChara() { setArrowsEnabled(true); }

// Also false when there is no arrow menu, so swipes are refused then as well.
bool CharaInfoScene::areArrowsEnabled() const
{
    auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagArrowMenu));
    return menu && menu->isEnabled();
}

void CharaInfoScene::setArrowsEnabled(bool enabled)
{
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagArrowMenu))) menu->setEnabled(enabled);
}

void CharaInfoScene::xtSwipeGesture(int direction, float, float)
{
    // A swipe does not pass through the menu, so the arrows' lock has to be asked for here.
    if (!areArrowsEnabled()) return;
    if (direction == kSwipeLeft) {
        VNSystemSound::play(kSwipeSound);
        onLeft();
    } else if (direction == kSwipeRight) {
        VNSystemSound::play(kSwipeSound);
        onRight();
    }
}

void CharaInfoScene::onBack()
{
    if (m_nextStoryMode) replaceNextScene(kRequestTitle);
    else NavigationScene::onBack();
}

void CharaInfoScene::onExit()
{
    // The story buttons and back do not stop the voice themselves; it ends here, before the base
    // class takes the page down.
    stopProfileVoice();
    NavigationScene::onExit();
}
