/*
 * Builds the character list for choosing an alarm voice on top of the shared character screen. The
 * base supplies rows and cells; this class adds the voice counts, marks the current choice and
 * sends a tap on to the sound picker. Row index and character index are the same number
 * throughout.
 */
#include "voiceclock/RoraziAlamSelectCharacter.hpp"

#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

RefPtr<Scene> RoraziAlamSelectCharacter::scene() { return rorazilist::sceneOf(create()); }

RefPtr<RoraziAlamSelectCharacter> RoraziAlamSelectCharacter::create()
{
    return adoptIfInit(new RoraziAlamSelectCharacter(), &RoraziAlamSelectCharacter::init);
}

bool RoraziAlamSelectCharacter::init()
{
    return initList("RoraziAlamSelectCharacter", "crono/ui/head_bar_alarm_setting.pg", Layout::Pushed);
}

int RoraziAlamSelectCharacter::getSoundCount(int characterIndex)
{
    return characterIndex == RoraziUtils::kCharacterCount - 1 ? 100 : 106;
}

std::vector<RefPtr<RoraziListBean>> RoraziAlamSelectCharacter::createRows() const
{
    std::vector<RefPtr<RoraziListBean>> rows = createLsitData();
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        // An unavailable character keeps the row text createLsitData gave it.
        if (!RoraziUtils::isCharacterAvailable(index)) continue;
        char text[32];
        // Two ints of at most 11 characters, three signs and the terminator need 26 bytes, so 32
        // is enough. A row reads like "(12/106)".
        std::snprintf(text, sizeof text, "(%d/%d)", RoraziUtils::getOpenVoiceCount(index), getSoundCount(index));
        rows[static_cast<std::size_t>(index)]->setText(text);
    }
    return rows;
}

RefPtr<TableViewCell> RoraziAlamSelectCharacter::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<TableViewCell> cell = RoraziCharacterListScreen::tableCellAtIndex(table, idx);
    const int index = static_cast<int>(idx);
    // The character chosen now carries the mark in place of the arrow.
    if (index == RoraziUtils::getTemporaryCharacterId() && RoraziUtils::isCharacterAvailable(index))
        static_cast<RoraziTableViewCell*>(cell.get())->setIcon("crono/ui/voice_stting.pg");
    return cell;
}

void RoraziAlamSelectCharacter::openCharacter(int characterIndex)
{
    userActionControl();
    // The character index travels as the next screen's parameter.
    moveTo(kKindAlarmSoundSet, characterIndex, Move::SlideFromRight);
}
