// EventTextLabel: a bitmap label that reveals its text one character per step and colours every
// occurrence of its mask words as they appear. The label's own colour is its user's (the box
// panel draws it black); only masked glyphs get the mask colour, after each step.
#pragma once

#include "engine/text/LabelBMFont.hpp"

#include <string>
#include <vector>

class EventTextLabel : public engine::LabelBMFont {
public:
    static constexpr engine::Color3B kMaskColor{255, 255, 35};

    struct MaskPosition {
        int charIndex;
        int wordIndex;
    };

    static engine::RefPtr<EventTextLabel> createWithFont(const char* fontFile);

    void reset();
    void addMaskWord(const char* word);
    void setText(const char* text);
    void moveNext();
    void moveFinish();
    bool isEndText() const { return m_textIndex >= m_textLength; }
    int getTextIndex() const { return m_textIndex; }
    int getTextLength() const { return m_textLength; }
    const std::vector<MaskPosition>& getMaskPositions() const { return m_maskPositions; }

protected:
    EventTextLabel() = default;

private:
    void showPrefix();

    std::vector<MaskPosition> m_maskPositions;
    std::string m_fullText;
    std::vector<std::string> m_maskWords;
    int m_textIndex = 0;
    int m_textLength = 0;
    engine::Color3B m_maskColor = kMaskColor;
};
