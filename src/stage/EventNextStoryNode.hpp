// EventNextStoryNode: the title card between two stories: "ストーリー名 サブタイトル" of the story's
// row in ストーリー over its picture, with falling sparks, while music 29 plays. It closes after
// 5 s or at a tap; the delegate hears it at once (the next story starts while the card fades out
// for 0.2 s), and a tap during that fade does nothing more. While it is up it claims every touch
// (priority -128, registered by show() and dropped when it leaves the screen).
#pragma once

#include "engine/base/Value.hpp"
#include "engine/scene/LayerRGBA.hpp"

#include <string>

class EventNextStoryNode;

class EventNextStoryNodeDelegate {
public:
    virtual ~EventNextStoryNodeDelegate() = default;
    virtual void eventNextStoryDidFinished(EventNextStoryNode* panel) = 0;
};

class EventNextStoryNode : public engine::LayerRGBA {
public:
    enum Tag { kTagPicture = 1, kTagTitle = 2, kTagShowing = 999 };
    static constexpr int kTouchPriority = -128;
    static constexpr int kMusic = 29;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kTitleScale = 0.56f;
    static constexpr const char* kPicture = "bg/bg_sys_story_00.pg";

    // None, with an "[Error] -- " line, when ストーリー has no row `id`.
    static engine::RefPtr<EventNextStoryNode> createWithStoryId(int id);
    virtual bool initWithStoryId(int id);

    void setDelegate(EventNextStoryNodeDelegate* delegate) { m_delegate = delegate; }   // borrowed
    int getStoryId() const { return m_storyId; }
    bool isDismissing() const { return m_dismissing; }
    // "ストーリー名 サブタイトル" of a row.
    static std::string titleText(const engine::Value& row);

    void show();
    void dismiss();
    // A particle system from its description, removed when it has finished; none when missing.
    void addParticle(const std::string& path, const engine::Vec2& point, float scale);
    void endDismissAnimation();

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

protected:
    EventNextStoryNode() = default;

private:
    EventNextStoryNodeDelegate* m_delegate = nullptr;   // borrowed: the story scene
    bool m_dismissing = false;
    int m_storyId = 0;
    std::uint8_t m_opacity = 255;
};
