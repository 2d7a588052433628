// YougoScene: the glossary. The words of the glossary table the player has met, under ten kana
// tabs by the first letter of their half-width sort key, sorted stably by that key; a locked word
// reads "？？？". The chosen word's name, reading and explanation stand beside the list.
#pragma once

#include "engine/base/Value.hpp"
#include "shell/NavigationScene.hpp"
#include "ui/VNTableView.hpp"

#include <string>
#include <vector>

namespace engine {
class MenuItem;
}

// One glossary row while a tab's list is built; compared by the key's bytes alone.
struct sort_y {
    std::string sortKey;
    int rowIndex = 0;
    bool unlocked = false;
    bool operator<(const sort_y& other) const { return sortKey < other.sortKey; }
};

class YougoScene : public NavigationScene, public VNTableViewDataSource, public VNTableViewDelegate {
public:
    static constexpr int kTabCount = 10;
    enum Tag { kTagTabBackground = 10, kTagTabButton = 30, kTagTabMenu = 50, kTagTable = 51,
               kTagName = 52, kTagReading = 53, kTagExplanation = 54 };
    static constexpr float kRowHeight = 25;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<YougoScene> create();
    bool init();

    // The listed rows of `tab` in display order (table rows in use whose key begins with one of
    // the tab's letters), from `rows` and the flag string `flags`.
    static std::vector<sort_y> listOfTab(int tab, const engine::Value& rows, const std::string& flags);
    // The tab whose letters begin `sortKey`, or −1.
    static int tabOfKey(const std::string& sortKey);

    int getTabIndex() const { return m_tabIndex; }
    int getSelectedIndex() const { return m_selectedIndex; }
    const std::vector<engine::Value>& getEntries() const { return m_entries; }
    VNTableView* getTable() const;

    void reloadHeaderBg();
    void reloadYougoList();
    void reloadLabel();
    void onHeader(engine::MenuItem* item);

    int numberOfCellsInTableView(VNTableView* view) override;
    float cellHeightForRowAtIndex(VNTableView* view, int row) override;
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) override;
    void didSelectRowAtIndex(VNTableView* view, int row) override;

    // "&lt;" → "<", "&gt;" → ">", "<br/>" → a line break.
    static std::string explanationText(const std::string& stored);

protected:
    YougoScene() = default;

private:
    int m_tabIndex = 0;
    int m_selectedIndex = -1;
    std::vector<engine::Value> m_entries;
};
