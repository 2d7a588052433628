// RoraziAlamSelectCharacter: the alarm voice's character picker, pushed over the editor: one row
// per character with its open voices out of its total and the mark on the character chosen now.
// Characters the story has not opened yet (5, 6) show their mask and do not react. Choosing one
// replaces the picker with that character's voice picker; back pops to the editor.
#pragma once

#include "voiceclock/RoraziCharacterListScreen.hpp"

class RoraziAlamSelectCharacter : public RoraziCharacterListScreen {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziAlamSelectCharacter> create();
    bool init() override;

    // The character's voice total: 106, or 100 for the last character.
    static int getSoundCount(int characterIndex);

    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

protected:
    RoraziAlamSelectCharacter() : RoraziCharacterListScreen(kKindSelectCharacter) { m_keysOnAtEntry = true; }
    std::vector<engine::RefPtr<RoraziListBean>> createRows() const override;
    void openCharacter(int characterIndex) override;
};
