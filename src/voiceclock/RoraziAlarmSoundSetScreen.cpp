/*
 * Lists one character's voices, plays previews and stores the chosen voice. Each row in m_rows
 * carries its playing and chosen flags, from which the cells are drawn, while m_playingRow holds
 * the index of the previewed row or kNoRow. onClickPlay() starts a preview; playOff() ends it,
 * whether the cause is a tap, another row starting or the engine reporting a stop, so that flag,
 * index and channel change together. Choosing a voice stores it before the scene is popped, and
 * onExit() silences the channel.
 */
#include "voiceclock/RoraziAlarmSoundSetScreen.hpp"

#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziAlarmSoundTableViewCell.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace {
constexpr float kBannerScale = 0.375f;
constexpr float kTableBottom = 0;
}

RefPtr<Scene> RoraziAlarmSoundSetScreen::scene(int characterIndex) { return rorazilist::sceneOf(create(characterIndex)); }

RefPtr<RoraziAlarmSoundSetScreen> RoraziAlarmSoundSetScreen::create(int characterIndex)
{
    return adoptIfInit(new RoraziAlarmSoundSetScreen(), &RoraziAlarmSoundSetScreen::init, characterIndex);
}

bool RoraziAlarmSoundSetScreen::init(int characterIndex)
{
    log("RoraziAlarmSoundSetScreen::init() - START");
    log("引継パラメータ%d", characterIndex);
    // Set ahead of the base init(), so the value is already in place while that runs.
    m_parameter = characterIndex;
    if (!RoraziBaseScreen::init()) return false;
    rorazilist::setFrame(*this, "crono/ui/head_bar_alarm_setting.pg");
    const Size visible = Director::shared().getVisibleSize();
    // The running upper edge for the next element. With a visible height of 480 it starts at 430;
    // a banner 160 high takes 160 * 0.375 = 60 and leaves 370 for what follows.
    float top = visible.height - 50;
    char banner[40];
    std::snprintf(banner, sizeof banner, "crono/ui/voicetop_%d.pg", characterIndex);
    // Without the cast the list would hold a char* and a const char*, and its element type could
    // not be deduced.
    for (const char* path : {static_cast<const char*>(banner), "crono/ui/bg_partition.pg"}) {
        RefPtr<VNSprite> picture = VNSprite::create(path);
        if (!picture) {
            log("[Error] -- voice picker picture missing: %s, left out", path);
            // Skipping leaves top unchanged, so the elements below move up into the free space.
            continue;
        }
        picture->setScale(kBannerScale);
        // Anchored at the middle of its upper edge, so the picture hangs down from top.
        picture->setAnchorPoint({0.5f, 1});
        picture->setPosition(visible.width / 2, top);
        addChild(picture.get(), 1);
        top -= picture->getContentSize().height * kBannerScale;
    }
    // Loaded before the table is added, because the table's callbacks read count and contents from
    // m_rows.
    m_rows = RoraziUtils::getAlarmSoundData(characterIndex);
    m_table = rorazilist::addTable(*this, this, this, Vec2(0, kTableBottom), Size(visible.width, top - kTableBottom),
                                   kTableTag, false);
    if (!m_table) return false;
    log("RoraziAlarmSoundSetScreen::init() - END");
    return true;
}

Size RoraziAlarmSoundSetScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(RoraziAlarmSoundTableViewCell::kWidth, RoraziAlarmSoundTableViewCell::kHeight);
}

unsigned RoraziAlarmSoundSetScreen::numberOfCellsInTableView(TableView*) { return static_cast<unsigned>(m_rows.size()); }

