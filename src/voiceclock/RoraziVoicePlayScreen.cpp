/*
 * Stacks a banner and a divider under the header and gives the height left above the footer to a
 * one-row table. The screen is the table's data source and delegate, and the row takes its look
 * from the saved unlock state each time it is built. A press therefore changes nothing directly:
 * the finished post saves the state and reloads the table, and the rebuilt row picks it up.
 */
#include "voiceclock/RoraziVoicePlayScreen.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "app/bridge/SimpleAudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "story/script/EventUtil.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziTableViewCell2.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace {
constexpr float kBannerScale = 0.375f;
constexpr int kZBanner = 1;
} // namespace

RefPtr<Scene> RoraziVoicePlayScreen::scene(int characterIndex)
{
    auto screen = create(characterIndex);
    if (!screen) return nullptr;
    auto scene = Scene::create();
    scene->addChild(screen.get());
    return scene;
}

RefPtr<RoraziVoicePlayScreen> RoraziVoicePlayScreen::create(int characterIndex)
{
    return adoptIfInit(new RoraziVoicePlayScreen(), &RoraziVoicePlayScreen::init, characterIndex);
}

bool RoraziVoicePlayScreen::init(int characterIndex)
{
    log("RoraziVoicePlayScreen::init() - START");
    log("引継パラメータ%d", characterIndex);
    // Stored before the table exists, because tableCellAtIndex looks up the unlock state with it.
    m_parameter = characterIndex;
    if (!RoraziBaseScreen::init()) return false;
    setBackgroundImageWithPath("crono/bg/bg_rorazi.pg");
    setHeaderImageWithPath("crono/ui/head_bar_wood_black.pg");
    setTitleImageWithPath("crono/ui/head_bar_voice_setting.pg");
    creatBottomMenu();

    const Size visible = Director::shared().getVisibleSize();
    float top = rorazilist::headerBottom();
    // The fixed text takes 21 characters and a 32-bit index at most 11, so with the terminator 33
    // of the 40 bytes are used.
    char banner[40];
    std::snprintf(banner, sizeof banner, "crono/ui/voicetop_%d.pg", characterIndex);
    for (auto [path, tag] : {std::pair<std::string, int>{banner, kTagBanner}, {"crono/ui/bg_partition.pg", kTagPartition}}) {
        RefPtr<VNSprite> picture = VNSprite::create(path);
        if (!picture) {
            log("[Error] -- voice clock picture missing: %s, left out", path.c_str());
            continue;
        }
        picture->setScale(kBannerScale);
        picture->setAnchorPoint({0.5f, 1});
        picture->setPosition(visible.width / 2, top);
        addChild(picture.get(), kZBanner, tag);
        // The content size is unscaled, so the scale is applied here: a picture 200 high moves the
        // next one down by 75. A missing picture skips this step, and what follows closes the gap.
        top -= picture->getContentSize().height * kBannerScale;
    }
    const float bottom = rorazilist::footerTop();
    m_table = rorazilist::addTable(*this, this, this, Vec2(0, bottom), Size(visible.width, top - bottom), kTagTable);
    log("RoraziVoicePlayScreen::init() - END");
    return true;
}

Size RoraziVoicePlayScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(RoraziTableViewCell2::kWidth, RoraziTableViewCell2::kHeight);
}

unsigned RoraziVoicePlayScreen::numberOfCellsInTableView(TableView*) { return 1; }

RefPtr<TableViewCell> RoraziVoicePlayScreen::tableCellAtIndex(TableView* table, unsigned)
{
    RefPtr<RoraziTableViewCell2> cell;
    // An empty queue and a cell of another type both leave cell null, and a new one is made below.
    // A reused cell still has its old look, so everything is set again.
    if (RefPtr<TableViewCell> reused = table->dequeueCell())
        cell = RefPtr<RoraziTableViewCell2>(dynamic_cast<RoraziTableViewCell2*>(reused.get()));
    if (!cell) cell = RoraziTableViewCell2::create();
    cell->setBackground("crono/ui/bt_bg.pg");
    cell->setText("ツイッター解放ボイス");
    const bool open = RoraziUtils::isVoiceOpen(m_parameter, kShareSlot);
    cell->setOnClickBtn(open ? "crono/ui/voice_twitter.pg" : "crono/ui/voice_twitter2.pg",
                        open ? "crono/ui/voice_twitter_pressed.pg" : "crono/ui/voice_twitter2_pressed.pg",
                        kTagShareButton, [this](MenuItem* button) { onClickTwitter(button); });
    return cell;
}

void RoraziVoicePlayScreen::tableCellTouched(TableView*, TableViewCell*) {}

void RoraziVoicePlayScreen::onClickTwitter(MenuItem*)
{
    playSesy000();
    // The share text is looked up by story character number, while the unlock slot stays keyed by
    // the screen's own index.
    const int storyCharacter = RoraziUtils::getStoryCharacterNumber(m_parameter);
    const std::string text = EventUtil::getCharacterTypeToTwitterText(storyCharacter, {});
    NativeLauncher::postTwitter(text, this, &RoraziVoicePlayScreen::onTwitter);
}

void RoraziVoicePlayScreen::onTwitter()
{
    log("RoraziVoicePlayScreen::onTwitter - the share voice of %d opens", m_parameter);
    // Must come before the reload, which rebuilds the row from this state.
    RoraziUtils::setVoiceOpen(m_parameter, kShareSlot);
    if (m_table) rorazilist::reload(*m_table);
}

void RoraziVoicePlayScreen::onExit()
{
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    RoraziBaseScreen::onExit();
}
