/*
 * Shows the extras' menu, but first announces the bonus stills that have fallen due. init builds
 * the menu hidden and calls checkStillOpen, which opens at most one still and shows its box, or
 * brings up the menu when none is due. A tap on the screen fades the box out, and the end of that
 * fade calls checkStillOpen again, so several stills are announced one after the other before the
 * menu appears. m_ruleDone carries the progress through this chain.
 */
#include "shell/OmakeMenuScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/OmakeCharaSelectScene.hpp"
#include "shell/OmakeMusicScene.hpp"
#include "stage/EventBoxNode.hpp"
#include "story/script/StringUtil.hpp"
#include "ui/VNMenuItemImage.hpp"

namespace {
constexpr float kPictureScale = 0.375f;
constexpr int kButtonSound = 0;
constexpr int kZMenu = 10;

// A flag read through its definition: a name that resolves to nothing never counts as set.
bool flagIsSet(const char* expression) { return GameDataUtil::getGameDataObject(expression).asInt() != 0; }
} // namespace

const std::array<OmakeMenuScene::BonusRule, OmakeMenuScene::kBonusRuleCount>& OmakeMenuScene::bonusRules()
{
    // Each rule holds the definition naming the album row, the events that must all have been
    // seen, and the text of the box. Rules are tried in this order, which is also the order of the
    // announcements. Event slots left empty are null, and checkStillOpen skips them.
    static const std::array<BonusRule, kBonusRuleCount> rules = {{
        {"スチル・ちみっこ主人公",
         {"想い出イベント鑑賞済・オープニング_天主", "想い出イベント鑑賞済・密命３章01行動4",
          "想い出イベント鑑賞済・共通３章内", "想い出イベント鑑賞済・鳳凰恋必須０２"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ主人公」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ朱雀", {"想い出イベント鑑賞済・朱雀恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ朱雀」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ白虎", {"想い出イベント鑑賞済・白虎恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ白虎」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ玄武", {"想い出イベント鑑賞済・玄武恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ玄武」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ青龍", {"想い出イベント鑑賞済・青龍恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ青龍」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ麒麟", {"想い出イベント鑑賞済・麒麟恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ麒麟」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ師匠", {"想い出イベント鑑賞済・師匠恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ白蛇」が\n鑑賞可能になりました"},
        {"スチル・ちみっこ鳳凰", {"想い出イベント鑑賞済・鳳凰恋ＥＤ"},
         "回想録のイベントを集めたので\n画像集でスチル「特典・ちみっこ鳳凰」が\n鑑賞可能になりました"},
    }};
    return rules;
}

engine::RefPtr<engine::Scene> OmakeMenuScene::scene()
{
    return engine::Scene::createWith(create().get());
}

engine::RefPtr<OmakeMenuScene> OmakeMenuScene::create()
{
    return engine::adoptIfInit(new OmakeMenuScene(), &OmakeMenuScene::init);
}

bool OmakeMenuScene::init()
{
    engine::log("OmakeMenuScene::init() - START");
    if (!NavigationScene::init()) return false;
    setBackgroundImageWithPath("bg/bg_sys_memory_op2.pg");
    setTitleImageWithPath("in/title/title_omake.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    struct Button {
        ButtonTag tag;
        const char* normal;
        const char* pressed;
        float fromTop;
        void (OmakeMenuScene::*action)();
    };
    const Button buttons[] = {
        {kStills, "in/omake/omake_cap_off.pg", "in/omake/omake_cap_on.pg", 70, &OmakeMenuScene::onStills},
        {kStories, "in/omake/omake_kaisouroku_off.pg", "in/omake/omake_kaisouroku_on.pg", 125, &OmakeMenuScene::onStories},
        {kSounds, "in/omake/omake_sound_off.pg", "in/omake/omake_sound_on.pg", 180, &OmakeMenuScene::onSounds},
    };
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (const Button& b : buttons) {
        // Copied out of the array, because the array is local to init while the item's callback
        // lives on after it.
        auto action = b.action;
        auto item = VNMenuItemImage::create(b.normal, b.pressed, [this, action](engine::MenuItem*) { (this->*action)(); });
        if (!item) continue;
        item->setScale(kPictureScale);
        item->setSeNo(kButtonSound);
        item->setPosition(visible.width / 2, visible.height - b.fromTop);
        menu->addChild(item.get(), 0, b.tag);
    }
    // Hidden, with the back button off, until showMenu undoes both. The menu has to be added
    // before checkStillOpen is called, because showMenu finds it by its tag and would otherwise
    // leave it hidden. Touches are on for the taps that close a box.
    menu->setVisible(false);
    addChild(menu.get(), kZMenu, kTagMenu);
    setEnableBackButton(false);
    setTouchEnabled(true);
    checkStillOpen();
    engine::log("OmakeMenuScene::init() - END");
    return true;
}

bool OmakeMenuScene::checkStillOpen()
{
    const auto& rules = bonusRules();
    for (int i = 0; i < kBonusRuleCount; ++i) {
        if (m_ruleDone[i]) continue;
        const BonusRule& rule = rules[i];
        // An unresolved name would read album row 0 and open an unrelated still.
        const std::string* row = GameDataUtil::findDefinitionToValue(rule.still);
        if (!row || !StringUtil::isIntegerString(*row)) {
            engine::log("[Error] -- bonus still %d: \"%s\" names no album row, rule skipped", i + 1, rule.still);
            m_ruleDone[i] = true;
            continue;
        }
        const int albumRow = StringUtil::intValue(*row);
        if (GameDataUtil::getAlbumFlg(albumRow)) continue;
        bool due = true;
        // One event not yet seen is enough to hold the still back: with three of the first rule's
        // four set, due ends false and the loop goes on to the next rule.
        for (const char* event : rule.events)
            if (event && !flagIsSet(event)) due = false;
        if (!due) continue;

        // Marked before the flag is written: if the flag does not take, getAlbumFlg stays 0, and
        // without this mark each tap would bring the same box back and the menu would never
        // appear.
        m_ruleDone[i] = true;
        GameDataUtil::setAlbumFlg(albumRow, 1);
        if (!GameDataUtil::getAlbumFlg(albumRow))
            engine::log("[Error] -- bonus still %d: album flag %d could not be stored, announced this once", i + 1,
                        albumRow);
        engine::log("OmakeMenuScene - bonus still %d (album row %d) opened", i + 1, albumRow);
        showBox(rule.message);
        // Saved for each still, not at the end of the chain, since the next check comes only after
        // a tap and the player may leave before that.
        GameDataUtil::saveSystemMemoryData();
        return true;
    }
    showMenu();
    return false;
}

void OmakeMenuScene::showBox(const char* message)
{
    auto box = EventBoxNode::create();
    if (!box) {
        showMenu();   // the flag is stored; only the announcement is lost
        return;
    }
    box->setTextAndWordList(message, {});
    box->sizeToTextFit();
    box->setAnchorPoint({0.5f, 0.5f});
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    box->setPosition(visible.width / 2, visible.height / 2);
    // Starts fully transparent, so that the fade to 255 makes the box appear gradually.
    box->setOpacity(0);
    addChild(box.get(), kBoxZ, kTagBox);
    box->runAction(engine::FadeTo::create(kBoxFadeSeconds, 255).get());
}

void OmakeMenuScene::xtTouchesEnded(const engine::Vec2& point)
{
    (void)point;
    auto* box = dynamic_cast<EventBoxNode*>(getChildByTag(kTagBox));
    if (!box) return;
    // Re-tagged so that a tap during the fade finds no box and the next one can take tag 10.
    box->setTag(kTagLeavingBox);
    // Ends a fade-in that is still running, which would otherwise work on the opacity against the
    // fade-out below.
    box->stopAllActions();
    box->runAction(engine::Sequence::create(engine::FadeTo::create(kBoxFadeSeconds, 0),
                                            engine::CallFuncN::create([this](engine::Node* node) {
                                                // The node passed in is the box that runs the
                                                // sequence, so the cast holds. It is dismissed
                                                // before the next check, which may add a new box or
                                                // show the menu.
                                                static_cast<EventBoxNode*>(node)->dismiss();
                                                checkStillOpen();
                                            }))
                       .get());
}

void OmakeMenuScene::onEnter()
{
    NavigationScene::onEnter();
    // The bonus rules are not checked on entering; that happens in init and after each box.
    engine::log("OmakeMenuScene - entered");
}

void OmakeMenuScene::showMenu()
{
    // The one place that makes the menu usable: reached when no rule is due, or when a box cannot
    // be created, so that the player is not left on a screen without controls.
    if (engine::Node* menu = getChildByTag(kTagMenu)) menu->setVisible(true);
    setEnableBackButton(true);
}

// The album and the story replay share one select page and differ only in the type passed.
void OmakeMenuScene::onStills() { pushNextScene(OmakeCharaSelectScene::scene(kOmakeCharaSelectTypeStill).get()); }
void OmakeMenuScene::onStories() { pushNextScene(OmakeCharaSelectScene::scene(kOmakeCharaSelectTypeStory).get()); }
void OmakeMenuScene::onSounds() { pushNextScene(OmakeMusicScene::scene().get()); }
