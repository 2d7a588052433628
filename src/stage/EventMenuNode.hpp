// EventMenuNode: the in-story menu. One button in the top-right corner (five states: closed,
// open, and the three running modes); pressed, it slides down a column with skip-read, skip-all,
// auto, the backlog and the side panel, which offers save, load, settings, glossary, manual, help
// and the way back to the title. It decides nothing about the story: every choice goes to the
// delegate, and the skip mode changes only through eventMenuDidChangeSkipMode, so the button and
// the story never disagree. Panels exist only while they are out, at most one at a time; presses
// during a slide are ignored. The layer itself claims no touch: only its buttons do.
#pragma once

#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Layer.hpp"
#include "stage/EventMenuNodeDelegate.hpp"

#include <cstdint>
#include <string>

class EventMenuNode : public engine::Layer {
public:
    static constexpr int kToggleMenuTag = 4;
    static constexpr int kToggleMenuZ = 2;
    static constexpr int kBottomMenuTag = 1;
    static constexpr int kRightMenuTag = 2;
    static constexpr int kPanelZ = 1;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kImageScale = 0.375f;
    static constexpr float kCornerInset = 25;        // the button's centre from the top-right corner
    static constexpr float kColumnWidth = 51;
    static constexpr float kFirstButtonTop = 50;     // below the column's top
    static constexpr float kButtonGap = 8;
    static constexpr float kCaptionDrop = 26;        // caption top below its button's top
    static constexpr float kPanelWidth = 158;
    static constexpr float kPanelHeight = 270;
    static constexpr float kPanelClosedInset = 35;   // the panel starts at W − 35
    static constexpr std::uint8_t kDimmedOpacity = 128;
    static constexpr int kOpenSound = 5;
    static constexpr int kCloseSound = 3;

    // States of the menu button.
    enum ToggleState { kToggleClosed = 0, kToggleOpen = 1, kToggleSkipRead = 2, kToggleSkipAll = 3, kToggleAuto = 4 };

    static engine::RefPtr<EventMenuNode> create();
    bool init();

    void setDelegate(EventMenuNodeDelegate* delegate) { m_delegate = delegate; }
    EventMenuNodeDelegate* getDelegate() const { return m_delegate; }
    // False in a recollection replay: save and load are dimmed and do nothing, and the last side
    // button leads back to the replay list. Set before the side panel opens.
    void setEnableSaveLoad(bool enabled) { m_enableSaveLoad = enabled; }
    bool getEnableSaveLoad() const { return m_enableSaveLoad; }

    void setEnableMenu(bool enabled);
    bool getEnableMenu() const { return m_menuEnabled; }
    // Either panel is out.
    bool isShowMenu() const { return m_bottomMenuShown || m_rightMenuShown; }

    void showBottomMenu();
    void dismissBottomMenu();
    void showRightMenu();
    void dismissRightMenu();
    void dismissMenu();
    // Stops a running skip or auto mode: state 0, reported as mode 0.
    void resetSkipToggle();

    // Button handlers (the skip gesture calls onSkipKidoku, the side-menu gesture onRightMenu).
    void onStopToggle();
    void onRightMenu();
    void onSkipKidoku();
    void onSkipAll();
    void onSkipAuto();
    void onHistory();
    void onSave();
    void onLoad();
    void onSetting();
    void onWord();
    void onManual();
    void onHelp();
    void onTitle();

    bool isAnimating() const { return m_animating; }
    bool isBottomMenuShown() const { return m_bottomMenuShown; }
    bool isRightMenuShown() const { return m_rightMenuShown; }
    int getToggleState() const { return m_toggleState; }
    engine::MenuItemToggle* getToggleItem() const { return m_toggleItem.get(); }
    engine::Menu* getToggleMenu() const { return m_toggleMenu.get(); }
    engine::Node* getBottomMenu() const { return m_bottomMenu.get(); }
    engine::Node* getRightMenu() const { return m_rightMenu.get(); }
    engine::Menu* getBottomButtons() const { return m_bottomButtons.get(); }
    engine::Menu* getRightButtons() const { return m_rightButtons.get(); }

protected:
    EventMenuNode() = default;

private:
    void setToggleState(int state);
    // The buttons that react: the menu button and the buttons of the panel that is out. The
    // stored enable state (setEnableMenu) is not touched.
    void setButtonsEnabled(bool enabled);
    // After a slide: the buttons react again only while the menu is enabled.
    void restoreButtons();
    void buildBottomMenu();
    void buildRightMenu();
    void removeBottomMenu();

    bool m_animating = false;
    bool m_bottomMenuShown = false;
    bool m_rightMenuShown = false;
    bool m_menuEnabled = true;
    engine::RefPtr<engine::MenuItemToggle> m_toggleItem;
    engine::RefPtr<engine::Menu> m_toggleMenu;
    EventMenuNodeDelegate* m_delegate = nullptr;   // borrowed: the story scene owns this node
    int m_toggleState = kToggleClosed;
    bool m_enableSaveLoad = true;
    engine::RefPtr<engine::Node> m_bottomMenu;     // the column, while out
    engine::RefPtr<engine::Menu> m_bottomButtons;
    engine::RefPtr<engine::Node> m_rightMenu;      // the side panel, while out
    engine::RefPtr<engine::Menu> m_rightButtons;
};
