// RoraziGalleryScreen: one character's pictures as thumbnails, three to a row. A touch on a row
// opens the picture of the column where it began (columns 7.5–87.5, 95–175 and 182.5–262.5
// points, each bound's upper end included); a touch in no column or on an empty place changes
// nothing. Opening fades through white to the viewer.
#pragma once

#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziGalleryTableView.hpp"

#include <string>
#include <vector>

class RoraziGalleryScreen : public RoraziBaseScreen,
                            public engine::TableViewDataSource,
                            public engine::TableViewDelegate {
public:
    static constexpr int kTagTable = 20;
    static constexpr float kTableWidth = 270;
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr int kNoColumn = -1;

    static engine::RefPtr<engine::Scene> scene(int characterIndex);
    static engine::RefPtr<RoraziGalleryScreen> create(int characterIndex);
    bool init(int characterIndex);

    // The column of a touch that began at `x` in the table, or kNoColumn.
    static int columnAt(float x);

    int getCharacterIndex() const { return m_parameter; }
    const std::vector<std::string>& getThumbnails() const { return m_thumbnails; }
    RoraziGalleryTableView* getTable() const { return m_table.get(); }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    void onEnter() override;

protected:
    RoraziGalleryScreen() : RoraziBaseScreen(kKindGallery) {}

private:
    engine::MenuItem* backButton() const;

    std::vector<std::string> m_thumbnails;
    engine::RefPtr<RoraziGalleryTableView> m_table;
};
