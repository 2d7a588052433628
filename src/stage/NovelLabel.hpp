// NovelLabel: a stack of RubyLabel lines (line 0 on top) that shows one story text and reveals it
// from left to right, a fixed number of points per frame whatever the frame time. Sentence-end
// punctuation ("。", "、") at the end of a line is not drawn, but still counts when word offsets are
// mapped onto lines; a word that does not lie wholly within one line is not decorated.
#pragma once

#include "engine/scene/Node.hpp"
#include "stage/RubyLabel.hpp"
#include "story/script/EventWord.hpp"

#include <vector>

enum kNovelLabelSpeed : int {
    kNovelLabelSpeedSlowest = 0,
    kNovelLabelSpeedSlow = 1,
    kNovelLabelSpeedNormal = 2,
    kNovelLabelSpeedFast = 3,
    kNovelLabelSpeedFastest = 4,
    kNovelLabelSpeedAtOnce = 5,   // and any other value
};

class NovelLabel : public engine::Node {
public:
    static constexpr int kLineTagBase = 10;
    static constexpr engine::Color3B kReadColor{170, 200, 220};
    static constexpr engine::Color3B kGlossaryColor{255, 255, 35};

    static engine::RefPtr<NovelLabel> create(float fontScale, int lineCapacity, const engine::Size& size);
    bool init(float fontScale, int lineCapacity, const engine::Size& size);

    void setText(const char* text, const std::vector<engine::RefPtr<EventWord>>* words, bool isRead);
    void moveStart(int speed);
    void moveFinish();
    bool isEndText() const { return m_isEnd; }
    int getTextLines() const { return m_lineCapacity; }
    int getTextLength() const;
    void setTextColor(const engine::Color3B& color) { m_textColor = color; }
    void setClipBounds(bool enabled);
    // The point is in this label's parent's coordinates; -1 when no glossary word is near.
    int getTouchMaskIndex(const engine::Vec2& point) const;

    // Points per frame of the running reveal; -1 when the text shows at once.
    int getAdvance() const { return m_advance; }
    int getSpeed() const { return m_speed; }
    int getCurrentLine() const { return m_currentLine; }
    int getTextLineCount() const { return m_textLineCount; }
    RubyLabel* getLine(int index) const;

    void update(float deltaSeconds) override;

protected:
    NovelLabel() = default;

private:
    int shownLineCount() const;

    float m_fontScale = 1;
    int m_currentLine = 0;
    int m_textLineCount = 0;
    bool m_isEnd = true;
    bool m_isScheduled = false;
    engine::Color3B m_textColor = engine::Color3B::white();
    int m_lineCapacity = 0;
    int m_advance = -1;
    int m_speed = kNovelLabelSpeedAtOnce;
    std::vector<RubyLabel*> m_lines;   // borrowed: children of this node
};
