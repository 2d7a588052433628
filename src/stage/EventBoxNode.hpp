// EventBoxNode: a centred box that fits its text, in place of the text window (the extras
// screens show one on their own too). The text shows at once in black with its glossary words
// coloured (they do not answer taps), and the pulsing end marker of the current mode sits just
// beyond its lower right corner.
#pragma once

#include "stage/EventTextLabel.hpp"
#include "stage/TextPanelParts.hpp"
#include "story/script/EventWord.hpp"

#include <vector>

class EventBoxNode : public textpanel::Panel {
public:
    static constexpr int kBaseTag = 0, kLabelTag = 1, kEndMarkerTag = 2, kAutoEndMarkerTag = 3;
    static constexpr int kBaseZ = 0, kLabelZ = 1, kMarkerZ = 2;

    static engine::RefPtr<EventBoxNode> create();
    bool init();

    void setTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words);
    void sizeToTextFit();
    EventTextLabel* getLabel() const { return m_label.get(); }

protected:
    EventBoxNode() = default;

private:
    engine::RefPtr<EventTextLabel> m_label;
};
