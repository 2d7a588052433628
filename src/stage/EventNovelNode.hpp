// EventNovelNode: the story's text window — the translucent window at the bottom, the story text
// (NovelLabel), the speaker's name plate and the pulsing end-of-text marker (one image in manual
// mode, another in auto mode). It also runs the auto-advance timer, whose delay follows the length
// of the text shown. The fudo, box and help panels take the window's place one at a time; while
// one is up the window itself is cleared.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"
#include "stage/EventBoxNode.hpp"
#include "stage/EventFudoNode.hpp"
#include "stage/EventHelpNode.hpp"
#include "stage/NovelLabel.hpp"
#include "stage/RubyLabel.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class EventNovelNode : public engine::Layer {
public:
    // Child tags.
    static constexpr int kFudoTag = 0;
    static constexpr int kBoxTag = 1;
    static constexpr int kHelpTag = 2;
    static constexpr int kSpeakerPlateTag = 3;
    static constexpr int kNameLabelTag = 4;
    static constexpr int kWindowTag = 5;
    static constexpr int kNovelLabelTag = 6;
    static constexpr int kEndMarkerTag = 7;
    static constexpr int kAutoEndMarkerTag = 8;
    static constexpr int kAutoTimerActionTag = 9;
    static constexpr int kPanelZ = 10;

    static engine::RefPtr<EventNovelNode> createWithSize(const engine::Size& size);
    bool initWithSize(const engine::Size& size);

    // Window opacity from 環境設定.台詞ウィンドウの濃さ (0-5 → 0-255).
    void reloadSetting();

    void setNovelTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words,
                                 bool isKidoku);
    void moveNovelEndText();
    void setNameText(const char* name, const char* ruby, int speakerId);
    void setVisibleNameText(bool visible);
    // Also passed on to a fudo or box panel on the stage.
    void setShowAuto(bool on);

    // Switches to a panel in the window's place: the window is cleared and the other panels go.
    // `showBase` is kept for the callers' sake: the fudo base is always drawn.
    void setFudoTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words, bool showBase,
                                bool animate, bool isKidoku);
    void setBoxTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words);
    void setHelpTextAndTitleAndImageIdAndMode(const char* text, const char* title, int imageId, kHelpShowMode mode);

    using AutoCallback = std::function<void()>;
    // The delay follows the text shown (a panel's own rule while one is up).
    void setAutoTimer(AutoCallback callback);
    void setAutoTimer(AutoCallback callback, float seconds);
    void stopAutoTimer();
    bool isAutoTimerRunning() const;
    float getAutoDelaySeconds() const;

    void resetNovel();
    void resetFudo();
    void resetBox();
    void resetHelp();
    void resetAll();

    NovelLabel* getNovelLabel() const { return m_novelLabel.get(); }
    RubyLabel* getNameLabel() const { return m_nameLabel.get(); }
    engine::Sprite* getWindowSprite() const { return m_windowSprite.get(); }
    engine::Sprite* getSpeakerPlate() const { return m_speakerPlate.get(); }
    engine::Sprite* getEndMarker() const { return m_endMarker.get(); }
    engine::Sprite* getAutoEndMarker() const { return m_autoEndMarker.get(); }
    EventFudoNode* getFudoNode() const { return m_fudoNode.get(); }
    EventBoxNode* getBoxNode() const { return m_boxNode.get(); }
    EventHelpNode* getHelpNode() const { return m_helpNode.get(); }
    bool isKidoku() const { return m_isKidoku; }
    bool isShowAuto() const { return m_isShowAuto; }
    int getSpeakerId() const { return m_speakerId; }

protected:
    EventNovelNode() = default;

private:
    engine::Sprite* currentEndMarker() const { return m_isShowAuto ? m_autoEndMarker.get() : m_endMarker.get(); }
    template <class Panel>
    void removePanel(engine::RefPtr<Panel>& panel);
    void removePanels();
    void addPanel(engine::Node& panel, int tag, bool fadeIn);

    engine::RefPtr<NovelLabel> m_novelLabel;
    engine::RefPtr<RubyLabel> m_nameLabel;
    engine::RefPtr<engine::Sprite> m_windowSprite;
    engine::RefPtr<engine::Sprite> m_speakerPlate;
    engine::RefPtr<engine::Sprite> m_endMarker;
    engine::RefPtr<engine::Sprite> m_autoEndMarker;
    // At most one panel is up, in the window's place.
    engine::RefPtr<EventFudoNode> m_fudoNode;
    engine::RefPtr<EventBoxNode> m_boxNode;
    engine::RefPtr<EventHelpNode> m_helpNode;
    std::uint8_t m_windowOpacity = 255;   // from the settings; the window fades in to it
    bool m_isKidoku = false;
    bool m_isShowAuto = false;
    int m_speakerId = -1;
};
