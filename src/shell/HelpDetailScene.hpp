// HelpDetailScene: a help page. Its content lives in the help subevent, not here: the page walks
// that subevent with a small part of the story's machinery (the help block, the subevent jump
// and the case commands act; every other command is walked through with its children) and shows
// one help block per touch. As an overlay over another screen it has no back button and claims
// every touch above everything below it until its script ends; then it leaves its parent.
// A walk that reaches no help block within kMaxElementsPerTouch elements (a jump to itself, cases
// that skip every block) is logged and ends the page, so a broken script never hangs the frame.
// A page whose script ends before it is on screen (no subevent, a number without a case) leaves
// on its first frame.
#pragma once

#include "engine/input/TouchHandler.hpp"
#include "shell/NavigationScene.hpp"
#include "stage/EventHelpNode.hpp"
#include "story/script/Event.hpp"

#include <optional>
#include <string>
#include <vector>

class HelpDetailScene : public NavigationScene {
public:
    enum Tag { kTagHelpPanel = 10 };
    static constexpr int kOverlayTouchPriority = -128;
    static constexpr int kMaxElementsPerTouch = 10000;
    static constexpr const char* kHelpEventName = "イベント・ヘルプ_操作説明";

    static engine::RefPtr<engine::Scene> sceneWithHelpNumber(int helpNumber);
    static engine::RefPtr<HelpDetailScene> createWithHelpNumber(int helpNumber);
    static engine::RefPtr<HelpDetailScene> createWithOverlayHelpNumber(int helpNumber);
    bool initWithHelpNumber(int helpNumber);
    bool initWithOverlayHelpNumber(int helpNumber);

    int getHelpNumber() const { return m_helpNumber; }
    bool isOverlayMode() const { return m_overlayMode; }
    bool isEnded() const { return m_ended; }
    bool isOverlayTouchClaimed() const;
    const std::vector<engine::RefPtr<Event>>& getEventStack() const { return m_eventStack; }
    EventHelpNode* getHelpPanel() const;

    // The script machinery.
    bool addEvent(const std::string& name, const std::optional<std::string>& arg1,
                  const std::optional<std::string>& arg2);
    Event* nextEvent();
    Event* getNowEvent() const { return m_eventStack.empty() ? nullptr : m_eventStack.back().get(); }
    std::optional<std::string> getEventValue(const std::string& name) const;
    void onCallEvent();
    void functionHelp(const EventElement& element);
    bool functionJumpSubEvent(const EventElement& element);
    void functionCaseExe(const EventElement& element);
    void functionCase(const EventElement& element);
    void functionCaseDefault();
    void endEvent();
    void setHelpTextAndTitleAndImageIdAndMode(const std::string& text, const std::string& title, int imageId,
                                              kHelpShowMode mode);

    // The next block, or the end (a touch ending anywhere).
    void advance();
    void xtTouchesEnded(const engine::Vec2& point) override;
    bool keyNavigationClicked(engine::Key key) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    HelpDetailScene() = default;

private:
    bool initPage(int helpNumber, bool overlay);
    // Leaves the screen (a page) or the screen below (an overlay).
    void finish();
    void setOverlayTouchClaimed(bool claimed);

    // The overlay's claim on every touch, registered by hand above everything below it.
    class TouchClaim : public engine::TouchHandler {
    public:
        explicit TouchClaim(HelpDetailScene& owner) : m_owner(owner) {}
        bool touchBegan(engine::Touch*) override { return true; }
        void touchEnded(engine::Touch*) override { m_owner.advance(); }

    private:
        HelpDetailScene& m_owner;
    };
    TouchClaim m_touchClaim{*this};

    int m_helpNumber = 0;
    bool m_overlayMode = false;
    bool m_ended = false;
    bool m_finished = false;
    std::vector<engine::RefPtr<Event>> m_eventStack;
};
