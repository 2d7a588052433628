// RoraziCharacterListScreen: the seven character rows of the voice list and the gallery list:
// the character's row picture (or the mask of one the story has not opened), no text, and the
// arrow for an available character only. Rows of unavailable characters ignore highlight and
// touch; touching an available row switches the table's touch off, plays SESY000 and opens
// what the screen opens for that character (openCharacter).
#pragma once

#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziListBean.hpp"

#include <string>
#include <vector>

class RoraziCharacterListScreen : public RoraziBaseScreen,
                                  public engine::TableViewDataSource,
                                  public engine::TableViewDelegate {
public:
    static constexpr int kTagTable = 99;

    // The seven rows by character index; the icon flag is the arrow.
    static std::vector<engine::RefPtr<RoraziListBean>> createLsitData();

    engine::TableView* getTable() const { return m_table.get(); }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    // Tab: a list of the footer's tabs, its table between header and footer with a scroll bar.
    // Pushed: pushed over another screen, without the footer; the table reaches the bottom edge.
    enum class Layout { Tab, Pushed };

    explicit RoraziCharacterListScreen(int kind) : RoraziBaseScreen(kind) {}
    // Builds the frame with `title` and the table; logs "<name>::init() - START" and "- END".
    bool initList(const char* name, const std::string& title, Layout layout = Layout::Tab);
    // The rows the table shows: createLsitData() unless a screen adds its own texts.
    virtual std::vector<engine::RefPtr<RoraziListBean>> createRows() const { return createLsitData(); }
    virtual void openCharacter(int characterIndex) = 0;

private:
    std::vector<engine::RefPtr<RoraziListBean>> m_rows;
    engine::RefPtr<engine::TableView> m_table;
};

// The voice list: a row opens the character's voice screen, sliding in from the right.
class RoraziVoicListScreen : public RoraziCharacterListScreen {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziVoicListScreen> create();
    bool init() override;

protected:
    RoraziVoicListScreen() : RoraziCharacterListScreen(kKindVoiceList) {}
    void openCharacter(int characterIndex) override;
};

// The gallery list: a row opens the character's picture grid, sliding in from the right.
class RoraziGalleryListScreen : public RoraziCharacterListScreen {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziGalleryListScreen> create();
    bool init() override;

protected:
    RoraziGalleryListScreen() : RoraziCharacterListScreen(kKindGalleryList) {}
    void openCharacter(int characterIndex) override;
};