RefPtr<TableViewCell> RoraziAlarmSoundSetScreen::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<TableViewCell> reused = table->dequeueCell();
    RefPtr<RoraziAlarmSoundTableViewCell> cell(dynamic_cast<RoraziAlarmSoundTableViewCell*>(reused.get()));
    if (!cell) cell = RoraziAlarmSoundTableViewCell::create();
    if (idx >= m_rows.size()) return cell;
    const RoraziAlarmSoundSetBean& row = *m_rows[idx];
    cell->setIndex(row.getSoundId());
    cell->setTitle(row.getTitle());
    const bool playing = row.isPlay();
    // The row index is passed as the tag because onClickPlay() reads it back as a position in
    // m_rows; a voice id would not serve there.
    cell->setPlayBtn(playing ? "crono/ui/btn_sound_stop.pg" : "crono/ui/btn_sound_play.pg",
                     playing ? "crono/ui/btn_sound_play.pg" : "crono/ui/btn_sound_stop.pg", static_cast<int>(idx),
                     [this](MenuItem* b) { onClickPlay(b); });
    // Captured by value, since the tap comes long after this method has returned. The cell gives
    // every set button the same tag, so the voice id is written to the button only at the tap,
    // just before onSetSound() reads it.
    const int voiceId = row.getSoundId();
    cell->setSetBtn(row.isSelected() ? "crono/ui/alarm_voiceset.pg" : "crono/ui/alarm_voiceset_off.pg",
                    "crono/ui/alarm_voiceset_on.pg", [this, voiceId](MenuItem* b) {
                        b->setTag(voiceId);
                        onSetSound(b);
                    });
    return cell;
}

void RoraziAlarmSoundSetScreen::onClickPlay(MenuItem* button)
{
    const int row = button->getTag();
    log("onClickPlay index:%d", row);
    log("count:%d", static_cast<int>(m_rows.size()));
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    RoraziAlarmSoundSetBean& bean = *m_rows[row];
    log("id:%d FileName:%s", bean.getSoundId(), bean.getFileName().c_str());
    // A tap on the row that is playing only stops it.
    if (bean.isPlay()) {
        playOff();
        return;
    }
    // Has to run before m_playingRow is overwritten, because playOff() clears the flag of the row
    // named there. If row 2 plays and row 5 is tapped, row 2 is reset first and then 5 is stored.
    if (m_playingRow != kNoRow) playOff();
    m_playingRow = row;
    bean.setPlayFlg(true);
    GameManager& manager = GameManager::sharedGameManager();
    // Set after playOff(), which removes the delegate, and before the sound starts, so that its
    // end is reported here.
    manager.setMusicDelegate(kVoiceChannel, this);
    manager.playMusic(kVoiceChannel, RoraziAssets::voice(bean.getFileName()), manager.getVoiceVolume(), 0.0f);
}

void RoraziAlarmSoundSetScreen::playOff()
{
    if (m_playingRow >= 0 && m_playingRow < static_cast<int>(m_rows.size())) {
        m_rows[m_playingRow]->setPlayFlg(false);
        // The toggle of the row shows play again.
        if (m_table) {
            // A row without a live cell gives null and is skipped; its flag is already cleared,
            // and tableCellAtIndex() reads that when it builds the row again.
            if (auto* cell = dynamic_cast<RoraziAlarmSoundTableViewCell*>(m_table->cellAtIndex(m_playingRow))) {
                if (MenuItemToggle* toggle = cell->getPlayButton()) toggle->setSelectedIndex(0);
            }
        }
    }
    // Cleared before the sound is stopped: if the stop is reported back, soundEngineDidStoped()
    // finds kNoRow and does not enter playOff() again.
    m_playingRow = kNoRow;
    GameManager& manager = GameManager::sharedGameManager();
    manager.setMusicDelegate(kVoiceChannel, nullptr);
    manager.stopMusic(kVoiceChannel, 0.0f);
}

void RoraziAlarmSoundSetScreen::soundEngineDidStoped(SoundEngine*, int channel)
{
    if (channel == kVoiceChannel && m_playingRow != kNoRow) playOff();
}

void RoraziAlarmSoundSetScreen::onSetSound(MenuItem* button)
{
    // Keeps a second tap from popping another scene.
    button->setEnabled(false);
    playSesy001();
    // The choice is stored before popScene(), so the editor finds it when it comes back.
    chooseVoice(button->getTag());
    userActionControl();
    Director::shared().popScene();
}

void RoraziAlarmSoundSetScreen::chooseVoice(int voiceId)
{
    // The character is derived from the voice id rather than from the screen's parameter, so the
    // two stored values belong together.
    RoraziUtils::setTemporaryCharacterId(RoraziUtils::getCharacterId(voiceId));
    RoraziUtils::setTemporarySoundId(voiceId);
}

void RoraziAlarmSoundSetScreen::onExit()
{
    GameManager& manager = GameManager::sharedGameManager();
    // The manager was handed a plain pointer to this screen, so it is taken back before the screen
    // goes away.
    manager.setMusicDelegate(kVoiceChannel, nullptr);
    manager.stopMusic(kVoiceChannel, 0.0f);
    RoraziBaseScreen::onExit();
}
